// The palette's colours, texts and painting, and ContrastColor.
#include <set>

#include "platform/gfx/syscolors.h"
#include "skin/contrast_color.h"
#include "skin/palette_popup.h"
#include "tests/skin/skin_fixture.h"

TEST(ContrastColor, InvertsEachChannelAndSwapsRedAndBlue) {
    struct Case {
        COLORREF in, out;
    };
    // For red, inverting gives (0, 255, 255), and swapping red and blue gives (255, 255, 0),
    // yellow; (1, 2, 3) becomes (254, 253, 252), then (252, 253, 254).
    const Case cases[] = {
        {RGB(255, 0, 0), RGB(255, 255, 0)},   {RGB(255, 255, 255), RGB(0, 0, 0)},
        {RGB(200, 200, 200), RGB(55, 55, 55)}, {RGB(1, 2, 3), RGB(252, 253, 254)},
        {RGB(0, 0, 255), RGB(0, 255, 255)},
    };
    for (const Case& c : cases) EXPECT_EQ(ContrastColor(c.in), c.out) << std::hex << c.in;
    // Checked at compile time, so ContrastColor has to be usable in a constant expression.
    static_assert(ContrastColor(RGB(0, 0, 0)) == RGB(255, 255, 255));
}

// Cells are numbered 19 * row + column over 12 rows; column 0 is a grey ramp from white to black,
// and the other 18 columns hold 216 distinct colours whose channels are all multiples of 51, which
// is the whole 6x6x6 cube once.
TEST(PaletteColours, GreysThenTheWholeCubeOnce) {
    const int greys[] = {255, 232, 209, 186, 163, 140, 117, 94, 71, 48, 23, 0};
    for (int r = 0; r < 12; ++r) EXPECT_EQ(PaletteCellColor(19 * r), RGB(greys[r], greys[r], greys[r])) << r;
    std::set<COLORREF> cube;
    for (int r = 0; r < 12; ++r)
        for (int c = 1; c < 19; ++c) {
            COLORREF col = PaletteCellColor(19 * r + c);
            EXPECT_EQ(GetRValue(col) % 51 + GetGValue(col) % 51 + GetBValue(col) % 51, 0);
            cube.insert(col);
        }
    EXPECT_EQ(cube.size(), 216u);
    struct Case {
        int column, row;
        COLORREF colour;
    } cases[] = {{7, 0, RGB(51, 0, 0)}, {1, 0, RGB(0, 0, 0)}, {1, 6, RGB(153, 0, 0)}, {6, 5, RGB(0, 255, 255)},
                 {18, 11, RGB(255, 255, 255)}, {13, 1, RGB(102, 0, 51)}};
    for (const Case& c : cases) EXPECT_EQ(PaletteCellColor(19 * c.row + c.column), c.colour) << c.column << "," << c.row;
    // Indexes below 0 or from 19 * 12 = 228 upwards give CLR_INVALID.
    EXPECT_EQ(PaletteCellColor(-1), CLR_INVALID);
    EXPECT_EQ(PaletteCellColor(19 * 12), CLR_INVALID);
}

TEST(PaletteColours, HexTextIsHashThenRedGreenBlueInCapitals) {
    // Red is written first even though a COLORREF keeps red in its lowest byte.
    EXPECT_EQ(PaletteHexText(RGB(255, 0, 0)), CString(u"#FF0000"));
    EXPECT_EQ(PaletteHexText(RGB(1, 0xAB, 0x0C)), CString(u"#01AB0C"));
    EXPECT_EQ(PaletteHexText(RGB(0, 0, 0)), CString(u"#000000"));
}

TEST_F(SkinTest, PopupPaintsCellsLinesStripSwatchAndButton) {
    RecordingSkinDialog& d = ShowDialog();
    CColorPicker& p = d.m_pickers[0];
    p.SetColor(RGB(255, 0, 0));
    // Lets the colour change be handled before the popup opens.
    screen.RunUntilIdle();
    CPoint c = Center(p);
    screen.Click(c.x, c.y);
    ASSERT_TRUE(p.IsPopupOpen());
    CRect r;
    ::GetWindowRect(p.GetPopup(), &r);
    // Coordinates are counted from just inside the popup's one-pixel border.
    auto at = [&](int x, int y) { return screen.Pixel(r.left + 1 + x, r.top + 1 + y); };
    EXPECT_EQ(screen.Pixel(r.left, r.top), RGB(0, 0, 0)) << "border";
    // Cells repeat every 10 pixels with the grid line on the last pixel, so x = 9 and y = 19 fall
    // on lines.
    EXPECT_EQ(at(9, 5), RGB(0, 0, 0)) << "vertical grid line";
    EXPECT_EQ(at(5, 19), RGB(0, 0, 0)) << "horizontal grid line";
    EXPECT_EQ(at(185, 119), RGB(0, 0, 0)) << "the last line runs to the right edge";
    EXPECT_EQ(at(4, 4), RGB(255, 255, 255));
    // x = 74 is in column 7 and y = 4 in row 0, which the colour table gives as RGB(51, 0, 0); in
    // the same way (184, 114) is column 18, row 11, white.
    EXPECT_EQ(at(74, 4), RGB(51, 0, 0));
    EXPECT_EQ(at(184, 114), RGB(255, 255, 255));
    EXPECT_EQ(at(60, 135), RGB(192, 192, 192)) << "grey strip";
    EXPECT_EQ(at(4, 124), RGB(0, 0, 0)) << "swatch frame";
    EXPECT_EQ(at(20, 130), RGB(255, 0, 0)) << "swatch of the current colour";
    int dark = 0;
    for (int y = 127; y < 141; ++y)
        for (int x = 80; x < 140; ++x) dark += GetGValue(at(x, y)) < 96;
    EXPECT_GT(dark, 40) << "the hex text";
    EXPECT_EQ(at(171, 130), RGB(255, 0, 0)) << "the more-colours button's red square";
    EXPECT_EQ(at(170, 129), GetSysColor(COLOR_3DDKSHADOW)) << "its frame";
    EXPECT_EQ(at(176, 135), RGB(255, 255, 0)) << "the yellow square on top";
    EXPECT_EQ(at(167, 126), RGB(255, 255, 255)) << "its raised bevel";
    // The picker's face: the colour, the caption in its contrast colour.
    CRect pr;
    p.GetWindowRect(&pr);
    EXPECT_EQ(screen.Pixel(pr.left + 1, pr.top + 1), RGB(255, 0, 0));
    int yellow = 0;
    for (int y = pr.top; y < pr.bottom; ++y)
        for (int x = pr.left; x < pr.right; ++x) {
            COLORREF px = screen.Pixel(x, y);
            // A yellowish pixel on the red face can only be caption text in the contrast colour of
            // red, which is yellow.
            yellow += GetRValue(px) > 200 && GetGValue(px) > 200 && GetBValue(px) < 100;
        }
    EXPECT_GT(yellow, 5);
}
