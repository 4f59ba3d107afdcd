// Our windows as the display sees them: real X windows with titles,
// classes and the hints of their kind; closing from outside; the pixels an
// xwd screenshot shows; the move loop dragging a captionless window; a
// window destroyed behind our back.
#include <algorithm>
#include <cstring>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/controls/combobox.h"
#include "tests/x11/xvfb_session.h"

namespace {

// Reads an xwd file of a 24/32-bit TrueColor image into 0x00RRGGBB pixels.
bool ReadXwd(const std::string& bytes, int* width, int* height, std::vector<std::uint32_t>* pixels) {
    // Reads a big-endian 32-bit field at a byte offset. XWD header fields are stored this way.
    auto be32 = [&](std::size_t at) {
        auto b = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        return std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 | std::uint32_t(b[2]) << 8 | b[3];
    };
    // Every header field read below lies within the first 100 bytes.
    if (bytes.size() < 100) return false;
    std::uint32_t headerSize = be32(0), version = be32(4), w = be32(16), h = be32(20), byteOrder = be32(28),
                  bpp = be32(44), stride = be32(48), redMask = be32(56), ncolors = be32(76);
    // Only version 7 with 32 bits per pixel and red in bits 16..23 is accepted. Any other layout
    // makes the caller's ASSERT fail.
    if (version != 7 || bpp != 32 || redMask != 0xFF0000) return false;
    // Pixels follow the header and a colour map of 12 bytes per entry. For example, a 108-byte
    // header with 256 entries puts them at byte 108 + 3072 = 3180.
    std::size_t at = headerSize + std::size_t(ncolors) * 12;
    // The whole image, stride times height bytes, must be present before anything is written to
    // the outputs.
    if (bytes.size() < at + std::size_t(stride) * h) return false;
    *width = int(w);
    *height = int(h);
    pixels->resize(std::size_t(w) * h);
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x) {
            // Rows start at multiples of the stride, which can be wider than 4 * width.
            auto b = reinterpret_cast<const unsigned char*>(bytes.data() + at + y * stride + x * 4);
            // Byte order 0 means least significant byte first, so b[3] becomes the top byte.
            std::uint32_t p = byteOrder == 0 ? (std::uint32_t(b[3]) << 24 | std::uint32_t(b[2]) << 16 |
                                                std::uint32_t(b[1]) << 8 | b[0])
                                             : (std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 |
                                                std::uint32_t(b[2]) << 8 | b[3]);
            (*pixels)[std::size_t(y) * w + x] = p & 0xFFFFFF;
        }
    return true;
}

bool Has(const std::vector<std::string>& v, const std::string& s) { return std::find(v.begin(), v.end(), s) != v.end(); }

}  // namespace

using X11Windows = X11Test;

TEST_F(X11Windows, AWindowAppearsWithItsTitleClassAndNoFrame) {
    TestWnd w(RGB(200, 30, 40));
    // The em dash and umlaut check that the title reaches the display as UTF-8.
    CString title = U16("Diary — Überblick");
    ASSERT_TRUE(w.CreateTop(title, CRect(120, 80, 420, 280)));
    unsigned long xid = XId(w);
    ASSERT_NE(xid, 0u);
    ASSERT_TRUE(PumpUntil([&] { return m_peer->Viewable(xid); }));

    // A user's tool finds it by its name.
    std::string out = TempPath("search.txt");
    // xdotool search exits 0 only when a matching window is found. The next line then checks that
    // our id is among the ids it printed.
    ASSERT_EQ(RunTool("xdotool search --name 'Überblick' > " + out), 0);
    EXPECT_NE(ReadFile(out).find(std::to_string(xid)), std::string::npos);

    EXPECT_EQ(m_peer->BytesProperty(xid, "_NET_WM_NAME"), "Diary — Überblick");
    std::string cls = m_peer->BytesProperty(xid, "WM_CLASS");
    // WM_CLASS holds two NUL-terminated strings, instance then class. The explicit length 16 keeps
    // both NULs in the expected value.
    EXPECT_EQ(cls, std::string("velmora\0Velmora\0", 16));
    std::vector<long> motif = m_peer->Longs(xid, "_MOTIF_WM_HINTS");
    ASSERT_EQ(motif.size(), 5u);
    // Flag bit 2 says the decorations field (index 2) is valid, and its value 0 asks for no
    // decorations.
    EXPECT_TRUE(motif[0] & 2) << "decorations are given";
    EXPECT_EQ(motif[2], 0) << "and there are none";
    EXPECT_TRUE(Has(m_peer->AtomNames(xid, "WM_PROTOCOLS"), "WM_DELETE_WINDOW"));

    CRect onScreen;
    ASSERT_TRUE(m_peer->RootRect(xid, &onScreen));
    // With no frame added, the X window occupies exactly the requested rectangle on the root.
    EXPECT_EQ(onScreen, CRect(120, 80, 420, 280));

    // A new title reaches the display.
    w.SetWindowText(U16("Zweiter Titel"));
    // Sync sends the rename to the server before the property is read back.
    m_x11->Sync();
    EXPECT_EQ(m_peer->BytesProperty(xid, "_NET_WM_NAME"), "Zweiter Titel");
}

TEST_F(X11Windows, EachKindOfWindowGetsTheHintsOfItsKind) {
    TestWnd owner;
    // A WS_POPUP top-level that serves as owner for the cases marked owned.
    ASSERT_TRUE(owner.CreateTop(u"owner", CRect(10, 10, 200, 200), WS_POPUP));
    struct Case {
        const char16_t* title;
        DWORD style, exStyle;
        bool owned;
        bool overrideRedirect, skipTaskbar, above;
        const char* type;
    } const cases[] = {
        {u"main", WS_POPUP, 0, false, false, false, false, "_NET_WM_WINDOW_TYPE_NORMAL"},
        {u"tip", WS_POPUP, WS_EX_TOOLWINDOW | WS_EX_TOPMOST, true, true, true, true, "_NET_WM_WINDOW_TYPE_TOOLTIP"},
        {u"palette", WS_POPUP, WS_EX_TOOLWINDOW, true, true, true, false, "_NET_WM_WINDOW_TYPE_POPUP_MENU"},
        {u"drop-down list", WS_POPUP, WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, true, true, true, true,
         "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU"},
        {u"owned dialog", WS_POPUP, 0, true, false, true, false, "_NET_WM_WINDOW_TYPE_DIALOG"},
        {u"dialog with its own taskbar entry", WS_POPUP, WS_EX_APPWINDOW, true, false, false, false,
         "_NET_WM_WINDOW_TYPE_NORMAL"},
    };
    // Each window stays alive until the end of the test. Holding them through unique_ptr keeps
    // their addresses fixed as the vector grows.
    std::vector<std::unique_ptr<TestWnd>> made;
    for (const Case& c : cases) {
        made.push_back(std::make_unique<TestWnd>());
        ASSERT_TRUE(made.back()->CreateTop(c.title, CRect(300, 300, 360, 340), c.style, c.exStyle,
                                           c.owned ? &owner : nullptr));
        unsigned long xid = XId(*made.back());
        ASSERT_NE(xid, 0u) << ToUtf8(c.title);
        auto state = m_peer->AtomNames(xid, "_NET_WM_STATE");
        EXPECT_EQ(m_peer->OverrideRedirect(xid), c.overrideRedirect) << ToUtf8(c.title);
        EXPECT_EQ(Has(state, "_NET_WM_STATE_SKIP_TASKBAR"), c.skipTaskbar) << ToUtf8(c.title);
        EXPECT_EQ(Has(state, "_NET_WM_STATE_ABOVE"), c.above) << ToUtf8(c.title);
        // Exactly one window-type atom is expected, not merely one among several.
        EXPECT_EQ(m_peer->AtomNames(xid, "_NET_WM_WINDOW_TYPE"), std::vector<std::string>{c.type}) << ToUtf8(c.title);
        // Managed windows advertise WM_DELETE_WINDOW, and override-redirect ones do not.
        EXPECT_EQ(Has(m_peer->AtomNames(xid, "WM_PROTOCOLS"), "WM_DELETE_WINDOW"), !c.overrideRedirect)
            << ToUtf8(c.title) << ": only managed windows can be asked to close";
    }
}

// What a window manager and a user's tools read, through xprop: a window
// without a sizing frame has its size as smallest and largest (no resize,
// no maximise), one with a frame has no such bounds; the host is named.
TEST_F(X11Windows, SizeHintsAndTheClientMachineReadBackWithXprop) {
    TestWnd fixed, sizable;
    // 420 - 100 by 340 - 100 gives a 320 x 240 window with no sizing frame. The sizable one below
    // is 200 x 200 with WS_THICKFRAME.
    ASSERT_TRUE(fixed.CreateTop(u"fixed dialog", CRect(100, 100, 420, 340), WS_POPUP | WS_CAPTION | WS_SYSMENU));
    ASSERT_TRUE(sizable.CreateTop(u"sizable window", CRect(500, 100, 700, 300), WS_POPUP | WS_THICKFRAME));
    // Sync makes the hints reach the server before xprop, a separate client, reads them.
    m_x11->Sync();
    // Runs xprop on the window's X id into a temp file and returns the text it printed.
    auto xprop = [&](CWnd& w, const char* what) {
        std::string out = TempPath("xprop.txt");
        EXPECT_EQ(RunTool("xprop -id " + std::to_string(XId(w)) + " " + what + " > " + out), 0);
        return ReadFile(out);
    };
    std::string hints = xprop(fixed, "WM_NORMAL_HINTS");
    EXPECT_NE(hints.find("program specified minimum size: 320 by 240"), std::string::npos) << hints;
    EXPECT_NE(hints.find("program specified maximum size: 320 by 240"), std::string::npos) << hints;
    hints = xprop(sizable, "WM_NORMAL_HINTS");
    EXPECT_EQ(hints.find("minimum size"), std::string::npos) << hints;
    EXPECT_EQ(hints.find("maximum size"), std::string::npos) << hints;

    // A size the program sets moves both bounds along.
    fixed.MoveWindow(100, 100, 300, 200);
    m_x11->Sync();
    hints = xprop(fixed, "WM_NORMAL_HINTS");
    EXPECT_NE(hints.find("program specified maximum size: 300 by 200"), std::string::npos) << hints;

    char host[256] = {};
    // The buffer is passed one byte short so the zeroed last byte always terminates the name, even
    // if gethostname truncates without a NUL.
    ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
    // The whole xprop line is compared, including its closing newline.
    EXPECT_EQ(xprop(fixed, "WM_CLIENT_MACHINE"), "WM_CLIENT_MACHINE(STRING) = \"" + std::string(host) + "\"\n");
}

TEST_F(X11Windows, DeleteWindowFromTheDisplayBecomesWmClose) {
    TestWnd w;
    ASSERT_TRUE(w.CreateTop(u"closing", CRect(50, 50, 150, 150)));
    // The peer sends the WM_DELETE_WINDOW client message a window manager would, and exactly one
    // WM_CLOSE must follow.
    m_peer->SendDeleteWindow(XId(w));
    EXPECT_TRUE(PumpUntil([&] { return w.closeRequests == 1; }));
}

TEST_F(X11Windows, AnXwdScreenshotShowsTheSurfacePixels) {
    // The same screenshot check runs twice: first on the fixture's backend, expected to use shared
    // memory, then on a second backend without it.
    for (const char* shm : {"shared memory", "plain requests"}) {
        SCOPED_TRACE(shm);
        if (std::strcmp(shm, "plain requests") == 0) {
            // A second backend on the same server, told not to share memory.
            setenv("VELMORA_X11_NO_SHM", "1", 1);
            // The first backend is shut down before the second is created. m_x11 then points at
            // the new one and the window system is started on it.
            ShutdownWindowSystem();
            std::string error;
            m_backend = CreateX11Backend(Display().c_str(), &error);
            unsetenv("VELMORA_X11_NO_SHM");
            ASSERT_TRUE(m_backend) << error;
            m_x11 = m_backend.get();
            ASSERT_TRUE(InitWindowSystem(m_x11));
            EXPECT_FALSE(m_x11->UsesSharedMemory());
        }
        if (std::strcmp(shm, "shared memory") == 0) {
            EXPECT_TRUE(m_x11->UsesSharedMemory());
        }
        TestWnd w;
        w.pattern = true;
        // Both the window and its surface are later compared by size with the screenshot, so any
        // mismatch fails before pixels are counted.
        ASSERT_TRUE(w.CreateTop(u"pattern", CRect(200, 150, 200 + 173, 150 + 91)));
        unsigned long xid = XId(w);
        ASSERT_TRUE(PumpUntil([&] { return m_peer->Viewable(xid); }));
        Settle();
        std::string shot = TempPath("pattern.xwd");
        ASSERT_EQ(RunTool("xwd -silent -id " + std::to_string(xid) + " > " + shot), 0);
        int width = 0, height = 0;
        std::vector<std::uint32_t> pixels;
        ASSERT_TRUE(ReadXwd(ReadFile(shot), &width, &height, &pixels));
        const Surface* surface = GetWindowSurface(w.m_hWnd);
        ASSERT_TRUE(surface);
        ASSERT_EQ(width, surface->width());
        ASSERT_EQ(height, surface->height());
        int differing = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if ((surface->pixel(x, y) & 0xFFFFFF) != pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)])
                    ++differing;
        EXPECT_EQ(differing, 0);
        // The pattern really is there (not a blank window on both sides).
        EXPECT_NE(surface->pixel(20, 20), surface->pixel(21, 20));
        // The window is destroyed before the next round replaces the backend it was created on.
        w.DestroyWindow();
    }
}

TEST_F(X11Windows, ABorderlessWindowMovesWhenItsSurfaceIsDragged) {
    TestWnd w(RGB(40, 90, 200));
    // dragByBody makes a press on the client area start the move loop, as a caption would.
    w.dragByBody = true;
    ASSERT_TRUE(w.CreateTop(u"skinned dialog", CRect(300, 200, 500, 350), WS_POPUP));
    unsigned long xid = XId(w);
    ASSERT_TRUE(PumpUntil([&] { return m_peer->Viewable(xid); }));
    Settle();
    // Press in the body, drag by (+150, +90) in steps, release.
    pid_t tool = SpawnTool(
        "xdotool mousemove 350 250 sleep 0.2 mousedown 1 sleep 0.2 mousemove 380 270 sleep 0.1 "
        "mousemove 440 310 sleep 0.1 mousemove 500 340 sleep 0.2 mouseup 1");
    // The drag runs from (350, 250) to (500, 340), a shift of (+150, +90). The window at (300,
    // 200, 500, 350) should end at (450, 290, 650, 440).
    ASSERT_TRUE(PumpUntilFinished(tool));
    Settle(200);
    CRect r;
    w.GetWindowRect(&r);
    EXPECT_EQ(r, CRect(450, 290, 650, 440));
    CRect onScreen;
    ASSERT_TRUE(m_peer->RootRect(xid, &onScreen));
    EXPECT_EQ(onScreen, r) << "the X window moved with it";
    EXPECT_EQ(GetCapture(), nullptr) << "the move loop ended with the release";
}

TEST_F(X11Windows, AWindowDestroyedBehindOurBackIsLoggedAndIgnored) {
    TestWnd victim, other(RGB(10, 200, 10));
    ASSERT_TRUE(victim.CreateTop(u"victim", CRect(100, 100, 200, 200)));
    ASSERT_TRUE(other.CreateTop(u"other", CRect(400, 100, 500, 200)));
    unsigned long xid = XId(victim);
    ASSERT_TRUE(PumpUntil([&] { return m_peer->Viewable(xid) && m_peer->Viewable(XId(other)); }));
    // The count before the loss. Only the errors caused by the requests below should raise it.
    int errorsBefore = m_x11->IgnoredDisplayErrors();
    m_peer->DestroyWindow(xid);
    // Everything the window system may still do with it.
    victim.Invalidate();
    victim.MoveWindow(120, 120, 90, 90);
    victim.SetWindowText(u"still here");
    Settle(200);
    // The lost window is reported once, as one WM_CLOSE.
    EXPECT_EQ(victim.closeRequests, 1) << "the loss is the ordinary close";
    victim.ShowWindow(SW_HIDE);
    victim.DestroyWindow();
    Settle(100);
    EXPECT_GT(m_x11->IgnoredDisplayErrors(), errorsBefore) << "the display's complaints were logged, not fatal";
    // The program goes on: the other window still presents and reads back.
    other.Invalidate();
    Settle(100);
    COLORREF c = CLR_INVALID;
    // (450, 150) lies inside the other window, which spans 400..500 by 100..200.
    ASSERT_TRUE(m_x11->ReadScreenPixel(CPoint(450, 150), &c));
    EXPECT_EQ(c, RGB(10, 200, 10));
}

// A main window that ends the program when it is destroyed, as the diary's does.
class MainWnd : public CWnd {
public:
    // WM_CLOSE is counted before the default handling, which goes on to destroy the window.
    // WM_DESTROY then posts the quit message.
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override {
        if (msg == WM_CLOSE) ++closes;
        if (msg == WM_DESTROY) PostQuitMessage(0);
        return CWnd::WindowProc(msg, w, l);
    }
    int closes = 0;
};

// xdotool windowclose destroys the X window as a window manager's kill or
// xkill would: the program closes the window the ordinary way, and a main
// window's close ends the program; a window that refuses stays on screen.
TEST_F(X11Windows, AWindowDestroyedByAnotherClientIsClosedTheOrdinaryWay) {
    TestWnd stubborn(RGB(30, 30, 200));
    ASSERT_TRUE(stubborn.CreateTop(u"stubborn", CRect(300, 100, 400, 200)));
    MainWnd main;
    ASSERT_TRUE(main.CreateEx(0, nullptr, u"main window", WS_POPUP | WS_VISIBLE, CRect(100, 100, 200, 200), nullptr, 0));
    unsigned long mainX = XId(main), stubbornX = XId(stubborn);
    ASSERT_TRUE(PumpUntil([&] { return m_peer->Viewable(mainX) && m_peer->Viewable(stubbornX); }));

    ASSERT_EQ(RunTool("xdotool windowclose " + std::to_string(stubbornX)), 0);
    // The stubborn window counts the close request and stays.
    ASSERT_TRUE(PumpUntil([&] { return stubborn.closeRequests == 1; }));
    unsigned long renewed = 0;
    // A window that stays after losing its X window gets a new one, so a different, viewable id is
    // expected.
    EXPECT_TRUE(PumpUntil([&] { return (renewed = XId(stubborn)) != 0 && m_peer->Viewable(renewed); }))
        << "it refused to close, so it is shown again";
    EXPECT_NE(renewed, stubbornX);

    ASSERT_EQ(RunTool("xdotool windowclose " + std::to_string(mainX)), 0);
    bool quit = false;
    // The loop here removes WM_QUIT itself to notice it, and dispatches every other message as a
    // normal loop would.
    EXPECT_TRUE(PumpUntil([&] {
        MSG m;
        while (::PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (m.message == WM_QUIT) quit = true;
            else ::DispatchMessage(&m);
        }
        return quit;
    }));
    EXPECT_EQ(main.closes, 1);
    // After destruction the CWnd no longer holds a handle.
    EXPECT_EQ(main.m_hWnd, nullptr) << "closed and destroyed: the program ends";
}

// Under a window manager that frames its windows, opening a drop-down list
// (a root-level window stacked above a framed one) logs no X error.
TEST_F(X11Windows, ADropDownOpensUnderAWindowManagerWithoutAnXError) {
    if (RunTool("command -v openbox > /dev/null") != 0) GTEST_SKIP() << "openbox is not installed";
    ASSERT_TRUE(StartWindowManager()) << "openbox took the screen";
    {
        TestWnd top;
        ASSERT_TRUE(top.CreateTop(u"framed", CRect(100, 100, 400, 300)));
        CComboBox combo;
        ASSERT_TRUE(combo.Create(WS_VISIBLE | CBS_DROPDOWNLIST, CRect(10, 10, 200, 200), &top, 1));
        for (const char16_t* item : {u"one", u"two", u"three"}) combo.AddString(item);
        ASSERT_TRUE(PumpUntil([&] { return m_peer->Viewable(XId(top)); }));
        // The pause gives openbox time to reparent the window into its frame before the drop-down
        // opens.
        Settle(300);   // framed by now
        int before = m_x11->IgnoredDisplayErrors();
        combo.ShowDropDown(TRUE);
        Settle(300);
        EXPECT_TRUE(combo.GetDroppedState());
        combo.ShowDropDown(FALSE);
        top.SetActiveWindow();
        Settle(200);
        // Any X error from opening or closing the list would have raised the ignored-error count
        // above its value from before.
        EXPECT_EQ(m_x11->IgnoredDisplayErrors(), before) << "no BadMatch or other error";
        top.DestroyWindow();
        Settle(100);
    }
}

TEST_F(X11Windows, UncoveredPixelsAreShownAgainAndResizesReachTheDisplay) {
    TestWnd w(RGB(20, 160, 90));
    ASSERT_TRUE(w.CreateTop(u"exposed", CRect(200, 200, 400, 300)));
    unsigned long xid = XId(w);
    ASSERT_TRUE(PumpUntil([&] { return m_peer->Viewable(xid); }));
    Settle();
    // A failed read yields CLR_INVALID, which never equals an expected colour, so the check fails
    // instead of passing by chance.
    auto shown = [&](CPoint p) {
        COLORREF c = CLR_INVALID;
        return m_x11->ReadScreenPixel(p, &c) ? c : CLR_INVALID;
    };
    // The magenta cover spans 250..350 by 220..280, and (300, 250) lies under it.
    m_peer->Cover(CRect(250, 220, 350, 280));
    EXPECT_EQ(shown(CPoint(300, 250)), RGB(255, 0, 255)) << "the other program's window is on top";
    m_peer->Uncover();
    EXPECT_TRUE(PumpUntil([&] { return shown(CPoint(300, 250)) == RGB(20, 160, 90); }, 3000))
        << "the exposed part is presented again";

    // Larger and moved, from our side: the X window follows and the new
    // area shows the new paint.
    w.MoveWindow(150, 180, 320, 240);
    Settle();
    CRect onScreen;
    ASSERT_TRUE(m_peer->RootRect(xid, &onScreen));
    EXPECT_EQ(onScreen, CRect(150, 180, 470, 420));
    // (460, 410) lies beyond the old 200 x 100 area, so that colour can come only from the new
    // paint.
    EXPECT_TRUE(PumpUntil([&] { return shown(CPoint(460, 410)) == RGB(20, 160, 90); }, 3000));
}

namespace {

// Keeps the moves and sizes the window system tells it about.
class GeometryWnd : public TestWnd {
public:
    using TestWnd::TestWnd;
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override {
        // GET_X_LPARAM and GET_Y_LPARAM read signed values, so origins left of or above the screen
        // stay negative.
        if (msg == WM_MOVE) movedTo.emplace_back(GET_X_LPARAM(l), GET_Y_LPARAM(l));
        if (msg == WM_SIZE) sizes.emplace_back(LOWORD(l), HIWORD(l));
        return TestWnd::WindowProc(msg, w, l);
    }
    std::vector<CPoint> movedTo;   // client origin on the screen
    std::vector<CSize> sizes;      // client size
};

}  // namespace

TEST_F(X11Windows, MovesAndResizesFromOutsideReachTheWindowSystem) {
    GeometryWnd w(RGB(200, 120, 30));
    ASSERT_TRUE(w.CreateTop(u"moved from outside", CRect(100, 100, 300, 250), WS_POPUP));
    unsigned long xid = XId(w);
    ASSERT_TRUE(PumpUntil([&] { return m_peer->Viewable(xid); }));
    Settle();
    // Messages from creation are dropped, so only the outside moves and sizes are recorded.
    w.movedTo.clear();
    w.sizes.clear();
    auto rect = [&] {
        CRect r;
        w.GetWindowRect(&r);
        return r;
    };

    // Another client moves it, then makes it larger.
    ASSERT_EQ(RunTool("xdotool windowmove " + std::to_string(xid) + " 260 180"), 0);
    // A move keeps the 200 x 150 size, so placing it at (260, 180) gives (260, 180, 460, 330).
    EXPECT_TRUE(PumpUntil([&] { return rect() == CRect(260, 180, 460, 330); }, 3000)) << "now " << rect().left;
    ASSERT_FALSE(w.movedTo.empty());
    // A WS_POPUP has no border, so the client origin equals the window origin.
    EXPECT_EQ(w.movedTo.back(), CPoint(260, 180)) << "WM_MOVE carries the new client origin";
    EXPECT_TRUE(w.sizes.empty()) << "a move is no resize";

    ASSERT_EQ(RunTool("xdotool windowsize " + std::to_string(xid) + " 320 240"), 0);
    // Growing to 320 x 240 keeps the origin, giving (260, 180, 580, 420).
    EXPECT_TRUE(PumpUntil([&] { return rect() == CRect(260, 180, 580, 420); }, 3000));
    ASSERT_FALSE(w.sizes.empty());
    EXPECT_EQ(w.sizes.back(), CSize(320, 240));
    CRect client;
    w.GetClientRect(&client);
    EXPECT_EQ(client.Size(), CSize(320, 240));
    // The new area is painted and shown.
    auto shown = [&](CPoint p) {
        COLORREF c = CLR_INVALID;
        return m_x11->ReadScreenPixel(p, &c) ? c : CLR_INVALID;
    };
    // (570, 410) lies beyond the old right edge 460 and bottom edge 330, so it tests newly painted
    // area.
    EXPECT_TRUE(PumpUntil([&] { return shown(CPoint(570, 410)) == RGB(200, 120, 30); }, 3000));

    // Our own moves in quick succession: their notifications come back
    // late and must not move the window back to an older place.
    for (int i = 1; i <= 5; ++i) w.MoveWindow(100 + 20 * i, 100 + 10 * i, 300, 200);
    Settle(300);
    EXPECT_EQ(rect(), CRect(200, 150, 500, 350));
    CRect onScreen;
    ASSERT_TRUE(m_peer->RootRect(xid, &onScreen));
    EXPECT_EQ(onScreen, CRect(200, 150, 500, 350)) << "the X window stays where we put it last";
}
