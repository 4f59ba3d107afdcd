// Drag-and-drop with other X programs: a peer written for the test (a
// process of its own, since both sides wait for each other's answers) drops
// text on a grid and takes the grid's dragged cells; hostile peers send
// bad text, too much of it or nothing; and two grid-demo programs move cells
// between them under xdotool.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>

#include "grid/gridctrl.h"
#include "platform/backend/x11/x11_dnd_peer.h"
#include "tests/x11/xvfb_session.h"

namespace {

using Offer = X11DndPeer::Offer;
using Serving = X11DndPeer::Serving;

class X11Xdnd : public X11Test {
protected:
    // A grid of five rows (one heading row and column) and four columns of
    // 60 pixels, editable, in a window at (100, 100).
    void ShowGrid() {
        ASSERT_TRUE(m_top.CreateTop(u"xdnd grid", CRect(100, 100, 400, 300)));
        ASSERT_TRUE(m_grid.Create(CRect(0, 0, 280, 180), &m_top, 200, WS_CHILD | WS_VISIBLE));
        m_grid.SetRows(5);
        m_grid.SetColumns(4);
        m_grid.SetFixedRows(1);
        m_grid.SetFixedColumns(1);
        for (int r = 0; r < 5; ++r) m_grid.SetRowPixels(r, 20);
        for (int c = 0; c < 4; ++c) m_grid.SetColumnPixels(c, 60);
        m_grid.dragDropEnabled = TRUE;
        m_grid.UpdateScrollBars();
        ASSERT_TRUE(PumpUntil([&] { return m_peer->Viewable(XId(m_top)); }));
    }
    CPoint Cell(int row, int column) {
        CPoint p(column * 60 + 30, row * 20 + 10);
        m_grid.ClientToScreen(&p);
        return p;
    }
    static std::string XY(CPoint p) { return std::to_string(p.x) + " " + std::to_string(p.y); }
    std::string Text(int row, int column) { return ToUtf8(m_grid.GetCellText(row, column)); }
    bool AnyDropHighlight() {
        for (int r = 0; r < m_grid.GetRowCount(); ++r)
            for (int c = 0; c < m_grid.GetColumnCount(); ++c)
                if (m_grid.GetCellState(r, c) & StateDropTarget) return true;
        return false;
    }

    // Starts `body` with a peer of its own in a child process, which writes
    // what the body returns to `out`; our loop goes on running here.
    pid_t StartPeer(const std::function<std::string(X11DndPeer&)>& body, const std::string& out) {
        unlink(out.c_str());
        const std::string display = Display();
        pid_t pid = fork();
        if (pid == 0) {
            std::string error;
            auto peer = X11DndPeer::Open(display, &error);
            const std::string result = peer ? body(*peer) : "no display: " + error;
            std::ofstream(out, std::ios::binary) << result;
            _exit(0);
        }
        return pid;
    }
    // The same, waiting for the peer; "" when it did not end.
    std::string RunPeer(const std::function<std::string(X11DndPeer&)>& body, int timeoutMs = 15000) {
        const std::string out = TempPath("xdnd-peer.txt");
        if (!PumpUntilFinished(StartPeer(body, out), timeoutMs)) return "";
        return ReadFile(out);
    }

    // The peer drags along the points and drops; its answer as one line.
    std::string PeerDrops(const std::vector<CPoint>& path, bool copy, const Offer& offer) {
        return RunPeer([=](X11DndPeer& peer) {
            int version = 0;
            const unsigned long target = peer.AwareWindowAt(path.front(), &version);
            if (!target) return std::string("no target");
            const auto a = peer.Drag(target, path, copy, offer, 10000);
            std::string accepted;
            for (bool b : a.accepted) accepted += b ? '1' : '0';
            return "version=" + std::to_string(version) + " accepted=" + accepted + " action=" + a.action +
                   " requests=" + std::to_string(a.requests) + " finished=" + std::to_string(a.finished) +
                   " success=" + std::to_string(a.success) + " done=" + a.finishedAction;
        });
    }

    TestWnd m_top;
    CGridCtrl m_grid;
};

TEST_F(X11Xdnd, TextDroppedByAnotherProgramLandsInTheGrid) {
    ShowGrid();
    EXPECT_EQ(m_peer->Longs(XId(m_top), "XdndAware"), (std::vector<long>{5}));
    TestWnd plain;
    ASSERT_TRUE(plain.CreateTop(u"no drop target", CRect(500, 100, 600, 200)));
    Settle();
    EXPECT_TRUE(m_peer->Longs(XId(plain), "XdndAware").empty()) << "only windows holding a drop target take drops";

    struct Case {
        const char* name;
        std::vector<std::string> types;
        std::string bytes;
        bool copy;
        const char* first;
        const char* second;
        const char* below;
        const char* done;
    } const cases[] = {
        {"UTF-8 with Windows line ends, a copy", {"text/plain;charset=utf-8", "UTF8_STRING"}, "Grüße\tx\r\ny", true,
         "Grüße", "x", "y", "XdndActionCopy"},
        {"invalid UTF-8 reads as Windows-1252, a move", {"UTF8_STRING"}, "caf\xE9\t\x80", false, "café", "€", "",
         "XdndActionMove"},
        {"plain text only, listed in a type list",
         {"application/x-other", "image/png", "text/html", "text/plain"}, "plain\tkept?", true, "plain", "kept?", "",
         "XdndActionCopy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int r = 1; r < 5; ++r)
            for (int col = 1; col < 4; ++col) m_grid.SetCellText(r, col, u"");
        Offer offer;
        offer.types = c.types;
        offer.bytes = c.bytes;
        const std::string answer = PeerDrops({Cell(3, 2), Cell(2, 2), Cell(2, 1)}, c.copy, offer);
        EXPECT_EQ(answer, std::string("version=5 accepted=111 action=") + c.done + " requests=1 finished=1 success=1 done=" +
                              c.done);
        EXPECT_EQ(Text(2, 1), c.first);
        EXPECT_EQ(Text(2, 2), c.second);
        EXPECT_EQ(Text(3, 1), c.below);
        EXPECT_FALSE(AnyDropHighlight());
    }
}

TEST_F(X11Xdnd, ADropOnAFixedCellIsRefused) {
    ShowGrid();
    m_grid.SetCellText(0, 1, u"heading");
    m_grid.SetCellText(2, 1, u"kept");
    Offer offer;
    offer.bytes = "dropped";
    // Over a cell, then onto the heading row, where it is let go.
    const std::string answer = PeerDrops({Cell(2, 1), Cell(0, 1)}, true, offer);
    EXPECT_EQ(answer, "version=5 accepted=10 action= requests=0 finished=0 success=0 done=");
    EXPECT_EQ(Text(0, 1), "heading");
    EXPECT_EQ(Text(2, 1), "kept");
    EXPECT_FALSE(AnyDropHighlight());
}

TEST_F(X11Xdnd, HostileSourcesCostBoundedTimeAndChangeNothing) {
    ShowGrid();
    m_x11->SetClipboardTimeout(1000);
    struct Case {
        const char* name;
        Serving serving;
        std::string bytes;
        unsigned long announced;
        long maxMs;   // the pieces without end cost the transfer of the limit, not a timeout
        const char* told;
    } const cases[] = {
        {"never answers the conversion", Serving::Silent, "x", 0, 5000, "The dropped text could not be read."},
        {"announces 4 GiB", Serving::IncrOverLimit, "x", 0xFFFFFFFFul, 5000, "The dropped text is too large to take."},
        {"sends pieces without end", Serving::IncrEndless, std::string(64 * 1024, 'z'), 0, 20000,
         "The dropped text is too large to take."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_grid.SetCellText(2, 1, u"kept");
        Offer offer;
        offer.bytes = c.bytes;
        offer.serving = c.serving;
        offer.announced = c.announced;
        MessageBoxAnswerer boxes;
        const auto start = std::chrono::steady_clock::now();
        const std::string answer = PeerDrops({Cell(2, 1)}, false, offer);
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(answer, "version=5 accepted=1 action=XdndActionMove requests=1 finished=1 success=0 done=");
        // Told once the other program has its answer.
        EXPECT_TRUE(PumpUntil([&] { return !boxes.texts.empty(); }));
        EXPECT_EQ(boxes.texts, std::vector<std::string>{c.told});
        EXPECT_LE(ms, c.maxMs);
        EXPECT_EQ(Text(2, 1), "kept");
        EXPECT_FALSE(m_grid.GetCellState(2, 1) & StateModified);
        EXPECT_FALSE(AnyDropHighlight());
    }
    // And the next drop is taken as usual.
    Offer fine;
    fine.bytes = "after";
    EXPECT_NE(PeerDrops({Cell(2, 1)}, true, fine).find("success=1"), std::string::npos);
    EXPECT_EQ(Text(2, 1), "after");
}

TEST_F(X11Xdnd, CellsDraggedOntoAnotherProgramArriveExactlyAndMoveUnlessCtrlCopiesOrEscCancels) {
    ShowGrid();
    const CRect dropRect(600, 150, 800, 300);
    struct Case {
        const char* name;
        const char* ctrlDown;   // xdotool steps once the drag has begun
        const char* overPeer;   // ... and once it is over the other program
        const char* ctrlUp;
        const char* action;
        bool dropped;
        bool cleared;
    } const cases[] = {
        {"a move", "", "", "", "XdndActionMove", true, true},
        {"Ctrl copies", " keydown ctrl sleep 0.2", "", " keyup ctrl", "XdndActionCopy", true, false},
        {"Esc cancels", "", " key Escape sleep 0.3", "", "XdndActionMove", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_grid.SetCellText(1, 1, u"a b");
        m_grid.SetCellText(1, 2, u"");
        m_grid.SetCellText(2, 1, u"Grüße");
        m_grid.SetCellText(2, 2, u"d");
        // A press on the focus cell would start an edit, and one on a selected cell a drag.
        m_grid.ChangeFocusCell(4, 3);
        m_grid.ClearSelection();
        const std::string ready = TempPath("xdnd-ready");
        unlink(ready.c_str());
        const std::string out = TempPath("xdnd-received.txt");
        pid_t peerPid = StartPeer(
            [&](X11DndPeer& peer) {
                if (!peer.ShowDropWindow(dropRect)) return std::string("no window");
                std::ofstream(ready) << "ready";
                const X11DndPeer::Received got = peer.ReceiveDrop(15000);
                std::ostringstream line;
                line << "entered=" << got.entered << " types=";
                for (const std::string& t : got.types) line << t << ",";
                line << " action=" << got.action << " left=" << got.left << " dropped=" << got.dropped
                     << " type=" << got.type
                     << " finished=" << got.finishedSent << "\n"
                     << got.text;
                return line.str();
            },
            out);
        ASSERT_TRUE(PumpUntil([&] { return !ReadFile(ready).empty(); }));

        // Select the two rows, press on the selection again and carry it over.
        pid_t tool = SpawnTool("xdotool mousemove " + XY(Cell(1, 1)) + " mousedown 1 mousemove " + XY(Cell(2, 2)) +
                               " mouseup 1");
        ASSERT_TRUE(PumpUntilFinished(tool));
        ASSERT_TRUE(PumpUntil([&] { return m_grid.SelectedCells().size() == 4; }));
        Settle(600);   // not a double click
        tool = SpawnTool("xdotool mousemove " + XY(Cell(1, 1)) + " mousedown 1 sleep 0.2 mousemove " + XY(Cell(2, 2)) +
                         c.ctrlDown + " sleep 0.2 mousemove 650 200 sleep 0.2 mousemove 700 220 sleep 0.3" + c.overPeer +
                         " mouseup 1" + c.ctrlUp);
        ASSERT_TRUE(PumpUntilFinished(tool));
        ASSERT_TRUE(PumpUntilFinished(peerPid, 15000));
        const std::string received = ReadFile(out);
        const std::string head = received.substr(0, received.find('\n'));
        EXPECT_EQ(head, std::string("entered=1 types=text/plain;charset=utf-8,UTF8_STRING,text/plain, action=") +
                            c.action + (c.dropped ? " left=0 dropped=1 type=text/plain;charset=utf-8 finished=1"
                                                  : " left=1 dropped=0 type= finished=0"));
        EXPECT_EQ(received.substr(received.find('\n') + 1), c.dropped ? "a b\t \nGrüße\td" : "")
            << "without CF_TEXT's zero";
        Settle(300);
        EXPECT_EQ(Text(1, 1), c.cleared ? "" : "a b");
        EXPECT_EQ(Text(2, 1), c.cleared ? "" : "Grüße");
        EXPECT_EQ(Text(2, 2), c.cleared ? "" : "d");
        EXPECT_EQ(m_grid.mouseMode, ModeIdle);
        Settle(600);   // the next case's first click is not a double click
    }
}

}  // namespace
