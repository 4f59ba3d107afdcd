// The grid's keyboard, typed on the headless screen: every navigation key at
// the edges of a grid with fixed rows and columns, scrolling with the keys,
// Shift extension (cells and list-mode rows), Delete, typing, the Ctrl
// shortcuts, the dialog code and the edit commands.
//
// The small grid: one fixed row and column, six rows of 20 pixels, four
// columns of 50, all in view. The big one: 40 rows and 12 columns in the
// same 300 x 200 window, so both bars scroll.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grid/grid_keys.h"
#include "grid/gridctrl.h"
#include "platform/gfx/syscolors.h"
#include "platform/shell/clipboard.h"
#include "platform/win/headless_screen.h"

namespace {

// The grid's owner: records the notifications it hears.
class Listener : public CWnd {
public:
    // The defaulted == compares code, row and column, so whole vectors of notifications can be
    // compared at once.
    struct Seen {
        int code, row, column;
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> seen;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_NOTIFY) {
            const auto* n = reinterpret_cast<const GridCellNotify*>(lParam);
            seen.push_back({int(n->hdr.code), n->row, n->column});
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Records the operations the keys call, which other units fill in.
class RecordingGrid : public CGridCtrl {
public:
    // These overrides record calls instead of doing the clipboard or edit work, so tests check
    // only which operation a key reached.
    std::vector<std::string> calls;
    void CutSelection() override { calls.push_back("cut"); }
    void CopySelection() override { calls.push_back("copy"); }
    void PasteAtFocus() override { calls.push_back("paste"); }
    // The recorded entry ends with the character code in decimal: 'q' is recorded as 113 and Tab
    // as 9.
    void EditCell(int row, int column, UINT ch) override {
        calls.push_back("edit " + std::to_string(row) + "," + std::to_string(column) + " " + std::to_string(ch));
    }
};

class GridKeys : public ::testing::Test {
protected:
    // The parent is placed at (10,10) on the screen with the grid filling its client area;
    // SetFocus lets keys typed on the screen reach the grid.
    GridKeys() {
        ResetSysColors();
        parent.CreateEx(0, nullptr, u"t", WS_POPUP | WS_VISIBLE, CRect(10, 10, 310, 210), nullptr, 0);
        screen.RunUntilIdle();
        EXPECT_TRUE(grid.Create(CRect(0, 0, 300, 200), &parent, 200, WS_CHILD | WS_VISIBLE));
        Size(6, 4);
        grid.SetFocus();
    }
    // Fixed counts and pixel sizes are applied again after every resize. UpdateScrollBars runs
    // last, so for 40 by 12 the bars see 800 by 600 pixels of cells in a 300 by 200 window.
    void Size(int rows, int columns) {
        grid.SetRows(rows);
        grid.SetColumns(columns);
        grid.SetFixedRows(1);
        grid.SetFixedColumns(1);
        for (int r = 0; r < rows; ++r) grid.SetRowPixels(r, 20);
        for (int c = 0; c < columns; ++c) grid.SetColumnPixels(c, 50);
        grid.UpdateScrollBars();
        screen.RunUntilIdle();
    }
    // Focus and selection on one cell, as a plain click leaves them.
    void Start(int row, int column) {
        // The anchor is set first so that Shift-extension in a test grows from this cell.
        grid.selectionStartCell = CellCoord(row, column);
        grid.SelectRange(row, column, row, column, FALSE);
        grid.ChangeFocusCell(row, column);
    }
    // A key with modifiers held around it.
    void Press(UINT vk, bool shift = false, bool ctrl = false) {
        // Modifiers go down before the key and come up in reverse order, so the grid sees them
        // held while the key arrives.
        if (shift) screen.KeyDown(VK_SHIFT);
        if (ctrl) screen.KeyDown(VK_CONTROL);
        screen.Key(vk);
        if (ctrl) screen.KeyUp(VK_CONTROL);
        if (shift) screen.KeyUp(VK_SHIFT);
    }
    CellBlock Selected() const { return grid.GetSelectionBounds(); }
    size_t SelectedCount() const { return grid.SelectedCells().size(); }
    int VertPos() const { return grid.ScrollPosition(SB_VERT); }
    int HorzPos() const { return grid.ScrollPosition(SB_HORZ); }

    HeadlessScreen screen{CSize(400, 300)};
    Listener parent;
    RecordingGrid grid;
};

TEST_F(GridKeys, EveryNavigationKeyAtTheEdges) {
    struct Case {
        const char* what;
        CellCoord from;
        UINT vk;
        bool shift, ctrl;
        CellCoord to;
    };
    // In the 6 by 4 grid the movable cells are rows 1 to 5 and columns 1 to 3. All 120 pixels of
    // rows fit in the 200-pixel window, so Page Up and Page Down cannot scroll and go straight to
    // the edge rows.
    const Case cases[] = {
        {"down", {2, 2}, VK_DOWN, false, false, {3, 2}},
        {"down on the last row", {5, 2}, VK_DOWN, false, false, {5, 2}},
        {"up", {3, 2}, VK_UP, false, false, {2, 2}},
        {"up on the first non-fixed row", {1, 2}, VK_UP, false, false, {1, 2}},
        {"right", {2, 2}, VK_RIGHT, false, false, {2, 3}},
        {"right on the last column", {2, 3}, VK_RIGHT, false, false, {2, 3}},
        {"left", {2, 2}, VK_LEFT, false, false, {2, 1}},
        {"left on the first non-fixed column", {2, 1}, VK_LEFT, false, false, {2, 1}},
        {"tab", {2, 1}, VK_TAB, false, false, {2, 2}},
        {"tab on the last column wraps", {2, 3}, VK_TAB, false, false, {3, 1}},
        {"tab on the very last cell", {5, 3}, VK_TAB, false, false, {5, 3}},
        {"shift+tab", {2, 3}, VK_TAB, true, false, {2, 2}},
        {"shift+tab on the first column wraps", {3, 1}, VK_TAB, true, false, {2, 3}},
        {"shift+tab on the very first cell", {1, 1}, VK_TAB, true, false, {1, 1}},
        {"home keeps the column", {4, 3}, VK_HOME, false, false, {1, 3}},
        {"ctrl+home", {4, 3}, VK_HOME, false, true, {1, 3}},
        {"end keeps the column", {2, 2}, VK_END, false, false, {5, 2}},
        {"ctrl+end", {2, 2}, VK_END, false, true, {5, 2}},
        {"page down that cannot scroll", {2, 2}, VK_NEXT, false, false, {5, 2}},
        {"page up that cannot scroll", {4, 2}, VK_PRIOR, false, false, {1, 2}},
        {"a key the grid leaves alone", {2, 2}, VK_F5, false, false, {2, 2}},
    };
    for (const Case& c : cases) {
        // Each case starts again from its own single-cell focus and selection, so no case inherits
        // the one before.
        Start(c.from.row, c.from.col);
        Press(c.vk, c.shift, c.ctrl);
        EXPECT_EQ(grid.focusCell, c.to) << c.what;
        // A move without Shift selects just the new cell and anchors there
        // (Shift+Tab too: Tab always moves the anchor).
        EXPECT_EQ(SelectedCount(), 1u) << c.what;
        EXPECT_EQ(Selected().minRow, c.to.row) << c.what;
        EXPECT_EQ(Selected().minCol, c.to.col) << c.what;
        EXPECT_EQ(grid.selectionStartCell, c.to) << c.what;
    }
}

// Without a focus cell, the 2 by 2 selection of four cells survives every key, and neither Ctrl
// shortcut reaches an operation.
TEST_F(GridKeys, KeysNeedAFocusCell) {
    grid.SelectRange(2, 2, 3, 3, FALSE);
    for (UINT vk : {UINT(VK_DOWN), UINT(VK_TAB), UINT(VK_END), UINT(VK_DELETE)}) Press(vk);
    Press('A', false, true);
    Press('C', false, true);
    EXPECT_EQ(grid.focusCell, CellCoord());
    EXPECT_EQ(SelectedCount(), 4u);
    EXPECT_TRUE(grid.calls.empty());
}

TEST_F(GridKeys, AGridWithOnlyFixedRowsKeepsItsFocusOnHome) {
    // Every row fixed: Home and Page Up have no row to go to.
    grid.SetFixedRows(grid.GetRowCount());
    grid.ChangeFocusCell(2, 2);
    Press(VK_HOME);
    EXPECT_EQ(grid.focusCell, CellCoord(2, 2));
    Press(VK_PRIOR);
    EXPECT_EQ(grid.focusCell, CellCoord(2, 2));
}

TEST_F(GridKeys, ShiftExtendsCellsAndAPlainKeyStartsAgain) {
    // Three Shift+Down presses from (1,2) reach (4,2) and select rows 1 to 4 of column 2: four
    // cells. Shift+Right widens this to columns 2 and 3, and Shift+Up drops row 4. The plain Down
    // then moves focus from (3,3) to (4,3) alone.
    Start(1, 2);
    for (int i = 0; i < 3; ++i) Press(VK_DOWN, true);
    EXPECT_EQ(grid.focusCell, CellCoord(4, 2));
    EXPECT_EQ(SelectedCount(), 4u);
    EXPECT_EQ(Selected(), CellBlock(1, 2, 4, 2));
    EXPECT_EQ(grid.selectionStartCell, CellCoord(1, 2));
    Press(VK_RIGHT, true);   // the rectangle grows sideways from the same anchor
    EXPECT_EQ(Selected(), CellBlock(1, 2, 4, 3));
    Press(VK_UP, true);      // and shrinks back
    EXPECT_EQ(Selected(), CellBlock(1, 2, 3, 3));
    Press(VK_DOWN);
    EXPECT_EQ(Selected(), CellBlock(4, 3, 4, 3));
    EXPECT_EQ(SelectedCount(), 1u);
}

TEST_F(GridKeys, ListModeSelectsWholeRowsAndTabMovesTheAnchor) {
    grid.listMode = TRUE;
    Start(1, 2);
    // Widening the selection to columns 1 to 3 gives it the whole-row shape that list mode keeps.
    // Four rows of three columns make the 12 cells checked below.
    grid.SelectRange(1, 1, 1, 3, FALSE);
    for (int i = 0; i < 3; ++i) Press(VK_DOWN, true);
    EXPECT_EQ(Selected(), CellBlock(1, 1, 4, 3));
    EXPECT_EQ(SelectedCount(), 12u);
    // Shift+Tab moves the anchor: the new row alone.
    Press(VK_TAB, true);
    EXPECT_EQ(grid.focusCell, CellCoord(4, 1));
    EXPECT_EQ(Selected(), CellBlock(4, 1, 4, 3));
    Press(VK_TAB, true);   // wraps to the row above
    EXPECT_EQ(grid.focusCell, CellCoord(3, 3));
    EXPECT_EQ(Selected(), CellBlock(3, 1, 3, 3));
    Press(VK_TAB);
    EXPECT_EQ(grid.focusCell, CellCoord(4, 1));
    EXPECT_EQ(Selected(), CellBlock(4, 1, 4, 3));
}

TEST_F(GridKeys, KeysFromTheAutoScrollTimerLeaveTheSelectionToTheMouse) {
    Start(2, 2);
    grid.mouseMode = ModeSelectCells;
    // Sent straight to the grid rather than typed on the screen: the focus moves, but the
    // selection and the mouse mode stay as they were.
    grid.SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(grid.focusCell, CellCoord(3, 2));
    EXPECT_EQ(Selected(), CellBlock(2, 2, 2, 2));
    EXPECT_EQ(grid.mouseMode, ModeSelectCells);
}

TEST_F(GridKeys, TabAcrossRowsScrollsToTheRowsStartOrEnd) {
    // Columns run from 0 to 11, so Right from column 10 reaches the last column, 11.
    Size(40, 12);
    // Out to the last column: scrolled right, one column beyond.
    Start(1, 10);
    Press(VK_RIGHT);
    EXPECT_EQ(grid.focusCell, CellCoord(1, 11));
    EXPECT_TRUE(grid.IsCellInView(1, 11));
    EXPECT_EQ(HorzPos(), grid.GetScrollLimit(SB_HORZ));
    // Tab wraps to the first column of the next row: fully left, one row down.
    Press(VK_TAB);
    EXPECT_EQ(grid.focusCell, CellCoord(2, 1));
    EXPECT_EQ(HorzPos(), 0);
    // 20 is one row of 20 pixels.
    EXPECT_EQ(VertPos(), 20);
    // Shift+Tab wraps back: fully right, one row up.
    Press(VK_TAB, true);
    EXPECT_EQ(grid.focusCell, CellCoord(1, 11));
    EXPECT_EQ(HorzPos(), grid.GetScrollLimit(SB_HORZ));
    EXPECT_EQ(VertPos(), 0);
}

TEST_F(GridKeys, ArrowsPastTheViewScrollOneStepBeyond) {
    Size(40, 12);
    // VisibleBlock may end in a partly shown row; after Down, the row beyond the new focus is
    // wholly visible, hence lastInView + 2.
    const int lastInView = grid.VisibleBlock().maxRow;
    Start(lastInView, 1);
    Press(VK_DOWN);
    EXPECT_EQ(grid.focusCell, CellCoord(lastInView + 1, 1));
    // Into view and one row more: the row after it shows whole too.
    EXPECT_GT(VertPos(), 0);
    EXPECT_EQ(grid.FullyVisibleBlock().maxRow, lastInView + 2);
    const int scrolled = VertPos();
    // The row above is already in view, so moving up does not scroll.
    Press(VK_UP);   // still in view: no scrolling
    EXPECT_EQ(VertPos(), scrolled);
    // The same sideways.
    const int lastColumnInView = grid.VisibleBlock().maxCol;
    Start(grid.focusCell.row, lastColumnInView);
    Press(VK_RIGHT);
    EXPECT_EQ(grid.FullyVisibleBlock().maxCol, lastColumnInView + 2);
}

TEST_F(GridKeys, PagingMovesByWhatTheViewScrolledAndEndsAtTheEdges) {
    Size(40, 12);
    Start(1, 3);
    Press(VK_NEXT);
    // After one page the focus lands on the first scrolled row, whatever row the view scrolled to.
    const int firstTop = grid.FirstScrolledCell().row;
    ASSERT_GT(firstTop, 1);
    EXPECT_EQ(grid.focusCell, CellCoord(firstTop, 3));
    for (int i = 0; i < 10; ++i) Press(VK_NEXT);
    EXPECT_EQ(VertPos(), grid.GetScrollLimit(SB_VERT));
    // Row 39 is the last of 40.
    EXPECT_EQ(grid.focusCell, CellCoord(39, 3));   // the view stopped: the last row
    for (int i = 0; i < 10; ++i) Press(VK_PRIOR);
    EXPECT_EQ(VertPos(), 0);
    EXPECT_EQ(grid.focusCell, CellCoord(1, 3));
    Press(VK_END);
    EXPECT_EQ(grid.focusCell, CellCoord(39, 3));
    EXPECT_EQ(VertPos(), grid.GetScrollLimit(SB_VERT));
    EXPECT_EQ(HorzPos(), 0);
    Press(VK_HOME, false, true);
    EXPECT_EQ(grid.focusCell, CellCoord(1, 3));
    EXPECT_EQ(VertPos(), 0);
}

TEST_F(GridKeys, DeleteEmptiesOnlyEditableCells) {
    struct Case {
        const char* what;
        bool editing, readOnly, cleared;
    };
    const Case cases[] = {
        {"editable", true, false, true},
        {"read-only cell", true, true, false},
        {"editing off", false, false, false},
    };
    // The cell's text and state are set again in each case, so a cleared cell from an earlier case
    // does not carry over.
    for (const Case& c : cases) {
        grid.editingEnabled = c.editing;
        grid.SetCellText(2, 2, u"text");
        grid.SetCellState(2, 2, c.readOnly ? UINT(StateReadOnly) : 0u);
        Start(2, 2);
        parent.seen.clear();
        Press(VK_DELETE);
        EXPECT_EQ(grid.GetCellText(2, 2), c.cleared ? u"" : u"text") << c.what;
        EXPECT_EQ(bool(grid.GetCellState(2, 2) & StateModified), c.cleared) << c.what;
        // A cleared cell is reported as BEGINEDIT then ENDEDIT for that cell; a cell that is not
        // cleared reports nothing.
        const std::vector<Listener::Seen> told = {{GVN_BEGINEDIT, 2, 2}, {GVN_ENDEDIT, 2, 2}};
        EXPECT_EQ(parent.seen, c.cleared ? told : std::vector<Listener::Seen>{}) << c.what;
        EXPECT_EQ(grid.focusCell, CellCoord(2, 2)) << c.what;
    }
}

TEST_F(GridKeys, CtrlShortcutsCallTheirOperations) {
    Start(2, 2);
    Press('C', false, true);
    Press('X', false, true);
    Press('V', false, true);
    Press('C');   // without Ctrl a letter is only typed
    // The plain 'C' adds no entry, so only the three Ctrl operations are recorded, in the order
    // pressed.
    EXPECT_EQ(grid.calls, (std::vector<std::string>{"copy", "cut", "paste"}));
    Press('A', false, true);
    // Ctrl+A selects every movable cell, rows 1 to 5 by columns 1 to 3, which is 15 cells, and
    // leaves the focus where it was.
    EXPECT_EQ(Selected(), CellBlock(1, 1, 5, 3));
    EXPECT_EQ(SelectedCount(), 15u);
    EXPECT_EQ(grid.focusCell, CellCoord(2, 2));
}

TEST_F(GridKeys, CtrlASelectsEveryCellOfALargeGrid) {
    // With one fixed row and one fixed column, 99,999 rows by 2 columns gives 199,998 selected
    // cells.
    grid.SetRows(100000);
    grid.SetColumns(3);
    Start(5, 1);
    Press('A', false, true);
    EXPECT_EQ(SelectedCount(), size_t(99999 * 2));
    EXPECT_EQ(Selected(), CellBlock(1, 1, 99999, 2));
}

TEST_F(GridKeys, TypingStartsAnEditUnlessCtrlTabOrTheMouseIsBusy) {
    // Only 'q' and the final Tab become edits. Ctrl+w is ignored, and the first Tab is ignored
    // while handleTabKey is on. 'e' is ignored because it is typed while the mouse mode is busy.
    Start(2, 3);
    screen.Type(u"q");
    screen.KeyDown(VK_CONTROL);
    screen.Type(u"w");
    screen.KeyUp(VK_CONTROL);
    grid.SendMessage(WM_CHAR, '\t', 0);   // the grid handles Tab itself
    grid.mouseMode = ModeSelectCells;
    screen.Type(u"e");
    grid.mouseMode = ModeIdle;
    grid.handleTabKey = FALSE;
    grid.SendMessage(WM_CHAR, '\t', 0);   // a Tab that reached the grid anyway
    EXPECT_EQ(grid.calls, (std::vector<std::string>{"edit 2,3 113", "edit 2,3 9"}));
}

TEST_F(GridKeys, TheDialogCodeAsksForTabOnlyWhenTheGridHandlesIt) {
    // The two codes differ in one bit, which the grid sets only when it takes Tab itself; holding
    // Ctrl or turning handleTabKey off clears it.
    EXPECT_EQ(grid.SendMessage(WM_GETDLGCODE), LRESULT(0x83));
    screen.KeyDown(VK_CONTROL);
    EXPECT_EQ(grid.SendMessage(WM_GETDLGCODE), LRESULT(0x81));
    screen.KeyUp(VK_CONTROL);
    grid.handleTabKey = FALSE;
    EXPECT_EQ(grid.SendMessage(WM_GETDLGCODE), LRESULT(0x81));
}

TEST_F(GridKeys, EditCommandsRunTheirOperationsAndAreEnabledByTheRules) {
    Start(2, 2);
    for (UINT id : {ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE}) grid.SendMessage(WM_COMMAND, id, 0);
    EXPECT_EQ(grid.calls, (std::vector<std::string>{"cut", "copy", "paste"}));
    grid.SendMessage(WM_COMMAND, ID_EDIT_SELECT_ALL, 0);
    // Select All takes the 15 movable cells, as Ctrl+A does.
    EXPECT_EQ(SelectedCount(), 15u);

    struct Case {
        const char* what;
        // editing, selection, readOnlyFocus, selectionEnabled and clipboardText describe the
        // setup; cut, copy, paste and selectAll give the expected enabled state of each command.
        bool editing, selection, readOnlyFocus, selectionEnabled, clipboardText;
        bool cut, copy, paste, selectAll;
    };
    const Case cases[] = {
        {"editing grid", true, true, false, true, true, true, true, true, true},
        {"editing off, as in the diary", false, true, false, true, true, false, true, false, true},
        {"nothing selected", true, false, false, true, true, false, false, true, true},
        {"read-only focus cell", true, true, true, true, true, true, true, false, true},
        {"selection off", true, true, false, false, true, true, true, true, false},
        {"no text on the clipboard", true, true, false, true, false, true, true, false, true},
    };
    for (const Case& c : cases) {
        // A fresh clipboard, holding text only when the case asks for it, is installed for this
        // case and removed again at the end.
        CMemoryClipboard clipboard;
        if (c.clipboardText) clipboard.SetText("x");
        SetClipboardOverride(&clipboard);
        // Editing and selection are turned on so that Start can set up focus and selection; the
        // case's own values are applied afterwards.
        grid.editingEnabled = TRUE;
        grid.selectionEnabled = TRUE;
        grid.SetCellState(2, 2, 0);
        Start(2, 2);
        // A range of -1 clears the selection.
        if (!c.selection) grid.SelectRange(-1, -1, -1, -1, FALSE);
        // The read-only state is set together with the focused and selected bits, so the cell
        // stays the selected focus cell.
        if (c.readOnlyFocus) grid.SetCellState(2, 2, StateReadOnly | StateFocused | StateSelected);
        grid.editingEnabled = c.editing;
        grid.selectionEnabled = c.selectionEnabled;
        EXPECT_EQ(bool(grid.OnUpdateEditCommand(ID_EDIT_CUT)), c.cut) << c.what;
        EXPECT_EQ(bool(grid.OnUpdateEditCommand(ID_EDIT_COPY)), c.copy) << c.what;
        EXPECT_EQ(bool(grid.OnUpdateEditCommand(ID_EDIT_PASTE)), c.paste) << c.what;
        EXPECT_EQ(bool(grid.OnUpdateEditCommand(ID_EDIT_SELECT_ALL)), c.selectAll) << c.what;
        SetClipboardOverride(nullptr);
    }
}

}  // namespace
