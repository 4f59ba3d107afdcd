// Editing a cell in place, typed and clicked on the headless screen: how
// each way of opening the editor starts it, Enter and Escape, the arrows
// moving the caret or moving on, Tab wrapping to the next row, the editor
// widening to the grid's edge, Alt+letter, the cells that never open one,
// and a grid going away while its editor is open.
//
// The grid (tests/grid/grid_fixture.h): one fixed row and column, six rows
// of 20 pixels, four columns of 50, in a 300 x 200 client area; cell (r, c)
// holds "r<r>c<c>".
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "grid/grid_edit.h"
#include "platform/win/window_alive.h"
#include "tests/grid/grid_fixture.h"

using namespace gridtest;

namespace {

// The grid's owner: the notifications it hears, with the cell's text at
// that moment (the end notification must come after the text is stored).
class Listener : public CWnd {
public:
    struct Heard {
        int code, row, column;
        CString text;
        bool operator==(const Heard&) const = default;
    };
    std::vector<Heard> heard;
    CGridCtrl* grid = nullptr;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message != WM_NOTIFY) return CWnd::WindowProc(message, wParam, lParam);
        const auto* n = reinterpret_cast<const GridCellNotify*>(lParam);
        const int code = int(n->hdr.code);
        if (code == GVN_BEGINEDIT || code == GVN_ENDEDIT)
            heard.push_back({code, n->row, n->column, grid->GetCellText(n->row, n->column)});
        return 0;
    }
};

// The characters X delivers with these keys.
char16_t TypedWith(UINT vk) {
    switch (vk) {
    case VK_TAB: return u'\t';
    case VK_RETURN: return u'\r';
    case VK_ESCAPE: return 0x1B;
    case VK_BACK: return u'\b';
    default: return 0;
    }
}

class GridEdit : public GridWindow {
protected:
    GridEdit() {
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 4; ++c) grid.SetCellText(r, c, u"r" + ToU16(r) + u"c" + ToU16(c));
        listener.CreateEx(0, nullptr, u"owner", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0);
        listener.grid = &grid;
        grid.SetOwner(&listener);
        grid.SetFocus();
        Focus(2, 2);
    }
    void Focus(int row, int column) {
        grid.selectionStartCell = CellCoord(row, column);
        grid.SelectRange(row, column, row, column, FALSE);
        grid.ChangeFocusCell(row, column);
        screen.RunUntilIdle();
    }
    void Key(UINT vk, bool ctrl = false, bool shift = false) {
        if (ctrl) screen.KeyDown(VK_CONTROL);
        if (shift) screen.KeyDown(VK_SHIFT);
        screen.Key(vk, TypedWith(vk));
        if (shift) screen.KeyUp(VK_SHIFT);
        if (ctrl) screen.KeyUp(VK_CONTROL);
    }
    // The open editor: it holds the keyboard focus while editing.
    static CGridInPlaceEdit* Editor() { return dynamic_cast<CGridInPlaceEdit*>(CWnd::GetFocus()); }
    static CString EditorText() { return Editor() ? Editor()->GetWindowText() : CString(u"<no editor>"); }
    static std::pair<int, int> Selection() {
        int a = -1, b = -1;
        if (Editor()) Editor()->GetSel(a, b);
        return {a, b};
    }
    CRect CellRect(int row, int column) {
        CRect r;
        grid.CellBounds(row, column, &r);
        return r;
    }
    CellCoord EditedCell() { return Editor() ? CellCoord(Editor()->Row(), Editor()->Column()) : CellCoord(); }
    bool Modified(int row, int column) { return (grid.GetCellState(row, column) & StateModified) != 0; }

    Listener listener;
};

TEST_F(GridEdit, EachWayOfOpeningStartsTheEditorAsItShould) {
    struct Case {
        const char* name;
        std::function<void()> open;
        CString text;
        std::pair<int, int> selection;   // caret at the end when both are equal
    };
    const Case cases[] = {
        {"a typed letter replaces the text", [this] { screen.Type(u"a"); }, u"a", {1, 1}},
        {"Backspace takes the last character", [this] { Key(VK_BACK); }, u"r2c", {3, 3}},
        {"Enter puts the caret after the text", [this] { Key(VK_RETURN); }, u"r2c2", {4, 4}},
        {"a Tab character selects all", [this] {
             grid.handleTabKey = FALSE;
             grid.SendMessage(WM_CHAR, '\t', 0);
             grid.handleTabKey = TRUE;
         }, u"r2c2", {0, 4}},
        // These share their codes with the navigation keys and are still typed.
        {"a typed space is typed", [this] { screen.Type(u" "); }, u" ", {1, 1}},
        {"a typed ( is typed", [this] { screen.Type(u"("); }, u"(", {1, 1}},
        {"a press and release on the focus cell", [this] { ClickAt(125, 50); }, u"r2c2", {4, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        ASSERT_NE(Editor(), nullptr);
        EXPECT_EQ(EditedCell(), CellCoord(2, 2));
        EXPECT_EQ(EditorText(), c.text);
        EXPECT_EQ(Selection(), c.selection);
        CRect window;
        Editor()->GetWindowRect(&window);
        grid.ScreenToClient(&window);
        const CRect cell = CellRect(2, 2);
        EXPECT_EQ(window, CRect(cell.left, cell.top, cell.right, cell.bottom));
        Key(VK_ESCAPE);
        EXPECT_EQ(Editor(), nullptr);
        EXPECT_EQ(grid.GetCellText(2, 2), u"r2c2");
    }
}

TEST_F(GridEdit, EnterStoresTheTextKeepsTheFocusCellAndTheEditorGoes) {
    screen.Type(u"ab");
    const WindowAliveGuard editor(Editor());
    Key(VK_RETURN);
    EXPECT_EQ(grid.GetCellText(2, 2), u"ab");
    EXPECT_TRUE(Modified(2, 2));
    EXPECT_EQ(grid.focusCell, CellCoord(2, 2));
    EXPECT_EQ(CWnd::GetFocus(), &grid);
    EXPECT_FALSE(editor.Alive()) << "the editor closes itself";
    EXPECT_EQ(listener.heard, (std::vector<Listener::Heard>{{GVN_BEGINEDIT, 2, 2, u"r2c2"},
                                                           {GVN_ENDEDIT, 2, 2, u"ab"}}));
}

TEST_F(GridEdit, EscapeRestoresTheTextAndMarksNothing) {
    screen.Type(u"qq");
    Key(VK_ESCAPE);
    EXPECT_EQ(grid.GetCellText(2, 2), u"r2c2");
    EXPECT_FALSE(Modified(2, 2));
    EXPECT_FALSE(grid.gridModified);
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_EQ(listener.heard.size(), 2u);   // begin and end all the same
}

TEST_F(GridEdit, ArrowsMoveOnFromATypedEditorAndMoveTheCaretInAClickedOne) {
    // Typed: Right stores the text, moves on and edits the next cell with its text selected.
    screen.Type(u"x");
    Key(VK_RIGHT);
    EXPECT_EQ(grid.GetCellText(2, 2), u"x");
    EXPECT_EQ(grid.focusCell, CellCoord(2, 3));
    EXPECT_EQ(EditedCell(), CellCoord(2, 3));
    EXPECT_EQ(Selection(), std::make_pair(0, 4));
    Key(VK_DOWN);   // nothing typed: the text stays, unmarked
    EXPECT_EQ(EditedCell(), CellCoord(3, 3));
    EXPECT_FALSE(Modified(2, 3));
    Key(VK_ESCAPE);

    // Clicked: the arrows move the caret; with Ctrl they move on.
    Focus(4, 1);
    ClickAt(75, 90);
    ASSERT_EQ(EditedCell(), CellCoord(4, 1));
    Key(VK_LEFT);
    Key(VK_LEFT);
    screen.Type(u"-");
    Key(VK_UP);   // a one-line edit takes Up as Left
    EXPECT_EQ(EditedCell(), CellCoord(4, 1));
    EXPECT_EQ(EditorText(), u"r4-c1");
    EXPECT_EQ(Selection(), std::make_pair(2, 2));
    Key(VK_RIGHT, true);
    EXPECT_EQ(grid.GetCellText(4, 1), u"r4-c1");
    EXPECT_EQ(EditedCell(), CellCoord(4, 2));

    // A double click on another cell opens a clicked editor too.
    Key(VK_ESCAPE);
    screen.Advance(1000);
    ClickAt(75, 110);
    ClickAt(75, 110);
    EXPECT_EQ(EditedCell(), CellCoord(5, 1));
    Key(VK_LEFT);
    EXPECT_EQ(EditedCell(), CellCoord(5, 1));
    EXPECT_EQ(Selection(), std::make_pair(3, 3));
}

TEST_F(GridEdit, EachKeyThatEndsATypedEditMovesAsOnTheGrid) {
    struct Case {
        const char* name;
        UINT key;
        bool shift;
        CellCoord from, to;   // to == from: the key stays the editor's
    };
    const Case cases[] = {
        {"Left", VK_LEFT, false, {2, 2}, {2, 1}},
        {"Up", VK_UP, false, {2, 2}, {1, 2}},
        {"Page Up, nothing to scroll", VK_PRIOR, false, {4, 2}, {1, 2}},
        {"Page Down, nothing to scroll", VK_NEXT, false, {2, 2}, {5, 2}},
        {"Shift+Tab wraps back", VK_TAB, true, {3, 1}, {2, 3}},
        {"Home moves the caret", VK_HOME, false, {2, 2}, {2, 2}},
        {"End moves the caret", VK_END, false, {2, 2}, {2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Focus(c.from.row, c.from.col);
        screen.Type(u"n");
        Key(c.key, false, c.shift);
        EXPECT_EQ(grid.focusCell, c.to);
        EXPECT_EQ(EditedCell(), c.to);
        if (c.to != c.from) {
            EXPECT_EQ(grid.GetCellText(c.from.row, c.from.col), u"n");
            EXPECT_EQ(Selection(), std::make_pair(0, int(grid.GetCellText(c.to.row, c.to.col).size())));
        }
        Key(VK_ESCAPE);
    }
}

TEST_F(GridEdit, TabStoresAndWrapsToTheNextRowWithItsTextSelected) {
    Focus(2, 3);
    screen.Type(u"z");
    Key(VK_TAB);
    EXPECT_EQ(grid.GetCellText(2, 3), u"z");
    EXPECT_EQ(grid.focusCell, CellCoord(3, 1));
    EXPECT_EQ(EditedCell(), CellCoord(3, 1));
    EXPECT_EQ(EditorText(), u"r3c1");
    EXPECT_EQ(Selection(), std::make_pair(0, 4));
    EXPECT_EQ(grid.GetSelectionBounds(), CellBlock(3, 1, 3, 1));
    // Tab on the very last cell stores the text and stays.
    Key(VK_ESCAPE);
    Focus(5, 3);
    screen.Type(u"end");
    Key(VK_TAB);
    EXPECT_EQ(grid.GetCellText(5, 3), u"end");
    EXPECT_EQ(grid.focusCell, CellCoord(5, 3));
}

TEST_F(GridEdit, TheEditorWidensWithItsTextUpToTheGridsRightEdge) {
    Focus(1, 2);
    screen.Type(u"w");
    const CRect start = Editor()->Rect();
    EXPECT_EQ(start, CellRect(1, 2));
    CRect client;
    grid.GetClientRect(&client);
    auto widthOf = [&](const CString& text) {
        CClientDC dc(&grid);
        CFont* old = dc.SelectObject(&grid.gridFont);
        const int w = dc.GetTextExtent(text + u"  ").cx;
        dc.SelectObject(old);
        return w;
    };
    // Keeps its width, grows to the text's, then stops at the edge; never shrinks.
    CString typed = u"w";
    for (const CString more : {u"", u"wwwwww", u"wwwwwwwwwwwwwwwwwwwwwwwwww"}) {
        screen.Type(more);
        typed += more;
        const int wanted = std::max(start.Width(), std::min(widthOf(typed), int(client.right - start.left)));
        EXPECT_EQ(Editor()->Rect(), CRect(start.left, start.top, start.left + wanted, start.bottom)) << ToUtf8(typed);
        CRect window;
        Editor()->GetWindowRect(&window);
        grid.ScreenToClient(&window);
        EXPECT_EQ(window, Editor()->Rect());
    }
    EXPECT_EQ(Editor()->Rect().right, client.right);
    for (int i = 0; i < 20; ++i) Key(VK_BACK);
    EXPECT_EQ(Editor()->Rect().right, client.right);
}

TEST_F(GridEdit, TheEditorAlignsItsTextAsTheCellDoes) {
    const struct {
        UINT format;
        DWORD align;
    } cases[] = {{DT_LEFT, ES_LEFT}, {DT_CENTER | DT_VCENTER, ES_CENTER}, {DT_RIGHT | DT_SINGLELINE, ES_RIGHT}};
    for (const auto& c : cases) {
        grid.SetCellFormat(2, 2, c.format);
        Key(VK_RETURN);
        ASSERT_NE(Editor(), nullptr);
        EXPECT_EQ(Editor()->GetStyle() & (ES_CENTER | ES_RIGHT), c.align) << c.format;
        Key(VK_ESCAPE);
    }
}

TEST_F(GridEdit, AltLettersDoNothingWhileEditing) {
    screen.Type(u"a");
    screen.KeyDown(VK_MENU);
    screen.Key('B', u'b');
    screen.KeyUp(VK_MENU);
    EXPECT_EQ(EditorText(), u"a");
    EXPECT_EQ(EditedCell(), CellCoord(2, 2));
}

TEST_F(GridEdit, CellsThatCannotBeEditedOpenNothingAndTellNothing) {
    grid.SetCellState(3, 3, StateReadOnly);
    struct Case {
        const char* name;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"a read-only cell", [&] { grid.EditCell(3, 3, 'a'); }},
        {"a cell outside the grid", [&] { grid.EditCell(9, 1, 'a'); }},
        {"no focus cell", [&] { grid.EditCell(-1, -1, 'a'); }},
        {"editing off", [&] {
             grid.editingEnabled = FALSE;
             screen.Type(u"a");
             Key(VK_RETURN);
             grid.editingEnabled = TRUE;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        EXPECT_EQ(Editor(), nullptr);
        EXPECT_TRUE(listener.heard.empty());
    }
}

TEST_F(GridEdit, ACellOutOfViewIsScrolledIntoViewFirst) {
    grid.SetRows(40);
    for (int r = 6; r < 40; ++r) grid.SetRowPixels(r, 20);
    grid.UpdateScrollBars();
    Focus(30, 1);
    screen.Type(u"k");
    EXPECT_EQ(EditedCell(), CellCoord(30, 1));
    EXPECT_TRUE(grid.IsCellInView(30, 1));
    CRect window;
    Editor()->GetWindowRect(&window);
    grid.ScreenToClient(&window);
    EXPECT_EQ(window.TopLeft(), CellRect(30, 1).TopLeft());
}

TEST_F(GridEdit, AGridClosedWhileEditingKeepsTheTypedText) {
    screen.Type(u"kept");
    const WindowAliveGuard editor(Editor());
    grid.DestroyWindow();
    screen.RunUntilIdle();
    EXPECT_FALSE(editor.Alive());
    EXPECT_EQ(grid.GetCellText(2, 2), u"kept");
}

}  // namespace
