// Creation, destruction, handles and the window tree.
#include <gtest/gtest.h>

#include "probe.h"
#include "platform/gfx/syscolors.h"
#include "platform/win/user.h"

namespace {

// Test fixture. The screen and journal members are built fresh for each test before SetUp runs.
// Each ProbeWnd gets a pointer to the journal, and the expectations query it for message names and
// counts.
class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override { RegisterProbeClasses(); }
    HeadlessScreen screen;
    Journal journal;
};

// Builds a tree: P is a top-level popup, A and B are children of P, and A1 is a child of A.
// Destroying P must tear down the whole tree.
TEST_F(Lifecycle, DestroyingAParentDestroysItsChildrenInPlatformOrder) {
    ProbeWnd p(&journal, "P"), a(&journal, "A"), b(&journal, "B"), a1(&journal, "A1");
    ASSERT_TRUE(p.CreateEx(0, u"Probe", u"parent", WS_POPUP | WS_VISIBLE, CRect(10, 10, 310, 210), nullptr, 0));
    ASSERT_TRUE(a.Create(u"Probe", u"", WS_VISIBLE, CRect(0, 0, 50, 50), &p, 1));
    ASSERT_TRUE(b.Create(u"Probe", u"", WS_VISIBLE, CRect(60, 0, 110, 50), &p, 2));
    ASSERT_TRUE(a1.Create(u"Probe", u"", WS_VISIBLE, CRect(5, 5, 20, 20), &a, 3));
    // Raw handles are copied now because DestroyWindow clears m_hWnd on every object (checked
    // below), and the loop later still needs the values.
    HWND handles[] = {p.m_hWnd, a.m_hWnd, b.m_hWnd, a1.m_hWnd};
    EXPECT_EQ(p.GetDlgItem(2), &b);
    // Id 3 belongs to A1, a grandchild, so it is not found from P.
    EXPECT_EQ(p.GetDlgItem(3), nullptr) << "GetDlgItem looks at direct children only";
    // The parent chain goes A1 to A to P and stops at the top-level window.
    EXPECT_EQ(a1.GetTopLevelParent(), &p);

    // A message posted before the destruction must not reach freed objects.
    p.PostMessage(WM_USER, 1, 2);
    a1.PostMessage(WM_USER, 3, 4);
    // Clears the journal so Names sees only what the destruction produces.
    journal.Clear();
    ASSERT_TRUE(p.DestroyWindow());
    // The expected order is depth first. A window gets DESTROY before its children and NCDESTROY
    // after all of them, and siblings come in creation order (A before B).
    EXPECT_EQ(journal.Names({WM_DESTROY, WM_NCDESTROY}),
              (std::vector<std::string>{"P:DESTROY", "A:DESTROY", "A1:DESTROY", "A1:NCDESTROY", "A:NCDESTROY",
                                        "B:DESTROY", "B:NCDESTROY", "P:NCDESTROY"}));
    for (HWND h : handles) {
        EXPECT_FALSE(IsWindow(h));
        // FromHandle yields null for a dead handle, so no object stays mapped to it.
        EXPECT_EQ(CWnd::FromHandle(h), nullptr);
    }
    EXPECT_EQ(p.m_hWnd, nullptr);
    EXPECT_EQ(a1.m_hWnd, nullptr);
    journal.Clear();
    // Runs the queue dry. The two WM_USER posts queued before the destruction must have been
    // dropped, not delivered.
    screen.RunUntilIdle();
    EXPECT_EQ(journal.Count("P", WM_USER) + journal.Count("A1", WM_USER), 0);
    EXPECT_FALSE(PostMessage(handles[0], WM_USER, 0, 0)) << "posting to a dead handle fails";
}

// Objects that own themselves: destroyed from inside their own handlers,
// with messages still queued for them. Run under the sanitizer build this
// catches any use after free.
class SelfDestroying : public CWnd {
public:
    // The constructor raises the shared counter and the destructor lowers it, so the test can see
    // when PostNcDestroy has really deleted the object.
    explicit SelfDestroying(int* alive) : m_alive(alive) { ++*m_alive; }
    ~SelfDestroying() override { --*m_alive; }
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override {
        switch (msg) {
        case WM_LBUTTONDOWN:
            PostMessage(WM_USER, 0, 0);   // still queued when the window goes
            // Per the test, the object is already deleted when DestroyWindow returns, so nothing
            // after it may use members.
            DestroyWindow();
            return 0;                     // `this` is gone: touch nothing
        case WM_USER:
            // Reachable only if the WM_USER posted in the click case outlives its window.
            ADD_FAILURE() << "a message reached a destroyed window";
            return 0;
        case WM_TIMER:
            // Both timers fire at the same moment. The first destroys the window, and the second
            // must never reach this object.
            DestroyWindow();
            return 0;
        default:
            return CWnd::WindowProc(msg, w, l);
        }
    }
    // The object owns itself. The tests create these with new and never delete them.
    void PostNcDestroy() override { delete this; }

private:
    // Not owned. It points at a counter in the test's frame, which must outlive the object.
    int* m_alive;
};

TEST_F(Lifecycle, WindowsThatDeleteThemselvesDuringTheirOwnMessages) {
    int alive = 0;
    auto* top = new SelfDestroying(&alive);
    ASSERT_TRUE(top->CreateEx(0, u"Probe", u"", WS_POPUP | WS_VISIBLE, CRect(100, 100, 200, 200), nullptr, 0));
    auto* child = new SelfDestroying(&alive);
    ASSERT_TRUE(child->Create(u"Probe", u"", WS_VISIBLE, CRect(0, 0, 40, 40), top, 7));
    HWND topHandle = top->m_hWnd, childHandle = child->m_hWnd;
    EXPECT_EQ(alive, 2);

    // The top window's client origin is (100, 100), so the child covers screen 100..140 and (110,
    // 110) lands on it.
    screen.Click(110, 110);   // on the child
    EXPECT_FALSE(IsWindow(childHandle));
    EXPECT_TRUE(IsWindow(topHandle));
    // Only the child deleted itself. The top-level object is still alive.
    EXPECT_EQ(alive, 1);

    // The top-level one goes from a timer message; a second timer that was
    // due at the same moment must be dropped with it.
    ::SetTimer(topHandle, 1, 10, nullptr);
    ::SetTimer(topHandle, 2, 10, nullptr);
    // Advancing 10 ms makes both 10 ms timers due together.
    screen.Advance(10);
    EXPECT_FALSE(IsWindow(topHandle));
    // Zero shows the top-level object deleted itself too.
    EXPECT_EQ(alive, 0);
}

// An object the window system makes for a class created by name is freed
// with its window, with no PostNcDestroy of its own.
int g_madeByName = 0;
// Has no PostNcDestroy override. The class factory creates it, and the test expects the window
// system to free it.
class MadeByName : public CWnd {
public:
    MadeByName() { ++g_madeByName; }
    ~MadeByName() override { --g_madeByName; }
    // The factory stored in WNDCLASS::pfnCreateObject. It returns a heap object, one per window
    // made from the class.
    static CWnd* Make() { return new MadeByName(); }
};

TEST_F(Lifecycle, ObjectsMadeByTheClassGoWithTheirWindows) {
    WNDCLASS wc{};
    wc.lpszClassName = u"MadeByName";
    wc.pfnCreateObject = &MadeByName::Make;
    ASSERT_TRUE(RegisterClass(&wc));
    // Created through the plain API with no C++ object supplied, so the class factory makes one
    // and the counter reaches 1.
    HWND h = CreateWindowEx(0, u"MadeByName", u"", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(IsWindow(h));
    EXPECT_EQ(g_madeByName, 1);
    ASSERT_TRUE(DestroyWindow(h));
    EXPECT_EQ(g_madeByName, 0);
}

TEST_F(Lifecycle, AnObjectGoingOutOfScopeTakesItsWindowAlong) {
    // Declared outside the block so the handle value outlives w.
    HWND h;
    {
        ProbeWnd w(&journal, "W");
        ASSERT_TRUE(w.CreateEx(0, u"Probe", u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 50, 50), nullptr, 0));
        h = w.m_hWnd;
    }
    // Leaving the block ran the ProbeWnd destructor, which must have destroyed the window.
    EXPECT_FALSE(IsWindow(h));
    ProbeWnd next(&journal, "N");
    ASSERT_TRUE(next.CreateEx(0, u"Probe", u"", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0));
    // A new window must not get the dead value, so a stale handle cannot reach it.
    EXPECT_NE(next.m_hWnd, h) << "handles are never reused";
}

TEST_F(Lifecycle, CreationFailures) {
    ProbeWnd refuses(&journal, "R");
    // Returning true marks the message as handled with res as its result. A result of -1 from
    // WM_CREATE refuses creation.
    refuses.handler = [](ProbeWnd&, UINT msg, WPARAM, LPARAM, LRESULT& res) {
        if (msg != WM_CREATE) return false;
        res = -1;
        return true;
    };
    EXPECT_FALSE(refuses.CreateEx(0, u"Probe", u"", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    EXPECT_EQ(refuses.m_hWnd, nullptr);
    // A failed creation still delivers exactly one WM_NCDESTROY.
    EXPECT_EQ(journal.Count("R", WM_NCDESTROY), 1) << "a refused window is cleaned up";

    ProbeWnd orphan(&journal, "O");
    // WS_CHILD with a null parent must fail.
    EXPECT_FALSE(orphan.CreateEx(0, u"Probe", u"", WS_CHILD, CRect(0, 0, 10, 10), nullptr, 0))
        << "a child needs a parent";
    // An unregistered class name must fail too.
    EXPECT_FALSE(orphan.CreateEx(0, u"NoSuchClass", u"", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    // None of the failed attempts leaves a top-level window behind.
    EXPECT_TRUE(TopLevelWindows().empty());
}

TEST_F(Lifecycle, GeometryTextAndStyles) {
    ProbeWnd top(&journal, "T"), child(&journal, "C");
    // The top window is 300 x 200 with a one-pixel border, so its client area starts at screen
    // (101, 51).
    ASSERT_TRUE(top.CreateEx(0, u"Probe", u"Title", WS_POPUP | WS_BORDER | WS_VISIBLE, CRect(100, 50, 400, 250), nullptr, 0));
    ASSERT_TRUE(child.CreateEx(WS_EX_CLIENTEDGE, u"Probe", u"", WS_CHILD | WS_VISIBLE, CRect(10, 20, 110, 70), &top, 5));

    CRect rc;
    top.GetClientRect(&rc);
    EXPECT_EQ(rc, CRect(0, 0, 298, 198)) << "a one-pixel border on each side";
    child.GetWindowRect(&rc);
    // The child's rectangle is relative to the parent's client area: 101 + 10 = 111 and 51 + 20 =
    // 71, with a size of 100 x 50.
    EXPECT_EQ(rc, CRect(111, 71, 211, 121));
    child.GetClientRect(&rc);
    // Width is 100 - 2 - 2 = 96 and height is 50 - 2 - 2 = 46.
    EXPECT_EQ(rc, CRect(0, 0, 96, 46)) << "the client edge takes two pixels a side";
    CPoint p(0, 0);
    child.ClientToScreen(&p);
    // The client origin is the window origin plus the two-pixel edge: (111 + 2, 71 + 2).
    EXPECT_EQ(p, CPoint(113, 73));
    child.ScreenToClient(&p);
    EXPECT_EQ(p, CPoint(0, 0));

    EXPECT_EQ(top.GetWindowText(), u"Title");
    top.SetWindowText(u"Renamed");
    EXPECT_EQ(top.GetWindowText(), u"Renamed");
    EXPECT_EQ(screen.backend().NativeWindowTitle(1), u"Renamed") << "the display shows the new title";

    journal.Clear();
    // The arguments are x, y, width and height, so the new size is 150 x 60.
    child.MoveWindow(20, 30, 150, 60);
    EXPECT_EQ(journal.Count("C", WM_MOVE), 1);
    EXPECT_EQ(journal.Count("C", WM_SIZE), 1);
    const Seen* size = nullptr;
    // Keeps the last WM_SIZE seen.
    for (const Seen& s : journal.Items())
        if (s.msg == WM_SIZE) size = &s;
    ASSERT_NE(size, nullptr);
    // The client width is 150 - 4 and the height is 60 - 4, because the edge takes two pixels on
    // each side.
    EXPECT_EQ(LOWORD(size->lParam), 146);
    EXPECT_EQ(HIWORD(size->lParam), 56);

    EXPECT_TRUE(child.GetStyle() & WS_VISIBLE);
    child.ModifyStyle(0, WS_TABSTOP);
    EXPECT_TRUE(child.GetStyle() & WS_TABSTOP);
    // Hiding clears the child's WS_VISIBLE style bit.
    child.ShowWindow(SW_HIDE);
    EXPECT_FALSE(child.IsWindowVisible());
    top.ShowWindow(SW_HIDE);
    child.ShowWindow(SW_SHOW);
    EXPECT_FALSE(child.IsWindowVisible()) << "a child of a hidden window is not visible";
    // The child's own style bit is set again. IsWindowVisible also requires every ancestor to be
    // visible, and the top window is hidden.
    EXPECT_TRUE(child.GetStyle() & WS_VISIBLE);
}

}  // namespace

namespace {

// A control that draws itself from its parent's WM_DRAWITEM and lets the
// parent have its clicks.
class SelfDrawn : public CWnd {
public:
    int drawn = 0;
    // Receives messages the parent hands back to the control. Returning TRUE with *result claims
    // the message. Adding 10 for selected and 1 otherwise shows both which state arrived and how
    // often.
    BOOL OnChildNotify(UINT msg, WPARAM, LPARAM l, LRESULT* result) override {
        if (msg != WM_DRAWITEM) return FALSE;
        auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(l);
        drawn += dis->itemState == ODS_SELECTED ? 10 : 1;
        *result = TRUE;
        return TRUE;
    }
};

class CommandParent : public CWnd {
public:
    // Recorded in arrival order.
    std::vector<std::pair<int, int>> commands;   // id, notification code
    // LOWORD of wParam is the control id and HIWORD is the notification code.
    BOOL OnCommand(WPARAM w, LPARAM) override {
        commands.emplace_back(LOWORD(w), HIWORD(w));
        return TRUE;
    }
};

TEST(Reflection, ControlsSeeTheirOwnParentMessagesFirst) {
    HeadlessScreen screen;
    CommandParent parent;
    SelfDrawn button;
    // A null class name uses the default class, so no probe classes need registering.
    ASSERT_TRUE(parent.CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0));
    ASSERT_TRUE(button.Create(nullptr, u"OK", WS_VISIBLE, CRect(10, 10, 60, 30), &parent, 1064));
    DRAWITEMSTRUCT dis;
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = 1064;
    dis.hwndItem = button.m_hWnd;
    dis.itemState = ODS_SELECTED;
    // TRUE as the result, with drawn at exactly 10, shows the parent passed the message to the
    // button named in hwndItem once, in the selected state.
    EXPECT_EQ(parent.SendMessage(WM_DRAWITEM, 1064, reinterpret_cast<LPARAM>(&dis)), TRUE);
    EXPECT_EQ(button.drawn, 10);
    // A sent WM_COMMAND is handled at once, so it is recorded before either posted message.
    parent.SendMessage(WM_COMMAND, MAKEWPARAM(1064, BN_CLICKED), reinterpret_cast<LPARAM>(button.m_hWnd));
    button.PostMessage(WM_NULL);   // posted notifications arrive in order
    ::PostMessage(parent.m_hWnd, WM_COMMAND, MAKEWPARAM(1065, 3), 0);
    screen.RunUntilIdle();
    // The sent command comes first, then the posted one once the queue has run.
    EXPECT_EQ(parent.commands, (std::vector<std::pair<int, int>>{{1064, BN_CLICKED}, {1065, 3}}));
    // No owner was given, so GetOwner falls back to the parent.
    EXPECT_EQ(button.GetOwner(), &parent) << "a child without an owner reports to its parent";
}

}  // namespace

namespace {

// Each case creates a popup, owned or not, with the given extended style, then checks the flags of
// the native window it produced.
TEST(TopLevel, StylesDecideTheDisplayFlagsAndTheStackingBand) {
    HeadlessScreen screen;
    RegisterProbeClasses();
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(WS_EX_APPWINDOW, u"Probe", u"Diary", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 300), nullptr, 0));
    // exStyle and owned are inputs. The last three fields are the expected native flags.
    struct Case {
        DWORD exStyle;
        bool owned;
        bool overrideRedirect, taskbar, topmost;
    } cases[] = {
        {WS_EX_TOOLWINDOW | WS_EX_TOPMOST, true, true, false, true},   // a title tip
        {WS_EX_TOPMOST, true, true, false, true},                       // a palette popup
        {WS_EX_APPWINDOW, true, false, true, false},                    // a skinned dialog
        {0, true, false, false, false},
        {0, false, false, true, false},
    };
    std::vector<std::unique_ptr<CWnd>> made;
    for (const Case& c : cases) {
        auto w = std::make_unique<CWnd>();
        ASSERT_TRUE(w->CreateEx(c.exStyle, u"Probe", u"", WS_POPUP, CRect(10, 10, 50, 50), c.owned ? &owner : nullptr, 0));
        // Takes the id equal to the current native-window count as the window this iteration made.
        NativeWindowId id = NativeWindowId(screen.backend().NativeWindowCount());
        NativeWindowFlags f = screen.backend().NativeWindowFlagsOf(id);
        EXPECT_EQ(f.overrideRedirect, c.overrideRedirect) << c.exStyle;
        EXPECT_EQ(f.taskbar, c.taskbar) << c.exStyle;
        EXPECT_EQ(f.topmost, c.topmost) << c.exStyle;
        // The owner passed as parent must come back from GetOwner.
        EXPECT_EQ(w->GetOwner() == &owner, c.owned);
        made.push_back(std::move(w));
    }
    // Activating an ordinary window keeps the topmost ones above it, and an
    // owner comes up with its owned windows in front of it.
    std::vector<HWND> order;
    // A lower index means nearer the front. A window missing from order gets the list's size.
    auto pos = [&](const CWnd& w) { return std::find(order.begin(), order.end(), w.m_hWnd) - order.begin(); };
    // made[4] is the unowned, ordinary window.
    made[4]->SetActiveWindow();
    order = TopLevelWindows();
    EXPECT_LT(pos(*made[0]), pos(*made[4]));
    EXPECT_LT(pos(*made[1]), pos(*made[4]));
    EXPECT_LT(pos(*made[4]), pos(owner));
    // Activating the owner brings its owned windows 0, 2 and 3 up with it, still in front of it,
    // and puts the owner ahead of made[4].
    owner.SetActiveWindow();
    order = TopLevelWindows();
    EXPECT_LT(pos(*made[0]), pos(owner));
    EXPECT_LT(pos(*made[2]), pos(owner));
    EXPECT_LT(pos(*made[3]), pos(owner));
    EXPECT_LT(pos(owner), pos(*made[4]));

    // Owned windows go with their owner.
    HWND tip = made[0]->m_hWnd, loose = made[4]->m_hWnd;
    // made[0] is owned and goes with its owner. made[4] is unowned and survives. The unique_ptrs
    // in made still hold their CWnd objects.
    owner.DestroyWindow();
    EXPECT_FALSE(IsWindow(tip));
    EXPECT_TRUE(IsWindow(loose));
}

}  // namespace

namespace {

TEST(DefaultHandling, CloseTextFontAndControlColours) {
    HeadlessScreen screen;
    CWnd w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, u"Diary", WS_POPUP | WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0));
    HWND h = w.m_hWnd;

    // Text: WM_GETTEXT truncates to the buffer and always terminates it.
    char16_t buf[4] = {u'x', u'x', u'x', u'x'};
    // The 4-character buffer takes 3 characters plus the terminator, and the call returns 3.
    EXPECT_EQ(w.SendMessage(WM_GETTEXT, 4, reinterpret_cast<LPARAM>(buf)), 3);
    EXPECT_EQ(CString(buf), u"Dia");
    // The length of "Diary" without a terminator.
    EXPECT_EQ(w.SendMessage(WM_GETTEXTLENGTH), 5);

    // Fonts: the default handling keeps what it is given.
    CFont font;
    LOGFONT lf = GetDesktopMessageFont();
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    // The default WM_SETFONT handling keeps the handle, so GetFont returns the same font.
    w.SetFont(&font);
    ASSERT_NE(w.GetFont(), nullptr);
    EXPECT_EQ(w.GetFont()->GetSafeHandle(), font.GetSafeHandle());

    // Control colours: a brush of the system colour for the kind of control.
    LRESULT brush = w.SendMessage(WM_CTLCOLOREDIT, 0, 0);
    ASSERT_NE(brush, 0);
    // For an edit control the brush has the COLOR_WINDOW colour.
    EXPECT_EQ(CBrush::FromHandle(reinterpret_cast<HBRUSH>(brush))->GetColor(), GetSysColor(COLOR_WINDOW));

    // The display asks the window to close: WM_CLOSE, and by default it goes.
    screen.backend().InjectCloseRequest(1);
    // The injected request is handled only when the queue runs.
    screen.RunUntilIdle();
    EXPECT_FALSE(IsWindow(h));
    // The native window goes along with the window.
    EXPECT_EQ(screen.backend().NativeWindowCount(), 0);
}

// Another client destroying a top-level window's native window is the user
// closing it: WM_CLOSE, the ordinary path. A window that refuses to close
// comes back on a new native window instead of running on unseen.
TEST(DefaultHandling, ANativeWindowDestroyedOutsideClosesTheWindow) {
    HeadlessScreen screen;
    CWnd plain;
    ASSERT_TRUE(plain.CreateEx(0, nullptr, u"Plain", WS_POPUP | WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0));
    HWND h = plain.m_hWnd;
    Journal journal;
    ProbeWnd stubborn(&journal, "stubborn");
    // Handles WM_CLOSE by returning 0 without destroying the window. Every other message falls
    // through to the default handling.
    stubborn.handler = [](ProbeWnd&, UINT msg, WPARAM, LPARAM, LRESULT& r) {
        r = 0;
        return msg == WM_CLOSE;   // asks, and the user keeps it open
    };
    ASSERT_TRUE(stubborn.CreateEx(0, nullptr, u"Stubborn", WS_POPUP | WS_VISIBLE, CRect(200, 0, 300, 100), nullptr, 0));
    // Runs the queue so both native windows exist before they are counted.
    screen.RunUntilIdle();
    ASSERT_EQ(screen.backend().NativeWindowCount(), 2);

    // Native window 1 is plain's, since plain was created first, as the check below shows.
    screen.backend().InjectNativeDestroyed(1);
    screen.RunUntilIdle();
    EXPECT_FALSE(IsWindow(h)) << "the default close destroys it";
    EXPECT_EQ(screen.backend().NativeWindowCount(), 1);

    // Stubborn refuses to close, so it must get a replacement native window (number 3, checked
    // below).
    screen.backend().InjectNativeDestroyed(2);
    screen.RunUntilIdle();
    EXPECT_EQ(journal.Count("stubborn", WM_CLOSE), 1);
    ASSERT_TRUE(IsWindow(stubborn.m_hWnd));
    EXPECT_EQ(screen.backend().NativeWindowCount(), 1) << "a new native window";
    // (250, 50) lies inside stubborn's rectangle, 200..300 by 0..100.
    EXPECT_EQ(screen.Pixel(250, 50), RGB(255, 255, 255)) << "shown and painted again";
    EXPECT_EQ(screen.backend().NativeWindowTitle(3), u"Stubborn");
    EXPECT_TRUE(screen.backend().NativeWindowShown(3));
}

}  // namespace
