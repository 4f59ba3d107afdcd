// A skinned dialog on a real display: no window-manager frame but its own
// taskbar entry, moved by dragging its surface, and a picker whose
// eyedropper takes the colour of the bare root window and of another
// program's window.
#include <algorithm>

#include "tests/x11/xvfb_session.h"
#include "tools/gallery/skin_demo.h"

namespace {

bool Has(const std::vector<std::string>& v, const char* name) { return std::find(v.begin(), v.end(), name) != v.end(); }

std::string At(CPoint p) { return std::to_string(p.x) + " " + std::to_string(p.y); }

class X11Skin : public X11Test {
protected:
    void SetUp() override {
        X11Test::SetUp();
        PrepareSkinDemo();
    }
    // The demo dialog shown modeless, on screen and painted.
    unsigned long Show(SkinDemoDialog& d) {
        EXPECT_TRUE(d.Create(0, nullptr));
        d.ShowWindow(SW_SHOW);
        unsigned long xid = XId(d);
        EXPECT_TRUE(PumpUntil([&] { return xid && m_peer->Viewable(xid); }));
        Settle(200);
        return xid;
    }
};

}  // namespace

TEST_F(X11Skin, ASkinnedDialogHasNoFrameButATaskbarEntryAndMovesByItsSurface) {
    SkinDemoDialog d(CSize(520, 300));
    unsigned long xid = Show(d);
    ASSERT_NE(xid, 0u);
    std::vector<long> motif = m_peer->Longs(xid, "_MOTIF_WM_HINTS");
    ASSERT_EQ(motif.size(), 5u);
    EXPECT_TRUE(motif[0] & 2);
    EXPECT_EQ(motif[2], 0) << "no decorations";
    EXPECT_FALSE(m_peer->OverrideRedirect(xid)) << "managed, so it can have a taskbar entry";
    EXPECT_FALSE(Has(m_peer->AtomNames(xid, "_NET_WM_STATE"), "_NET_WM_STATE_SKIP_TASKBAR"));
    EXPECT_TRUE(Has(m_peer->AtomNames(xid, "_NET_WM_WINDOW_TYPE"), "_NET_WM_WINDOW_TYPE_NORMAL"));
    EXPECT_EQ(m_peer->BytesProperty(xid, "_NET_WM_NAME"), "Diary") << "the entry reads the window text";

    CRect before;
    ASSERT_TRUE(m_peer->RootRect(xid, &before));
    CRect wr;
    d.GetWindowRect(&wr);
    EXPECT_EQ(before, wr);
    // Press on the bare surface, drag by (+120, -70) in steps, release.
    const CPoint from = wr.TopLeft() + CPoint(260, 160);
    pid_t tool = SpawnTool("xdotool mousemove " + At(from) + " sleep 0.2 mousedown 1 sleep 0.2 mousemove " +
                           At(from + CPoint(40, -20)) + " sleep 0.1 mousemove " + At(from + CPoint(90, -50)) +
                           " sleep 0.1 mousemove " + At(from + CPoint(120, -70)) + " sleep 0.2 mouseup 1");
    ASSERT_TRUE(PumpUntilFinished(tool));
    Settle(200);
    d.GetWindowRect(&wr);
    EXPECT_EQ(wr, before.offset(120, -70));
    CRect after;
    ASSERT_TRUE(m_peer->RootRect(xid, &after));
    EXPECT_EQ(after, wr) << "the X window moved with it";
    EXPECT_EQ(GetCapture(), nullptr);
    d.DestroyWindow();
}

TEST_F(X11Skin, TheEyedropperTakesTheColourOfTheRootWindowAndOfOtherPrograms) {
    ASSERT_EQ(RunTool("xsetroot -solid '#2A7F3C'"), 0);
    m_peer->Cover(CRect(60, 500, 200, 640));   // another program's window, magenta
    SkinDemoDialog d(CSize(520, 300));
    ASSERT_NE(Show(d), 0u);
    CColorPicker& picker = d.m_pickers[2];
    struct Case {
        CPoint at;
        COLORREF want;
    } const cases[] = {{{30, 30}, RGB(0x2A, 0x7F, 0x3C)}, {{120, 560}, RGB(255, 0, 255)}};
    for (const Case& c : cases) {
        CRect pr;
        picker.GetWindowRect(&pr);
        pid_t open = SpawnTool("xdotool mousemove " + At(pr.CenterPoint()) + " sleep 0.2 click 1");
        ASSERT_TRUE(PumpUntilFinished(open));
        ASSERT_TRUE(PumpUntil([&] { return picker.IsPopupOpen(); }));
        unsigned long popup = 0;
        ASSERT_TRUE(PumpUntil([&] {
            popup = XId(*CWnd::FromHandle(picker.GetPopup()));
            return popup && m_peer->Viewable(popup);
        }));
        EXPECT_TRUE(m_peer->OverrideRedirect(popup)) << "the palette is not managed";
        Settle(200);
        // Far from our windows; the popup's pointer grab brings the moves and the click.
        pid_t pick = SpawnTool("xdotool mousemove " + At(c.at) + " sleep 0.2 mousemove " + At(c.at + CPoint(5, 3)) +
                               " sleep 0.2 click 1");
        ASSERT_TRUE(PumpUntilFinished(pick));
        EXPECT_TRUE(PumpUntil([&] { return !picker.IsPopupOpen(); }));
        EXPECT_EQ(picker.GetColor(), c.want) << c.at.x << "," << c.at.y;
        Settle(300);   // no double click on the next opening
    }
    m_peer->Uncover();
    d.DestroyWindow();
}
