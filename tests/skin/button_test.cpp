// The skin button: its faces by state, hover with the capture, press and
// release with one click notification, the space bar, its caption.
#include "platform/controls/ctrlconst.h"
#include "skin/skin_button.h"
#include "tests/skin/skin_fixture.h"

namespace {

// The face in a column left of the caption, as the screen shows it.
bool ShowsFace(SkinTest& t, const CSkinButton& b, UINT id) {
    CRect r = SkinTest::ScreenRect(b);
    Surface expect = SkinTest::Stretched(id, r.Width(), r.Height());
    for (int y = 0; y < r.Height(); ++y)
        for (int x : {0, 1, 3}) {
            if (t.screen.Pixel(r.left + x, r.top + y) != expect.GetPixel(x, y)) return false;
        }
    return true;
}

// The whole unstretched face of a caption box.
bool ShowsWholeBitmap(SkinTest& t, const CSkinButton& b, UINT id) {
    CRect r = SkinTest::ScreenRect(b);
    Surface expect = SkinTest::Stretched(id, r.Width(), r.Height());
    for (int y = 0; y < r.Height(); ++y)
        for (int x = 0; x < r.Width(); ++x)
            if (t.screen.Pixel(r.left + x, r.top + y) != expect.GetPixel(x, y)) return false;
    return true;
}

}  // namespace

TEST_F(SkinTest, HoverTakesTheCaptureAndLightsTheFaceUntilThePointerLeaves) {
    RecordingSkinDialog& d = ShowDialog();
    CSkinButton& b = d.m_buttons[1];
    EXPECT_TRUE(ShowsFace(*this, b, IDB_SKIN_BUTTON));
    screen.Move(Center(b));
    EXPECT_EQ(b.GetSkinState(), CSkinButton::StateHover);
    EXPECT_EQ(GetCapture(), b.GetSafeHwnd());
    EXPECT_TRUE(ShowsFace(*this, b, IDB_SKIN_BUTTON_HOVER));
    screen.Move(Center(b) + CPoint(3, 2));   // still inside: nothing changes
    EXPECT_EQ(b.GetSkinState(), CSkinButton::StateHover);
    screen.Move(ScreenPoint(d, CPoint(200, 150)));
    EXPECT_EQ(b.GetSkinState(), CSkinButton::StateNormal);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_TRUE(ShowsFace(*this, b, IDB_SKIN_BUTTON));
    EXPECT_TRUE(d.commands.empty());
}

TEST_F(SkinTest, PressShowsThePressedFaceAndOnlyAReleaseInsideClicks) {
    RecordingSkinDialog& d = ShowDialog();
    CSkinButton& b = d.m_buttons[0];
    struct Case {
        CPoint releaseOffset;
        int clicks;
    } cases[] = {{{2, 1}, 1}, {{0, 60}, 0}, {{-200, 0}, 0}};
    for (const Case& c : cases) {
        d.commands.clear();
        screen.Advance(1000);   // no double clicks
        screen.Move(Center(b));
        screen.Press();
        EXPECT_EQ(b.GetSkinState(), CSkinButton::StatePressed);
        EXPECT_TRUE(ShowsFace(*this, b, IDB_SKIN_BUTTON_PRESSED));
        EXPECT_EQ(GetCapture(), b.GetSafeHwnd());
        screen.Move(Center(b) + c.releaseOffset);
        screen.Release();
        EXPECT_EQ(d.Count(SkinDemoDialog::kNew), c.clicks) << c.releaseOffset.x << "," << c.releaseOffset.y;
        EXPECT_EQ(b.GetSkinState(), CSkinButton::StateNormal);
        EXPECT_NE(GetCapture(), b.GetSafeHwnd());
        EXPECT_TRUE(ShowsFace(*this, b, IDB_SKIN_BUTTON));
        screen.Move(ScreenPoint(d, CPoint(200, 150)));
    }
    // The next move over it after a release lights it again.
    screen.Move(Center(b));
    EXPECT_EQ(b.GetSkinState(), CSkinButton::StateHover);
}

// A release that no press on the button began (the press landed before the
// pointer came over it) leaves no capture behind, so the next click
// elsewhere is not swallowed by the button.
TEST_F(SkinTest, AReleaseWithoutAPressLeavesNoCaptureBehind) {
    RecordingSkinDialog& d = ShowDialog();
    CSkinButton& hovered = d.m_buttons[1];
    CSkinButton& other = d.m_buttons[0];
    screen.Move(Center(hovered));
    ASSERT_EQ(GetCapture(), hovered.GetSafeHwnd());
    screen.Release();
    EXPECT_EQ(hovered.GetSkinState(), CSkinButton::StateNormal);
    EXPECT_EQ(GetCapture(), nullptr);
    screen.Advance(1000);
    screen.Click(Center(other).x, Center(other).y);
    EXPECT_EQ(d.Count(SkinDemoDialog::kNew), 1);
}

TEST_F(SkinTest, SpaceBarClicksAndLeavesTheFaceAlone) {
    RecordingSkinDialog& d = ShowDialog();
    CSkinButton& b = d.m_buttons[2];
    b.SetFocus();
    screen.KeyDown(VK_SPACE, u' ');
    EXPECT_TRUE(ShowsFace(*this, b, IDB_SKIN_BUTTON));
    screen.KeyUp(VK_SPACE);
    EXPECT_EQ(d.Count(SkinDemoDialog::kDelete), 1);
    EXPECT_EQ(b.GetSkinState(), CSkinButton::StateNormal);
    EXPECT_TRUE(ShowsFace(*this, b, IDB_SKIN_BUTTON));
}

TEST_F(SkinTest, CaptionBoxesShowTheirBitmapsUnstretchedInEachState) {
    RecordingSkinDialog& d = ShowDialog();
    EXPECT_TRUE(ShowsWholeBitmap(*this, d.m_closeBox, IDB_SKIN_CLOSE));
    EXPECT_TRUE(ShowsWholeBitmap(*this, d.m_helpBox, IDB_SKIN_HELP));
    screen.Move(Center(d.m_helpBox));
    EXPECT_TRUE(ShowsWholeBitmap(*this, d.m_helpBox, IDB_SKIN_HELP_HOVER));
    screen.Press();
    EXPECT_TRUE(ShowsWholeBitmap(*this, d.m_helpBox, IDB_SKIN_HELP_PRESSED));
    screen.Release();
    EXPECT_EQ(d.m_helpClicks, 1);
    screen.Move(Center(d.m_closeBox));   // straight from one box onto the next
    screen.Move(Center(d.m_closeBox) + CPoint(1, 0));
    EXPECT_EQ(d.m_helpBox.GetSkinState(), CSkinButton::StateNormal);
    EXPECT_EQ(d.m_closeBox.GetSkinState(), CSkinButton::StateHover);
    EXPECT_TRUE(ShowsWholeBitmap(*this, d.m_closeBox, IDB_SKIN_CLOSE_HOVER));
    EXPECT_TRUE(ShowsWholeBitmap(*this, d.m_helpBox, IDB_SKIN_HELP));
}

TEST_F(SkinTest, CaptionIsTheWindowTextWhenTheBitmapsWereSet) {
    RecordingSkinDialog& d = ShowDialog();
    CSkinButton& b = d.m_buttons[4];
    EXPECT_EQ(b.GetCaption(), CString(u"Show All"));
    b.SetWindowText(u"Later");
    EXPECT_EQ(b.GetCaption(), CString(u"Show All"));
    EXPECT_TRUE(SetTextButtonSkin(b));
    EXPECT_EQ(b.GetCaption(), CString(u"Later"));
    // Caption boxes draw no text and take none.
    EXPECT_TRUE(d.m_closeBox.GetCaption().empty());
}

TEST_F(SkinTest, FacesThatDoNotLoadFailAndDrawNothing) {
    RecordingSkinDialog& d = ShowDialog();
    CSkinButton& b = d.m_buttons[5];
    EXPECT_FALSE(b.SetSkinBitmaps(0, 999, IDB_SKIN_BUTTON_PRESSED, 0, 0));
    EXPECT_FALSE(b.SetSkinBitmaps(0, IDB_SKIN_BUTTON, 998, IDB_SKIN_BUTTON_HOVER, 0));
    EXPECT_TRUE(b.SetSkinBitmaps(0, IDB_SKIN_BUTTON, 0, 0, 0));
    // No hover face: hovering paints nothing over the normal face.
    screen.Move(Center(b));
    EXPECT_EQ(b.GetSkinState(), CSkinButton::StateHover);
    EXPECT_TRUE(ShowsFace(*this, b, IDB_SKIN_BUTTON));
}

TEST_F(SkinTest, SkinStatesEnableOrDisableTheWindow) {
    RecordingSkinDialog& d = ShowDialog();
    CSkinButton& b = d.m_buttons[3];
    struct Case {
        int state, kept;
        bool enabled, highlighted;
    } cases[] = {{3, 3, false, false}, {1, 1, true, true}, {2, 2, true, true}, {7, 0, true, false}, {0, 0, true, false}};
    for (const Case& c : cases) {
        b.SetSkinState(c.state);
        EXPECT_EQ(b.GetSkinState(), c.kept) << c.state;
        EXPECT_EQ(b.IsWindowEnabled() != FALSE, c.enabled) << c.state;
        EXPECT_EQ((b.GetState() & BST_PUSHED) != 0, c.highlighted) << c.state;
    }
}
