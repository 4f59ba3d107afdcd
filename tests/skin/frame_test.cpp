// The painted frame: each piece at its rectangle, the title, what is left
// alone, and the dialog's move by its surface and its close box.
#include <functional>

#include "platform/gfx/gdiobj.h"
#include "resources/resources.h"
#include "skin/skin_frame.h"
#include "tests/skin/skin_fixture.h"

namespace {

// An unlikely colour, so any pixel still equal to it was not touched by the painting.
constexpr COLORREF kSentinel = RGB(1, 2, 3);

// PaintSkinFrame on a memory bitmap of W x H filled with the sentinel.
Surface PaintedFrame(int w, int h, const CString& title) {
    CBitmap bmp;
    bmp.CreateFromSurface(Surface(w, h, ToPixel(kSentinel)));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CGdiObject* old = dc.SelectObject(&bmp);
    PaintSkinFrame(&dc, w, h, title);
    // The previous object is selected back before the surface is taken, so the bitmap is no longer
    // in the context.
    dc.SelectObject(old);
    return *bmp.GetSurface();
}

// Compares rectangle ra of a with an area of the same size in b starting at bOrigin; the frame
// pieces pass {0, 0} because their expected bitmap is exactly the target's size.
bool SameArea(const Surface& a, CRect ra, const Surface& b, CPoint bOrigin) {
    for (int y = ra.top; y < ra.bottom; ++y)
        for (int x = ra.left; x < ra.right; ++x)
            if (a.pixel(x, y) != b.pixel(bOrigin.x + x - ra.left, bOrigin.y + y - ra.top)) return false;
    return true;
}

bool AllSentinel(const Surface& s, CRect r) {
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (s.pixel(x, y) != ToPixel(kSentinel)) return false;
    return true;
}

int WhitePixels(const Surface& s, CRect r) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) n += s.pixel(x, y) == 0xFFFFFF;
    return n;
}

}  // namespace

// For w = 300 the caption row is 21 pixels high: a 3-pixel left corner (385), then the bar (382)
// from x = 3 to 275; the bottom edge is 5 high with 5-wide corners, and the sides are 3 wide
// between y = 21 and h - 5.
TEST_F(SkinTest, FramePiecesFillTheirRectanglesAndLeaveTheCloseBoxCornerAlone) {
    const int w = 300, h = 200;
    Surface s = PaintedFrame(w, h, u"");
    struct Piece {
        UINT id;
        CRect target;
    };
    const Piece pieces[] = {
        {385, {0, 0, 3, 21}},          {382, {3, 0, w - 25, 21}},      {379, {0, h - 5, 5, h}},
        {380, {5, h - 5, w - 5, h}},   {381, {w - 5, h - 5, w, h}},    {383, {0, 21, 3, h - 5}},
        {384, {w - 3, 21, w, h - 5}},
    };
    for (const Piece& p : pieces) {
        Surface expect = Stretched(p.id, p.target.Width(), p.target.Height());
        EXPECT_TRUE(SameArea(s, p.target, expect, {0, 0})) << "bitmap " << p.id;
    }
    // The last 25 pixels of the caption row are where the close box sits, 375 to 400 for a
    // 400-wide dialog.
    EXPECT_TRUE(AllSentinel(s, CRect(w - 25, 0, w, 21))) << "the close box's place stays free";
    EXPECT_TRUE(AllSentinel(s, CRect(3, 21, w - 3, h - 5))) << "the surface inside the frame";
    // The bar itself: navy top line, then a gradient getting lighter downwards.
    EXPECT_EQ(s.GetPixel(100, 0), RGB(0x1E, 0x3E, 0x93));
    EXPECT_EQ(s.GetPixel(100, 2), RGB(0x15, 0x77, 0xD3));
    EXPECT_EQ(s.GetPixel(100, 20), RGB(0x68, 0xB6, 0xF7));
    // y = h - 5 is the first row of the bottom piece 380, not of the bar.
    EXPECT_EQ(s.GetPixel(100, h - 5), RGB(0xCC, 0xEB, 0xFF));
}

TEST_F(SkinTest, TitleIsWhiteBoldTextFromTenFiveOverTheBar) {
    const int w = 300, h = 100;
    Surface plain = PaintedFrame(w, h, u"");
    Surface titled = PaintedFrame(w, h, u"Modify Diary");
    // The untitled frame has no white in the caption row, so every white pixel in the titled one
    // belongs to the text.
    EXPECT_EQ(WhitePixels(plain, CRect(0, 0, w, 21)), 0);
    EXPECT_GT(WhitePixels(titled, CRect(10, 5, 120, 19)), 40);
    EXPECT_EQ(WhitePixels(titled, CRect(0, 0, 10, 21)), 0) << "nothing left of x = 10";
    EXPECT_EQ(WhitePixels(titled, CRect(0, 0, w, 5)), 0) << "nothing above y = 5";
    // Bold: the same title in the regular weight has fewer white pixels.
    CFont regular;
    // The same 13-pixel Verdana and position, only at FW_NORMAL, drawn over a bitmap built from
    // the untitled frame.
    regular.CreateFont(13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, VARIABLE_PITCH | FF_SWISS, u"Verdana");
    CBitmap bmp;
    bmp.CreateFromSurface(plain);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&bmp);
    dc.SelectObject(&regular);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(255, 255, 255));
    dc.TextOut(10, 5, u"Modify Diary");
    EXPECT_LT(WhitePixels(*bmp.GetSurface(), CRect(10, 5, 120, 19)), WhitePixels(titled, CRect(10, 5, 120, 19)));
}

TEST_F(SkinTest, MissingBitmapsLeaveTheirPiecesUnpaintedButTheTitleStays) {
    // With no loader, every piece is left out: everything below the caption row stays sentinel,
    // while the title is still drawn.
    SetBitmapResourceLoader(nullptr);
    Surface s = PaintedFrame(200, 80, u"Diary");
    // The loader is restored straight after painting, before any check.
    RegisterSkinResources();
    EXPECT_TRUE(AllSentinel(s, CRect(0, 21, 200, 80)));
    EXPECT_GT(WhitePixels(s, CRect(10, 5, 80, 19)), 10);
    DrawSkinBitmap(nullptr, 382, 0, 0, 10, 10);   // a null context draws nothing and does not fail
}

TEST_F(SkinTest, CaptionBoxesSitAtTheRightEndOfTheCaptionRow) {
    RecordingSkinDialog& d = ShowDialog(CSize(400, 200));
    CRect c = ScreenRect(d.m_closeBox), hb = ScreenRect(d.m_helpBox);
    d.ScreenToClient(&c);
    d.ScreenToClient(&hb);
    EXPECT_EQ(c, CRect(375, 0, 400, 21));
    // The help box takes the 17 pixels left of the close box in the same row.
    EXPECT_EQ(hb, CRect(358, 0, 375, 21));
}

TEST_F(SkinTest, PressOnSurfaceOrLabelAndDragMovesTheDialogWithoutAClick) {
    RecordingSkinDialog& d = ShowDialog();
    CWnd* label = d.GetDlgItem(SkinDemoDialog::kLabel);
    ASSERT_NE(label, nullptr);
    // Taken before any press, to show afterwards that no drag moved the focus.
    const HWND focus = GetFocus();
    // Bare surface, the label, the caption bar; each found where the dialog is now.
    const std::function<CPoint()> starts[] = {[&] { return ScreenPoint(d, CPoint(200, 150)); },
                                              [&] { return Center(*label); },
                                              [&] { return ScreenPoint(d, CPoint(100, 10)); }};
    for (const auto& start : starts) {
        const CPoint from = start();
        CRect before = ScreenRect(d);
        screen.Drag(from, from + CPoint(37, -23));
        CRect after = ScreenRect(d);
        EXPECT_EQ(after.TopLeft(), before.TopLeft() + CPoint(37, -23)) << from.x << "," << from.y;
        EXPECT_EQ(after.Size(), before.Size());
        // The capture taken for the drag is released when the button goes up.
        EXPECT_EQ(GetCapture(), nullptr);
    }
    // Any recorded command is a failure, since a drag must not count as a click.
    for (auto& c : d.commands) ADD_FAILURE() << "command " << c.id << " code " << c.code;
    EXPECT_EQ(GetFocus(), focus) << "no control took the focus";
    // A press on a field stays with the field.
    CRect before = ScreenRect(d);
    screen.Drag(Center(d.m_edit), Center(d.m_edit) + CPoint(30, 30));
    // A drag that starts on the edit field leaves the dialog where it was and gives the field the
    // focus.
    EXPECT_EQ(ScreenRect(d), before);
    EXPECT_EQ(CWnd::GetFocus(), &d.m_edit);
}

TEST_F(SkinTest, TheCloseBoxEndsTheDialogWithCancel) {
    PrepareSkinDemo();
    RecordingSkinDialog d;
    // The click is handed to screen.Step rather than made here, since the close box has a place
    // only once DoModal has created the dialog.
    screen.Step([&] {
        CPoint p = Center(d.m_closeBox);
        screen.Click(p.x, p.y);
    });
    EXPECT_EQ(d.DoModal(), IDCANCEL);
    EXPECT_EQ(d.Count(IDC_SKIN_CLOSE), 1);
}
