#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/app/about_bounce.h"

using namespace trovel;

namespace {

constexpr int kIcon = 480;  // 32 pixels at 96 dpi

// The icon is wholly inside the area, or at the upper left corner when it cannot fit.
void ExpectInside(const AboutBounce& b, const char* what, int tick)
{
    const bool fitsAcross = b.iconWidth() <= b.innerWidth();
    const bool fitsDown = b.iconHeight() <= b.innerHeight();
    EXPECT_GE(b.left(), 0) << what << " tick " << tick;
    EXPECT_GE(b.top(), 0) << what << " tick " << tick;
    if (fitsAcross) EXPECT_LE(b.left() + b.iconWidth(), b.innerWidth()) << what << " tick " << tick;
    else EXPECT_EQ(b.left(), 0) << what << " tick " << tick;
    if (fitsDown) EXPECT_LE(b.top() + b.iconHeight(), b.innerHeight()) << what << " tick " << tick;
    else EXPECT_EQ(b.top(), 0) << what << " tick " << tick;
}

}  // namespace

TEST(AboutBounce, StaysInsideTheAreaOverManyTicks)
{
    struct Case {
        const char* what;
        int width, height, iconW, iconH, left, top;
    } cases[] = {
        {"the About box", 5550, 2190, kIcon, kIcon, 240, 240},
        {"odd sizes", 1001, 777, kIcon, kIcon, 13, 7},
        {"odd icon", 2003, 1999, 479, 481, 0, 0},
        {"one twip larger than the icon", kIcon + 1, kIcon + 1, kIcon, kIcon, 0, 0},
        {"the icon plus the gap", kIcon + 60, kIcon + 60, kIcon, kIcon, 0, 0},
        {"the icon plus one step", kIcon + 120, kIcon + 121, kIcon, kIcon, 0, 0},
        {"exactly the icon", kIcon, kIcon, kIcon, kIcon, 0, 0},
        {"narrower than the icon", 300, 2190, kIcon, kIcon, 0, 0},
        {"lower than the icon", 5550, 200, kIcon, kIcon, 0, 0},
        {"no area at all", 0, 0, kIcon, kIcon, 0, 0},
        {"negative area", -15, -30, kIcon, kIcon, 0, 0},
        {"started outside the area", 1500, 1500, kIcon, kIcon, 4000, -700},
    };
    for (const Case& c : cases) {
        AboutBounce b(c.width, c.height, c.iconW, c.iconH, c.left, c.top);
        ExpectInside(b, c.what, 0);
        for (int tick = 1; tick <= 2000 && !::testing::Test::HasFailure(); ++tick) {
            b.tick();
            ExpectInside(b, c.what, tick);
        }
    }
}

TEST(AboutBounce, StartsMovingDownAndRight)
{
    AboutBounce b(5550, 2190, kIcon, kIcon, 240, 240);
    EXPECT_TRUE(b.movingDown());
    EXPECT_TRUE(b.movingRight());
    b.tick();
    EXPECT_EQ(b.left(), 360);
    EXPECT_EQ(b.top(), 360);
    b.tick();
    EXPECT_EQ(b.left(), 480);
    EXPECT_EQ(b.top(), 480);
}

namespace {

// The path along one axis, tick by tick: the position after each tick, and '+' when the icon
// then moves on forward (down, right), '-' when backward.
struct Path {
    std::vector<int> pos;
    std::string dirs;
    bool operator==(const Path&) const = default;
};

void PrintTo(const Path& p, std::ostream* os)
{
    for (size_t i = 0; i < p.pos.size(); ++i) *os << p.pos[i] << p.dirs[i] << ' ';
}

Path Walk(int area, int start, int ticks, bool vertical)
{
    AboutBounce b(vertical ? 5550 : area, vertical ? area : 2190, kIcon, kIcon, vertical ? 0 : start,
                  vertical ? start : 0);
    Path p;
    for (int i = 0; i < ticks; ++i) {
        b.tick();
        p.pos.push_back(vertical ? b.top() : b.left());
        p.dirs += (vertical ? b.movingDown() : b.movingRight()) ? '+' : '-';
    }
    return p;
}

}  // namespace

TEST(AboutBounce, TurnsAtTheTurningPoints)
{
    struct Case {
        const char* what;
        int area, start;
        Path expected;
    } cases[] = {
        // The far edge plus the gap of 60 reached before the edge: it turns at 720 with its
        // bottom at 1200, 50 short of the edge. Going back it turns once the top reaches 0.
        {"turns before the edge",
         1250,
         0,
         {{120, 240, 360, 480, 600, 720, 600, 480, 360, 240, 120, 0, 120}, "+++++------++"}},
        // A whole step from 600 would put the bottom at 1200, past the edge at 1190: the step
        // stops at the edge (710), the icon turns there and, going back, stops at 0 instead of
        // -10.
        {"steps stop at the edges",
         1190,
         0,
         {{120, 240, 360, 480, 600, 710, 590, 470, 350, 230, 110, 0, 120}, "+++++------++"}},
        // Exactly on the line: bottom + gap equal to the area turns.
        {"bottom plus the gap equal to the area", 1140, 480, {{600, 480, 360}, "---"}},
        {"one twip short of the line: on to the edge", 1141, 480, {{600, 661, 541}, "+--"}},
    };
    for (const Case& c : cases) {
        for (const bool vertical : {true, false}) {
            EXPECT_EQ(Walk(c.area, c.start, static_cast<int>(c.expected.pos.size()), vertical), c.expected)
                << c.what << (vertical ? " (down and up)" : " (right and left)");
        }
    }
}
