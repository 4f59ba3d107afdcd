// Another program's clipboard text is input we do not trust. Owners written
// for these tests announce 4 GiB, send pieces without end, trickle them,
// send one property over the limit, or send bytes that are not UTF-8. Each
// read ends at the limit or at the transfer timeout with the memory it
// took bounded, the user is told, nothing changes, and a normal copy
// afterwards pastes as ever. A requestor that never takes what it asked
// for costs no memory per request.
#include <chrono>
#include <fstream>

#include "grid/gridctrl.h"
#include "grid/grid_keys.h"
#include "platform/base/sanitizer.h"
#include "platform/controls/edit.h"
#include "tests/x11/xvfb_session.h"

namespace {

using Script = X11Peer::ClipboardOwnerScript;
constexpr std::size_t kMiB = std::size_t(1) << 20;

// The address checker keeps freed blocks in quarantine for a while, so the
// buffers a growing text left behind still count at the peak there: the
// bound doubles, and stays far below what an unbounded transfer takes
// (hundreds of megabytes within the timeout).
constexpr std::size_t kQuarantineFactor = kAddressSanitizer ? 2 : 1;

// A field of /proc/self/status in kB (VmRSS: now; VmHWM: the peak).
long StatusKb(const char* field) {
    std::ifstream in("/proc/self/status");
    const std::string key = std::string(field) + ":";
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key, 0) == 0) return std::stol(line.substr(key.size()));
    return -1;
}

// The peak becomes what is resident now.
void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

long long MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

Script Incr(std::string piece, unsigned long announced, long pieces, int delayMs = 0) {
    Script s;
    s.incr = true;
    s.text = std::move(piece);
    s.announced = announced;
    s.pieces = pieces;
    s.pieceDelayMs = delayMs;
    return s;
}

Script Whole(std::string text, const char* target = "UTF8_STRING", const char* selection = "CLIPBOARD") {
    Script s;
    s.text = std::move(text);
    s.target = target;
    s.selection = selection;
    return s;
}

class X11HostileClipboard : public X11Test {
protected:
    // xclip copies a line; it must read back exactly.
    void NormalCopyStillPastes() {
        ASSERT_TRUE(XclipHolds(m_peer.get(), "danach\n"));
        CString text;
        EXPECT_EQ(m_x11->ReadClipboardText(&text), ClipboardRead::Text);
        EXPECT_EQ(text, u"danach\r\n");
    }
};

TEST_F(X11HostileClipboard, EveryTransferEndsAtTheLimitOrTheTimeoutWithItsMemoryBounded) {
    const std::size_t limit = 8 * kMiB;
    const unsigned long underLimit = 32 * 262143;
    struct Case {
        const char* what;
        Script script;
        int transferMs;
        ClipboardRead want;
        std::size_t wantChars;   // of 'x', when the text arrives
        long long minMs, maxMs;
    } const cases[] = {
        // Refused on the announcement, before waiting for a single piece.
        {"INCR announcing 4 GiB", Incr(std::string(kMiB, 'x'), 0xFFFFFFFFul, -1), 5000, ClipboardRead::TooLarge, 0, 0,
         900},
        {"endless pieces after announcing 1000 bytes", Incr(std::string(kMiB, 'x'), 1000, -1), 5000,
         ClipboardRead::TooLarge, 0, 0, 6000},
        {"a piece every 100 ms without end", Incr(std::string(100, 'x'), 100, -1, 100), 1500,
         ClipboardRead::Unreadable, 0, 1400, 2500},
        {"one property a byte over the limit", Whole(std::string(limit + 1, 'x')), 5000, ClipboardRead::TooLarge, 0,
         0, 6000},
        {"one property exactly at the limit", Whole(std::string(limit, 'x')), 5000, ClipboardRead::Text, limit, 0,
         6000},
        {"INCR pieces just under the limit", Incr(std::string(262143, 'x'), underLimit, 32), 5000,
         ClipboardRead::Text, underLimit, 0, 6000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_x11->SetClipboardLimit(limit);
        m_x11->SetClipboardTransferTimeout(c.transferMs);
        ASSERT_TRUE(m_peer->StartClipboardOwner(c.script));
        ResetPeakMemory();
        const long before = StatusKb("VmRSS");
        const auto start = std::chrono::steady_clock::now();
        CString text = u"unchanged";
        EXPECT_EQ(m_x11->ReadClipboardText(&text), c.want);
        const long long ms = MsSince(start);
        const long grownKb = StatusKb("VmHWM") - before;
        EXPECT_GE(ms, c.minMs);
        EXPECT_LE(ms, c.maxMs) << "no hang beyond the transfer timeout";
        if (c.want == ClipboardRead::Text) {
            EXPECT_EQ(text.size(), c.wantChars);
            EXPECT_EQ(text.find_first_not_of(u'x'), CString::npos);
        } else {
            EXPECT_TRUE(text == u"unchanged") << text.size() << " characters came";
            // What a refused transfer may hold at its peak: the text so far
            // while its buffer grows, and one piece.
            EXPECT_LT(grownKb, long(kQuarantineFactor * (2 * limit + 16 * kMiB) / 1024))
                << "peak growth " << grownKb << " kB";
        }
        NormalCopyStillPastes();
        m_peer->StopClipboardOwner();
    }
}

TEST_F(X11HostileClipboard, BytesThatAreNotUtf8AreReadAsWindows1252) {
    struct Case {
        const char* what;
        Script script;
        const char* want;   // UTF-8
    } const cases[] = {
        {"UTF8_STRING", Whole("\x93x\x94"), "“x”"},
        {"text/plain;charset=utf-8", Whole("\x93x\x94", "text/plain;charset=utf-8"), "“x”"},
        {"valid UTF-8 stays as it is", Whole("caf\xC3\xA9"), "café"},
        {"STRING is Latin-1", Whole("caf\xE9", "STRING"), "café"},
        {"PRIMARY", Whole("\x93x\x94", "UTF8_STRING", "PRIMARY"), "“x”"},
        {"INCR pieces", Incr("\x93x\x94", 3, 2), "“x”“x”"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(m_peer->StartClipboardOwner(c.script));
        CString text;
        const ClipboardRead read =
            c.script.selection == "PRIMARY" ? m_x11->ReadPrimaryText(&text) : m_x11->ReadClipboardText(&text);
        EXPECT_EQ(read, ClipboardRead::Text);
        EXPECT_EQ(ToUtf8(text), c.want);
        m_peer->StopClipboardOwner();
    }
}

// The other way round: a program that asks for our large text again and
// again and never takes a piece costs no copy of it per request, and a
// normal reader still gets the whole text.
TEST_F(X11HostileClipboard, RequestsThatNeverTakeTheirPiecesCostNoCopyEach) {
    const std::string big(4 * kMiB, 'x');
    ASSERT_TRUE(m_x11->SetClipboardText(FromUtf8(big)));
    ResetPeakMemory();
    const long before = StatusKb("VmRSS");
    ASSERT_TRUE(m_peer->StartClipboardRequestor(50));
    ASSERT_TRUE(PumpUntil([&] { return m_peer->RequestsAnswered(); }, 10000));
    const long grownKb = StatusKb("VmHWM") - before;
    EXPECT_LT(grownKb, long(kQuarantineFactor * 16 * kMiB / 1024)) << "a copy per request would be 200 MiB";
    const std::string out = TempPath("hostile-requests-out.txt");
    const pid_t tool = SpawnTool("xclip -o -selection clipboard -t UTF8_STRING > " + out);
    int status = -1;
    ASSERT_TRUE(PumpUntilFinished(tool, 20000, &status));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadFile(out).size(), big.size());
    m_peer->StopClipboardRequestor();
}

// A grid and an edit box as the user meets them: Paste with a refused text
// shows one message and changes nothing; the Paste command is offered only
// when the clipboard's owner lists text.
class X11HostilePaste : public X11HostileClipboard {
protected:
    void SetUp() override {
        X11HostileClipboard::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        ASSERT_TRUE(m_top.CreateTop(u"hostile paste", CRect(100, 100, 400, 300)));
        ASSERT_TRUE(m_grid.Create(CRect(0, 0, 280, 120), &m_top, 200, WS_CHILD | WS_VISIBLE));
        m_grid.SetRows(3);
        m_grid.SetColumns(3);
        m_grid.SetFixedRows(1);
        m_grid.SetFixedColumns(1);
        m_grid.SetCellText(1, 1, u"kept");
        m_grid.ChangeFocusCell(1, 1);
        ASSERT_TRUE(m_edit.Create(WS_VISIBLE | ES_AUTOHSCROLL, CRect(10, 140, 290, 170), &m_top, 1));
        m_edit.SetWindowText(u"kept");
        ASSERT_TRUE(PumpUntil([&] { return m_peer->Viewable(XId(m_top)); }));
    }

    TestWnd m_top;
    CGridCtrl m_grid;
    CEdit m_edit;
};

TEST_F(X11HostilePaste, ARefusedTextIsToldOnceAndChangesNothing) {
    m_x11->SetClipboardLimit(kMiB);
    m_x11->SetClipboardTransferTimeout(1500);
    struct Case {
        const char* what;
        Script script;
        const char* message;
    } const cases[] = {
        {"4 GiB announced", Incr(std::string(1000, 'x'), 0xFFFFFFFFul, -1),
         "The text on the clipboard is too large to paste."},
        {"a trickle", Incr("x", 1, -1, 100), "The text on the clipboard could not be read."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(m_peer->StartClipboardOwner(c.script));
        {
            MessageBoxAnswerer boxes;
            m_grid.PasteAtFocus();
            EXPECT_EQ(boxes.texts, std::vector<std::string>{c.message}) << "the grid";
        }
        EXPECT_EQ(m_grid.GetCellText(1, 1), u"kept");
        EXPECT_FALSE(m_grid.GetCellState(1, 1) & StateModified);
        {
            MessageBoxAnswerer boxes;
            m_edit.SetFocus();
            m_edit.Paste();
            EXPECT_EQ(boxes.texts, std::vector<std::string>{c.message}) << "the edit box";
        }
        EXPECT_EQ(m_edit.GetWindowText(), u"kept");
        NormalCopyStillPastes();
        m_peer->StopClipboardOwner();
    }
    // And the program goes on: a normal copy pastes into the grid.
    ASSERT_TRUE(XclipHolds(m_peer.get(), "neu"));
    m_grid.PasteAtFocus();
    EXPECT_EQ(m_grid.GetCellText(1, 1), u"neu");
}

TEST_F(X11HostilePaste, PasteIsOfferedWhenTheOwnerListsText) {
    struct Case {
        const char* target;
        bool offered;
    } const cases[] = {{"UTF8_STRING", true}, {"STRING", true}, {"text/plain;charset=utf-8", true}, {"image/png", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        ASSERT_TRUE(m_peer->StartClipboardOwner(Whole("x", c.target)));
        EXPECT_EQ(bool(m_grid.OnUpdateEditCommand(ID_EDIT_PASTE)), c.offered);
        m_peer->StopClipboardOwner();
    }
    ASSERT_TRUE(PumpUntil([&] { return m_peer->ClipboardOwner() == 0; }));
    EXPECT_FALSE(m_grid.OnUpdateEditCommand(ID_EDIT_PASTE)) << "nobody owns the clipboard";
    m_grid.SetCellText(1, 2, u"ours");
    m_grid.SelectRange(1, 2, 1, 2, FALSE);
    m_grid.CopySelection();
    EXPECT_TRUE(m_grid.OnUpdateEditCommand(ID_EDIT_PASTE)) << "our own copy";
}

}  // namespace
