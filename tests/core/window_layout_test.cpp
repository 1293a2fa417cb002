#include <gtest/gtest.h>

#include "core/app/window_layout.h"

using namespace trovel;

TEST(WindowLayout, AWindowIsMovedInsideAndCutOnlyWhereTheAreaIsSmaller)
{
    const Rect area{10, 20, 800, 600};
    struct Case {
        Rect window, expected;
    } cases[] = {
        {{100, 100, 448, 272}, {100, 100, 448, 272}},  // inside: stays
        {{700, 100, 448, 272}, {362, 100, 448, 272}},  // past the right edge
        {{700, 500, 448, 272}, {362, 348, 448, 272}},  // past the bottom-right corner
        {{-50, -5, 448, 272}, {10, 20, 448, 272}},     // above and left of the area
        {{300, 300, 900, 272}, {10, 300, 800, 272}},   // wider than the area
        {{300, 300, 900, 700}, {10, 20, 800, 600}},    // larger than the area
    };
    for (const Case& c : cases) {
        const Rect r = FitInside(c.window, area);
        EXPECT_EQ(r, c.expected) << c.window.left << "," << c.window.top << " " << c.window.width << "x"
                                 << c.window.height;
        EXPECT_GE(r.left, area.left);
        EXPECT_LE(r.right(), area.right());
        EXPECT_LE(r.bottom(), area.bottom());
    }
}

TEST(WindowLayout, CascadedWindowsKeepTheirSizeAndStepByATitleBar)
{
    const std::vector<Rect> six = CascadeRects({0, 0, 1000, 700}, 6, 448, 272, 24);
    ASSERT_EQ(six.size(), 6u);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(six[static_cast<std::size_t>(i)], (Rect{24 * i, 24 * i, 448, 272})) << i;

    // The fourth would pass the bottom (72 + 272 > 320): it starts again at the top-left.
    const std::vector<Rect> wrapped = CascadeRects({5, 7, 500, 320}, 5, 448, 272, 24);
    const int offsets[5] = {0, 24, 48, 0, 24};
    for (int i = 0; i < 5; ++i) {
        const Rect& r = wrapped[static_cast<std::size_t>(i)];
        EXPECT_EQ(r, (Rect{5 + offsets[i], 7 + offsets[i], 448, 272})) << i;
        EXPECT_LE(r.right(), 505);
        EXPECT_LE(r.bottom(), 327);
    }

    // A workspace smaller than the standard size: the windows take what fits.
    for (const Rect& r : CascadeRects({0, 0, 300, 200}, 3, 448, 272, 24)) EXPECT_EQ(r, (Rect{0, 0, 300, 200}));
    EXPECT_TRUE(CascadeRects({0, 0, 300, 200}, 0, 448, 272, 24).empty());
}
