#include "skin/contrast_color.h"
#include "tests/skin/skin_fixture.h"

TEST(ContrastColor, InvertsEachChannelAndSwapsRedAndBlue) {
    struct Case {
        COLORREF in, out;
    };
    const Case cases[] = {
        {RGB(255, 0, 0), RGB(255, 255, 0)},   {RGB(255, 255, 255), RGB(0, 0, 0)},
        {RGB(200, 200, 200), RGB(55, 55, 55)}, {RGB(1, 2, 3), RGB(252, 253, 254)},
        {RGB(0, 0, 255), RGB(0, 255, 255)},
    };
    for (const Case& c : cases) EXPECT_EQ(ContrastColor(c.in), c.out) << std::hex << c.in;
    static_assert(ContrastColor(RGB(0, 0, 0)) == RGB(255, 255, 255));
}
