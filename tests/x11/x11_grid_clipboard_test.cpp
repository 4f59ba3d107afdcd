// The grid's clipboard against real X programs: rows selected with the
// pointer and copied are read by xclip exactly as a spreadsheet would get
// them; text xclip holds is pasted into the grid, a 10 MB one too (it comes
// in INCR pieces); an owner that never answers costs at most 5 s, is told
// and changes nothing; selected cells dragged with the pointer from one grid
// window to another move there.
#include <chrono>
#include <fstream>
#include <unistd.h>

#include "grid/gridctrl.h"
#include "platform/shell/oledata.h"
#include "tests/x11/xvfb_session.h"

namespace {

class X11GridClipboard : public X11Test {
protected:
    // A grid of `rows` rows (one heading row and column) and four columns
    // of 60 pixels in a window at (100, 100).
    void ShowGrid(int rows) { ShowGrid(m_top, m_grid, rows, CPoint(100, 100)); }
    void ShowGrid(TestWnd& top, CGridCtrl& grid, int rows, CPoint at) {
        ASSERT_TRUE(top.CreateTop(u"grid clipboard " + ToU16(at.x), CRect(at.x, at.y, at.x + 300, at.y + 200)));
        ASSERT_TRUE(grid.Create(CRect(0, 0, 280, 180), &top, 200, WS_CHILD | WS_VISIBLE));
        grid.SetRows(rows);
        grid.SetColumns(4);
        grid.SetFixedRows(1);
        grid.SetFixedColumns(1);
        for (int r = 0; r < rows; ++r) grid.SetRowPixels(r, 20);
        for (int c = 0; c < 4; ++c) grid.SetColumnPixels(c, 60);
        grid.UpdateScrollBars();
        ASSERT_TRUE(PumpUntil([&] { return m_peer->Viewable(XId(top)); }));
    }
    // The screen point at the middle of a cell, as "X Y" for xdotool.
    std::string At(int row, int column) { return At(m_grid, row, column); }
    static std::string At(CGridCtrl& grid, int row, int column) {
        CPoint p(column * 60 + 30, row * 20 + 10);
        grid.ClientToScreen(&p);
        return std::to_string(p.x) + " " + std::to_string(p.y);
    }
    std::string Text(int row, int column) { return ToUtf8(m_grid.GetCellText(row, column)); }

    TestWnd m_top;
    CGridCtrl m_grid;
};

TEST_F(X11GridClipboard, RowsSelectedWithThePointerAndCopiedReadBackExactly) {
    ShowGrid(5);
    m_grid.listMode = TRUE;
    m_grid.editingEnabled = FALSE;   // as in the diary: only copying is on
    const char* cells[3][3] = {{"Grüße", "", "x,y"}, {"2026-12-12 09:00", "Sunny", "on Schedule"}, {"no", "t", "u"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) m_grid.SetCellText(r + 1, c + 1, U16(cells[r][c]));

    pid_t tool = SpawnTool("xdotool mousemove " + At(1, 2) + " click 1 sleep 0.3 keydown shift mousemove " + At(2, 1) +
                           " click 1 keyup shift");
    ASSERT_TRUE(PumpUntilFinished(tool));
    ASSERT_TRUE(PumpUntil([&] { return m_grid.SelectedCells().size() == 6; }));
    m_grid.CopySelection();   // what Ctrl+C runs

    // As an editor asks (UTF8_STRING) and as a spreadsheet asks first.
    for (const char* target : {"UTF8_STRING", "'text/plain;charset=utf-8'"}) {
        SCOPED_TRACE(target);
        const std::string out = TempPath("grid-clip-out.txt");
        tool = SpawnTool(std::string("xclip -o -selection clipboard -t ") + target + " > " + out);
        int status = -1;
        ASSERT_TRUE(PumpUntilFinished(tool, 10000, &status));
        EXPECT_EQ(status, 0);
        EXPECT_EQ(ReadFile(out), "Grüße\t \tx,y\n2026-12-12 09:00\tSunny\ton Schedule");
    }
}

TEST_F(X11GridClipboard, TextHeldByXclipIsPastedAtTheFocus) {
    ShowGrid(5);
    ASSERT_TRUE(XclipHolds(m_peer.get(), "p\tq\r\nr,s\n"));
    m_grid.ChangeFocusCell(2, 1);
    m_grid.PasteAtFocus();
    EXPECT_EQ(Text(2, 1), "p");
    EXPECT_EQ(Text(2, 2), "q");
    EXPECT_EQ(Text(3, 1), "r");
    EXPECT_EQ(Text(3, 2), "s");
    EXPECT_EQ(Text(4, 1), "");
}

TEST_F(X11GridClipboard, TenMegabytesArriveWhole) {
    // 100 lines of a number and 100,000 characters: the last line lands in
    // the last row only if every piece arrived.
    const int lines = 100;
    std::string big;
    for (int i = 0; i < lines; ++i) big += std::to_string(i) + "\t" + std::string(100000, char('a' + i % 26)) + "\n";
    ASSERT_GE(big.size(), 10000000u);
    ShowGrid(lines + 1);
    ASSERT_TRUE(XclipHolds(m_peer.get(), big));
    COleDataObject data;
    ASSERT_TRUE(data.AttachClipboard());
    std::string block;
    ASSERT_TRUE(data.GetData(CF_TEXT, &block));
    std::string want;
    for (char c : big) {
        if (c == '\n') want.push_back('\r');   // the system's line ends on the way in
        want.push_back(c);
    }
    EXPECT_EQ(block.size(), want.size() + 1);
    EXPECT_TRUE(block == want + '\0');
    ASSERT_TRUE(m_grid.PasteTextAt(1, 1, &data));
    EXPECT_EQ(Text(lines, 1), std::to_string(lines - 1));
    EXPECT_EQ(Text(lines, 2), std::string(100000, char('a' + (lines - 1) % 26)));
}

TEST_F(X11GridClipboard, AnOwnerThatNeverAnswersCostsAtMostFiveSecondsIsToldAndChangesNothing) {
    ShowGrid(5);
    m_grid.SetCellText(1, 1, u"kept");
    m_grid.ChangeFocusCell(1, 1);
    ASSERT_TRUE(m_peer->OwnClipboardSilently());
    const auto start = std::chrono::steady_clock::now();
    MessageBoxAnswerer boxes;
    m_grid.PasteAtFocus();
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LE(ms, 5000);
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"The text on the clipboard could not be read."});
    EXPECT_EQ(Text(1, 1), "kept");
    EXPECT_FALSE(m_grid.GetCellState(1, 1) & StateModified);
}

TEST_F(X11GridClipboard, SelectedCellsDraggedToAnotherGridWindowMoveThere) {
    TestWnd otherTop;
    CGridCtrl other;
    ShowGrid(5);
    ShowGrid(otherTop, other, 5, CPoint(450, 100));
    for (CGridCtrl* g : {&m_grid, &other}) g->dragDropEnabled = TRUE;
    m_grid.SetCellText(1, 1, u"a");
    m_grid.SetCellText(1, 2, u"b");
    other.SetCellText(3, 3, u"kept");

    // Select two cells, then press on the selection again (the grid has the
    // keyboard focus now) and carry it over in steps, as a hand does.
    pid_t tool = SpawnTool("xdotool mousemove " + At(1, 1) + " mousedown 1 mousemove " + At(1, 2) +
                           " mouseup 1 sleep 0.7 mousemove " + At(1, 1) + " mousedown 1 sleep 0.2 mousemove " + At(1, 2) +
                           " sleep 0.2 mousemove " + At(other, 2, 2) +
                           " sleep 0.2 mousemove " + At(other, 2, 1) + " sleep 0.3 mouseup 1");
    ASSERT_TRUE(PumpUntilFinished(tool));
    ASSERT_TRUE(PumpUntil([&] { return other.GetCellText(2, 1) == u"a"; }, 3000));
    EXPECT_EQ(Text(1, 1), "") << "a move clears the source";
    EXPECT_EQ(Text(1, 2), "");
    EXPECT_EQ(ToUtf8(other.GetCellText(2, 2)), "b");
    EXPECT_EQ(ToUtf8(other.GetCellText(3, 3)), "kept");
    EXPECT_EQ(m_grid.mouseMode, ModeIdle);
}

}  // namespace
