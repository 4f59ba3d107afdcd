// The clipboard and drag-and-drop of the grid: the text block both ways,
// cutting, the edit commands, drags within one grid and the drop target.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "grid/gridctrl.h"
#include "platform/shell/clipboard.h"
#include "platform/shell/oledata.h"
#include "tests/fuzz/corpus_replay.h"
#include "tests/fuzz/fuzz_entries.h"
#include "tests/grid/grid_fixture.h"

using gridtest::GridWindow;

namespace {

using namespace std::string_literals;

std::string BlockOf(CGridCtrl& grid) {
    std::unique_ptr<COleDataSource> source(grid.BuildTextDataSource());
    if (!source) return "<none>";
    // The CF_TEXT entry carries its terminating zero, so the expected blocks below are std::string
    // literals ending in "\0"s.
    const std::string* block = source->Data(CF_TEXT);
    return block ? *block : "<no text>";
}

// Pastes raw bytes at (row, column) through a local data source. The source and the data object
// both end with this call, so the paste has to finish inside it.
BOOL PasteBytes(CGridCtrl& grid, int row, int column, const std::string& bytes) {
    COleDataSource source;
    // The appended zero ends the text as clipboard text is ended; a zero already inside `bytes`
    // ends it earlier, which the "text after a zero" case relies on.
    source.CacheData(CF_TEXT, bytes + '\0');
    COleDataObject data;
    data.Attach(&source);
    return grid.PasteTextAt(row, column, &data);
}

void Fill(CGridCtrl& grid, std::initializer_list<std::tuple<int, int, const char*>> cells) {
    for (auto [r, c, text] : cells) grid.SetCellText(r, c, U16(text));
}

// UTF-8 comparisons let multi-byte expectations such as "Grüße €" be written as plain literals.
std::string Text(CGridCtrl& grid, int row, int column) { return ToUtf8(grid.GetCellText(row, column)); }

// The centre of a cell of the fixture (rows of 20 pixels, columns of 50).
CPoint CellCentre(int row, int column) { return CPoint(column * 50 + 25, row * 20 + 10); }

}  // namespace

// ---------------------------------------------------------------- the text block
TEST_F(GridWindow, CopiesTheTwoByTwoExampleExactlyAndPastesItBack) {
    Fill(grid, {{1, 1, "1"}, {1, 2, ""}, {2, 1, "x,y"}, {2, 2, "z"}});
    grid.SelectRange(1, 1, 2, 2, FALSE);
    // Rows are joined by "\n" and fields by "\t", with no line end after the last row; the
    // selected but empty cell (1, 2) is written as a single space.
    EXPECT_EQ(BlockOf(grid), "1\t \nx,y\tz\0"s);

    grid.CopySelection();
    std::string clip;
    ASSERT_TRUE(GetClipboard().GetText(&clip));
    // Reading the clipboard back stops at the block's zero, so the text is one byte shorter than
    // the block.
    EXPECT_EQ(clip, "1\t \nx,y\tz") << "the zero byte stays inside";

    COleDataObject data;
    ASSERT_TRUE(data.AttachClipboard());
    // A comma splits fields as a tab does, so "x,y\tz" fills three columns of row 2: x, y, z. This
    // pushes "z" into column 3.
    ASSERT_TRUE(grid.PasteTextAt(1, 1, &data));
    EXPECT_EQ(Text(grid, 1, 1), "1");
    EXPECT_EQ(Text(grid, 1, 2), "") << "the space is trimmed";
    EXPECT_EQ(Text(grid, 2, 1), "x");
    EXPECT_EQ(Text(grid, 2, 2), "y");
    EXPECT_EQ(Text(grid, 2, 3), "z");
    EXPECT_TRUE(grid.SelectedCells().empty()) << "pasted cells are deselected";
    EXPECT_TRUE(grid.GetCellState(2, 3) & StateModified);
}

TEST_F(GridWindow, UnselectedCellsLeaveEmptyFieldsAndMultiByteTextIsWhole) {
    Fill(grid, {{1, 1, "ab"}, {2, 1, "anything"}, {2, 2, "c"}});
    grid.SelectRange(1, 1, 2, 2, FALSE);
    // (2, 1) stays inside the selection's bounds but is no longer selected, so its field is left
    // empty. An empty selected cell gets a space instead.
    grid.SetCellState(2, 1, grid.GetCellState(2, 1) & ~UINT(StateSelected));
    EXPECT_EQ(BlockOf(grid), "ab\t \n\tc\0"s);

    grid.SetCellText(1, 1, U16("Grüße €"));
    EXPECT_EQ(BlockOf(grid), "Grüße €\t \n\tc\0"s);
    EXPECT_TRUE(PasteBytes(grid, 3, 1, "Grüße €"));
    EXPECT_EQ(Text(grid, 3, 1), "Grüße €");
}

TEST_F(GridWindow, ALargeSelectionIsCopiedWithTheSameBoundsAsASmallOne) {
    // Most cells selected (bounds read from the cells) with gaps at the edges.
    for (int r = 1; r < 6; ++r)
        for (int c = 1; c < 4; ++c) grid.SetCellText(r, c, u"c" + ToU16(r * 10 + c));
    // Selects rows 2 to 5 of columns 1 to 3; the three cells switched off next sit at the edges.
    grid.SelectRange(2, 1, 5, 3, FALSE);
    for (CellCoord off : {CellCoord(2, 1), CellCoord(5, 3), CellCoord(3, 1)})
        grid.SetCellState(off.row, off.col, grid.GetCellState(off.row, off.col) & ~UINT(StateSelected));
    // The bounds stay rows 2-5 and columns 1-3, because (4, 1), (5, 1) and (2, 3) are still
    // selected. Each deselected cell gives an empty field: the first of row 2 and row 3, and the
    // last of row 5.
    EXPECT_EQ(BlockOf(grid), "\tc22\tc23\n\tc32\tc33\nc41\tc42\tc43\nc51\tc52\t\0"s);
    // Only column 2 of rows 1 to 5 remains selected, so every line holds one field.
    grid.SelectRange(1, 2, 5, 2, FALSE);   // a few cells: the selection's own bounds
    EXPECT_EQ(BlockOf(grid), "c12\nc22\nc32\nc42\nc52\0"s);
}

// With nothing selected, no block is built, and Copy and Cut must both leave the earlier clipboard
// text in place.
TEST_F(GridWindow, NoSelectionGivesNoDataSourceAndCopyLeavesTheClipboard) {
    EXPECT_EQ(BlockOf(grid), "<none>");
    GetClipboard().SetText("before");
    grid.CopySelection();
    grid.CutSelection();
    std::string clip;
    ASSERT_TRUE(GetClipboard().GetText(&clip));
    EXPECT_EQ(clip, "before");
}

TEST_F(GridWindow, ListModeCopiesWholeRows) {
    grid.listMode = TRUE;
    Fill(grid, {{2, 0, "head"}, {2, 1, "a"}, {2, 2, "b"}, {2, 3, "c"}, {3, 1, "d"}, {3, 3, "f"}});
    // The press and Shift+press in list mode select rows 2 and 3 whole. The block covers columns 1
    // to 3, without the fixed column's "head", and the empty selected (3, 2) becomes a space.
    ClickAt(CellCentre(2, 2).x, CellCentre(2, 2).y);
    screen.KeyDown(VK_SHIFT);
    ClickAt(CellCentre(3, 1).x, CellCentre(3, 1).y);
    screen.KeyUp(VK_SHIFT);
    EXPECT_EQ(BlockOf(grid), "a\tb\tc\nd\t \tf\0"s);
}

// ---------------------------------------------------------------- pasting
TEST_F(GridWindow, PastedTextIsSplitAndTrimmedAsUsersExpect) {
    struct Case {
        const char* name;
        std::string text;
        int row, column;
        std::vector<std::tuple<int, int, const char*>> want;
    };
    // Every non-fixed cell is reset to "old" before each case, so an "old" in `want` marks a cell
    // the paste left alone. Runs of separators give one break, separators at the ends give no
    // field, "\r\n" is one line end, and a final line end adds no row. An empty middle line clears
    // only its first cell, and fields are trimmed at the ends only.
    const std::vector<Case> cases = {
        {"Windows line ends", "a\r\nb\r\n", 1, 1, {{1, 1, "a"}, {2, 1, "b"}, {3, 1, "old"}}},
        {"consecutive separators", "a\t\tb", 1, 1, {{1, 1, "a"}, {1, 2, "b"}, {1, 3, "old"}}},
        {"separators at the ends", "\t,a,\t", 1, 2, {{1, 1, "old"}, {1, 2, "a"}, {1, 3, "old"}}},
        {"past the last row and column", "p\tq\tr\ns", 5, 2, {{5, 2, "p"}, {5, 3, "q"}, {4, 2, "old"}}},
        {"empty middle line", "a\n\nb", 1, 1, {{1, 1, "a"}, {2, 1, ""}, {2, 2, "old"}, {3, 1, "b"}}},
        {"empty last line", "a\n", 1, 1, {{1, 1, "a"}, {2, 1, "old"}}},
        {"white space kept inside", "  two words \t", 1, 1, {{1, 1, "two words"}, {1, 2, "old"}}},
        {"text after a zero is not read", "a\0\tb"s, 1, 1, {{1, 1, "a"}, {1, 2, "old"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int r = 1; r < 6; ++r)
            for (int col = 1; col < 4; ++col) grid.SetCellText(r, col, u"old");
        EXPECT_TRUE(PasteBytes(grid, c.row, c.column, c.text));
        for (auto [r, col, text] : c.want) EXPECT_EQ(Text(grid, r, col), text) << r << "," << col;
        // A paste running past the last row or column drops the rest (the "r" and "s" above) and
        // never grows the grid.
        EXPECT_EQ(grid.GetRowCount(), 6);
        EXPECT_EQ(grid.GetColumnCount(), 4);
    }
}

TEST_F(GridWindow, PasteRefusesHeadingsReadOnlyCellsAndTextlessData) {
    grid.SetCellText(1, 2, u"fixed value");
    grid.SetCellState(1, 2, StateReadOnly);
    // Row 6 lies outside the grid's rows 0 to 5, like the fixed row and column; each of these
    // start cells refuses the paste, as does a source without text.
    EXPECT_FALSE(PasteBytes(grid, 1, 2, "x")) << "read-only start cell";
    EXPECT_FALSE(PasteBytes(grid, 0, 1, "x")) << "heading row";
    EXPECT_FALSE(PasteBytes(grid, 1, 0, "x")) << "heading column";
    EXPECT_FALSE(PasteBytes(grid, 6, 1, "x")) << "outside";
    COleDataSource empty;
    COleDataObject data;
    data.Attach(&empty);
    EXPECT_FALSE(grid.PasteTextAt(1, 1, &data));

    // A read-only cell inside the pasted area keeps its text.
    EXPECT_TRUE(PasteBytes(grid, 1, 1, "a\tb\tc"));
    EXPECT_EQ(Text(grid, 1, 1), "a");
    EXPECT_EQ(Text(grid, 1, 2), "fixed value");
    EXPECT_EQ(Text(grid, 1, 3), "c");
    EXPECT_EQ(Text(grid, 0, 2), "");

    // With editing off, even an editable start cell refuses the paste.
    grid.editingEnabled = FALSE;
    EXPECT_FALSE(PasteBytes(grid, 2, 1, "x"));
}

// ---------------------------------------------------------------- cut and the edit commands
namespace {
// Counts the grid's change notifications its parent receives.
struct NotifyCounter : CWnd {
    // Each pair is a notification code and the cell it names; only begin-edit, end-edit and
    // begin-drag are kept.
    std::vector<std::pair<int, CellCoord>> seen;
    LRESULT WindowProc(UINT message, WPARAM w, LPARAM l) override {
        if (message == WM_NOTIFY) {
            auto* n = reinterpret_cast<GridCellNotify*>(l);
            if (n->hdr.code == UINT(GVN_BEGINEDIT) || n->hdr.code == UINT(GVN_ENDEDIT) ||
                n->hdr.code == UINT(GVN_BEGINDRAG))
                seen.push_back({int(n->hdr.code), CellCoord(n->row, n->column)});
        }
        // Every message, recorded or not, goes on to the default handling.
        return CWnd::WindowProc(message, w, l);
    }
};
}  // namespace

TEST(GridClipboard, CutClearsEditableSelectedCellsWithNotificationsAndPasteGoesToTheFocus) {
    HeadlessScreen screen(CSize(400, 300));
    NotifyCounter top;
    top.CreateEx(0, nullptr, u"t", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0);
    CGridCtrl grid(4, 3, 1, 1);
    ASSERT_TRUE(grid.Create(CRect(0, 0, 300, 200), &top, 200, WS_CHILD | WS_VISIBLE));
    Fill(grid, {{1, 1, "a"}, {1, 2, "b"}, {2, 1, "c"}, {2, 2, "d"}});
    grid.SetCellState(2, 2, StateReadOnly);
    grid.SelectRange(1, 1, 2, 2, FALSE);

    // The clipboard receives all four selected cells, read-only "d" included, but only the three
    // editable cells are cleared. Each gets a begin and an end notification.
    grid.CutSelection();
    std::string clip;
    ASSERT_TRUE(GetClipboard().GetText(&clip));
    EXPECT_EQ(clip, "a\tb\nc\td");
    EXPECT_EQ(Text(grid, 1, 1), "");
    EXPECT_EQ(Text(grid, 2, 2), "d") << "read-only cells are not cut";
    EXPECT_EQ(top.seen.size(), 6u) << "begin and end for each of three cells";
    EXPECT_TRUE(grid.GetCellState(1, 1) & StateModified);

    grid.ChangeFocusCell(3, 1);
    // Pasting "a\tb\nc\td" at (3, 1) fills row 3 with a and b. The second line would start at row
    // 4, past the last of this grid's four rows, so it is dropped.
    grid.PasteAtFocus();
    EXPECT_EQ(Text(grid, 3, 1), "a");
    EXPECT_EQ(Text(grid, 3, 2), "b");

    grid.editingEnabled = FALSE;
    grid.SelectRange(3, 1, 3, 2, FALSE);
    GetClipboard().SetText("z");
    // With editing off, the cut clears nothing and the paste of "z" changes nothing, while the
    // later copy still writes the clipboard.
    grid.CutSelection();
    grid.PasteAtFocus();
    EXPECT_EQ(Text(grid, 3, 1), "a") << "cut and paste are off with editing";
    grid.CopySelection();
    ASSERT_TRUE(GetClipboard().GetText(&clip));
    EXPECT_EQ(clip, "a\tb") << "copying still works";
}

// Another program's text that the clipboard refused: Paste says why, once,
// and leaves the grid as it was; an empty clipboard is worth no message.
TEST_F(GridWindow, ARefusedClipboardTextIsToldAndChangesNothing) {
    // Refuses every write and reports a chosen read result for any read. Because it claims to hold
    // text, Paste always tries a read.
    struct Refusing : IClipboard {
        ClipboardRead result = ClipboardRead::NoText;
        bool SetText(std::string_view) override { return false; }
        ClipboardRead ReadText(std::string*) override { return result; }
        bool HasText() override { return true; }
    } clipboard;
    SetClipboardOverride(&clipboard);
    grid.SetCellText(1, 1, u"kept");
    grid.ChangeFocusCell(1, 1);
    const struct {
        ClipboardRead result;
        const char* message;
    } cases[] = {
        {ClipboardRead::TooLarge, "The text on the clipboard is too large to paste."},
        {ClipboardRead::Unreadable, "The text on the clipboard could not be read."},
        {ClipboardRead::NoText, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        clipboard.result = c.result;
        std::string shown;
        // Runs while Paste waits: it gathers the static text of the active window only during a
        // modal loop, then closes that window with Return. With NoText no box opens, so `shown`
        // stays empty.
        screen.Step([&] {
            CWnd* box = CWnd::GetActiveWindow();
            if (!box || ModalLoopDepth() == 0) return;
            for (CWnd* ch = box->GetWindow(GW_CHILD); ch; ch = ch->GetWindow(GW_HWNDNEXT))
                if (ch->GetClassName() == CString(u"Static")) shown += ToUtf8(ch->GetWindowText());
            screen.Key(VK_RETURN);
        });
        grid.PasteAtFocus();
        EXPECT_EQ(shown, c.message);
        EXPECT_EQ(Text(grid, 1, 1), "kept");
        EXPECT_FALSE(grid.GetCellState(1, 1) & StateModified);
    }
    // Restores the real clipboard so later tests do not read through this stub.
    SetClipboardOverride(nullptr);
}

// ---------------------------------------------------------------- dragging
class GridDrag : public GridWindow {
protected:
    // Drag-drop is turned on and the dragged block is (1, 1)-(1, 2); (2, 2) is made read-only for
    // the refusal cases and (3, 3) holds text for a drop to replace.
    void SetUp() override {
        grid.dragDropEnabled = TRUE;
        Fill(grid, {{1, 1, "a"}, {1, 2, "b"}, {2, 2, "ro"}, {3, 3, "keep"}});
        grid.SetCellState(2, 2, StateReadOnly);
        grid.SelectRange(1, 1, 1, 2, FALSE);
        grid.SetFocus();
        screen.RunUntilIdle();
    }
    // Presses on a selected cell and moves to a cell, then runs `meanwhile`
    // (the drag is still running) and releases there.
    void DragTo(CPoint from, CPoint to, std::function<void()> meanwhile = {}) {
        auto& b = screen.backend();
        screen.Advance(1000);   // never a double click with the press before
        const CPoint s = gridtest::GridScene<CGridCtrl>::OnScreen(from.x, from.y);
        const CPoint t = gridtest::GridScene<CGridCtrl>::OnScreen(to.x, to.y);
        b.InjectMove(s.x, s.y);
        b.InjectButton(1, true);
        b.InjectMove(s.x + 3, s.y);
        b.InjectMove(t.x, t.y);
        // `meanwhile` runs in the same step just before the button is released, so it sees the
        // drag before the drop.
        screen.Step([&b, meanwhile] {
            if (meanwhile) meanwhile();
            b.InjectButton(1, false);
        });
        screen.RunUntilIdle();
    }
};

TEST_F(GridDrag, AnOverlappingMoveKeepsTheDroppedTextAndClearsTheRest) {
    bool highlighted = false;
    // Dropping the two-cell block on (1, 2) places "a" and "b" in (1, 2) and (1, 3). Only the
    // source cell outside that area, (1, 1), is cleared.
    DragTo(CellCentre(1, 1), CellCentre(1, 2), [&] {
        highlighted = grid.GetCellState(1, 2) & StateDropTarget;
        // A screenshot is taken only when an output directory is given in the environment.
        if (const char* out = getenv("VELMORA_TEST_OUTPUT"))
            screen.Screenshot(std::string(out) + "/grid_drop_target.png");
    });
    EXPECT_TRUE(highlighted) << "the cell under the pointer shows as the drop target";
    EXPECT_EQ(Text(grid, 1, 1), "");
    EXPECT_EQ(Text(grid, 1, 2), "a");
    EXPECT_EQ(Text(grid, 1, 3), "b");
    EXPECT_FALSE(grid.GetCellState(1, 2) & StateDropTarget);
    EXPECT_EQ(grid.mouseMode, ModeIdle);
}

TEST_F(GridDrag, CtrlCopiesAndEscCancels) {
    screen.KeyDown(VK_CONTROL);
    // With Ctrl held the drag copies: "a" and "b" appear in row 3 and the source keeps its text.
    DragTo(CellCentre(1, 1), CellCentre(3, 1));
    screen.KeyUp(VK_CONTROL);
    EXPECT_EQ(Text(grid, 1, 1), "a");
    EXPECT_EQ(Text(grid, 3, 1), "a");
    EXPECT_EQ(Text(grid, 3, 2), "b");

    grid.SelectRange(1, 1, 1, 2, FALSE);
    grid.ChangeFocusCell(-1, -1);
    bool wasHighlighted = false;
    DragTo(CellCentre(1, 1), CellCentre(4, 1), [&] {
        wasHighlighted = grid.GetCellState(4, 1) & StateDropTarget;
        // Escape pressed mid-drag cancels it. The cell was highlighted, but nothing is dropped and
        // the highlight is removed.
        screen.backend().InjectKey(VK_ESCAPE, true);
    });
    EXPECT_TRUE(wasHighlighted);
    EXPECT_EQ(Text(grid, 4, 1), "");
    EXPECT_EQ(Text(grid, 1, 1), "a");
    EXPECT_FALSE(grid.GetCellState(4, 1) & StateDropTarget);
}

TEST_F(GridDrag, DropsOnHeadingsAndReadOnlyCellsAreRefusedWithoutHighlight) {
    struct Case {
        const char* name;
        CPoint at;
        CellCoord cell;
    };
    // With the fixture's 20-pixel rows and 50-pixel columns, (125, 10) falls in row 0, column 2,
    // and (25, 50) in row 2, column 0.
    for (const Case& c : {Case{"heading row", CPoint(125, 10), CellCoord(0, 2)},
                          Case{"heading column", CPoint(25, 50), CellCoord(2, 0)},
                          Case{"read-only cell", CellCentre(2, 2), CellCoord(2, 2)}}) {
        SCOPED_TRACE(c.name);
        grid.SelectRange(1, 1, 1, 2, FALSE);
        grid.ChangeFocusCell(-1, -1);
        const std::string before = Text(grid, c.cell.row, c.cell.col);
        UINT stateThere = 0;
        DragTo(CellCentre(1, 1), c.at, [&] { stateThere = grid.GetCellState(c.cell.row, c.cell.col); });
        EXPECT_FALSE(stateThere & StateDropTarget);
        EXPECT_EQ(Text(grid, c.cell.row, c.cell.col), before);
        EXPECT_EQ(Text(grid, 1, 1), "a") << "nothing moved";
    }
}

TEST_F(GridDrag, TheDropTargetAnswersOnlyForItsGrid) {
    EXPECT_TRUE(grid.dropTarget.IsRegistered());
    // A second Register on the same grid fails, as do Register for a window that is not a grid and
    // Register for null.
    EXPECT_FALSE(grid.dropTarget.Register(&grid)) << "registered once";
    CGridOleDropTarget other;
    EXPECT_FALSE(other.Register(&top)) << "not a grid";
    EXPECT_FALSE(other.Register(nullptr));

    COleDataSource source;
    source.CacheData(CF_TEXT, "t"s + '\0');
    COleDataObject data;
    data.Attach(&source);
    // An enter reported for a window other than its grid gets no effect. For its own grid, Ctrl
    // gives a copy and highlights the cell under the point.
    EXPECT_EQ(grid.dropTarget.OnDragEnter(&top, &data, 0, CellCentre(3, 1)), DROPEFFECT_NONE);
    EXPECT_EQ(grid.dropTarget.OnDragEnter(&grid, &data, MK_CONTROL, CellCentre(3, 1)), DROPEFFECT_COPY);
    EXPECT_TRUE(grid.GetCellState(3, 1) & StateDropTarget);
    // Over the read-only (2, 2) the effect is none, and the highlight is left on (3, 1) until a
    // cell accepts.
    EXPECT_EQ(grid.dropTarget.OnDragOver(&grid, &data, 0, CellCentre(2, 2)), DROPEFFECT_NONE);
    EXPECT_TRUE(grid.GetCellState(3, 1) & StateDropTarget) << "the last highlight stays over a read-only cell";
    EXPECT_EQ(grid.dropTarget.OnDragOver(&grid, &data, 0, CellCentre(3, 3)), DROPEFFECT_MOVE);
    EXPECT_FALSE(grid.GetCellState(3, 1) & StateDropTarget);
    EXPECT_EQ(grid.dropTarget.OnDragScroll(&grid, MK_CONTROL, CPoint()), DROPEFFECT_COPY);
    // The drop writes "t" over "keep" in (3, 3) and clears that cell's highlight.
    EXPECT_TRUE(grid.dropTarget.OnDrop(&grid, &data, DROPEFFECT_MOVE, CellCentre(3, 3)));
    EXPECT_EQ(Text(grid, 3, 3), "t");
    EXPECT_FALSE(grid.GetCellState(3, 3) & StateDropTarget);

    // With drag-drop off, the target answers no effect and refuses the drop.
    grid.dragDropEnabled = FALSE;
    EXPECT_EQ(grid.dropTarget.OnDragEnter(&grid, &data, 0, CellCentre(3, 1)), DROPEFFECT_NONE);
    EXPECT_FALSE(grid.dropTarget.OnDrop(&grid, &data, DROPEFFECT_MOVE, CellCentre(3, 1)));
}

// ---------------------------------------------------------------- the fuzz target's seeds
TEST(FuzzCorpus, PastedTextSeedsReplay) { EXPECT_GT(ReplayCorpus("paste_text", FuzzPasteText), 0u); }
