#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <climits>
#include <functional>
#include <set>

#include "gui/toolbar_art.h"

using namespace trovel::gui;

namespace {

constexpr int kButtons = 39;

QImage Pixels(const QPixmap& pm) { return pm.toImage().convertToFormat(QImage::Format_ARGB32); }

int OpaqueCount(const QImage& img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += qAlpha(img.pixel(x, y)) > 0;
    return n;
}

bool IsPaletteColour(QRgb p)
{
    static const std::set<QRgb> palette = {
        0xff000000, 0xffffffff, 0xffc0c0c0, 0xff808080, 0xff800000, 0xffff0000, 0xff008000, 0xff00ff00,
        0xff808000, 0xffffff00, 0xff000080, 0xff0000ff, 0xff800080, 0xffff00ff, 0xff008080, 0xff00ffff,
    };
    return palette.count(p) > 0;
}

}  // namespace

// Every picture has its logical size at any scale: round(size * scale) device pixels and the
// scale as device pixel ratio.
TEST(ToolbarArt, SizesAtScaleOneAndTwo)
{
    struct Case {
        const char* what;
        std::function<QPixmap(qreal)> draw;
        int w, h;
    };
    const Case cases[] = {
        {"icon 0", [](qreal s) { return ButtonIcon(0, s); }, 20, 20},
        {"icon 38", [](qreal s) { return ButtonIcon(38, s); }, 20, 20},
        {"grey icon 17", [](qreal s) { return ButtonIconGrey(17, s); }, 20, 20},
        {"raised frame", [](qreal s) { return RaisedFrame(s); }, 25, 25},
        {"sunken frame", [](qreal s) { return SunkenFrame(s); }, 25, 25},
        {"logo", [](qreal s) { return LogoBitmap(s); }, 303, 153},
    };
    for (const Case& c : cases)
        for (qreal scale : {1.0, 2.0, 1.5}) {
            const QPixmap pm = c.draw(scale);
            EXPECT_EQ(pm.width(), qRound(c.w * scale)) << c.what << " at " << scale;
            EXPECT_EQ(pm.height(), qRound(c.h * scale)) << c.what << " at " << scale;
            EXPECT_DOUBLE_EQ(pm.devicePixelRatio(), scale) << c.what;
        }
    for (int size : {16, 32, 48, 64}) {
        const QPixmap pm = ProgramIcon(size);
        EXPECT_EQ(pm.size(), QSize(size, size));
        EXPECT_GT(OpaqueCount(Pixels(pm)), size * size / 4) << size;
    }
    EXPECT_TRUE(ProgramIcon(0).isNull());
}

// The icons are pixel art in the 16 colours: each one is drawn, fully opaque where it is drawn
// (no half-transparent smoothing), and no two buttons share a picture.
TEST(ToolbarArt, IconsAreDrawnDistinctAndInTheSixteenColours)
{
    std::vector<QImage> icons;
    for (int n = 0; n < kButtons; ++n) {
        const QImage img = Pixels(ButtonIcon(n));
        EXPECT_GT(OpaqueCount(img), 40) << "icon " << n << " is (nearly) empty";
        int stray = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QRgb p = img.pixel(x, y);
                if (qAlpha(p) > 0 && !IsPaletteColour(p)) ++stray;
            }
        EXPECT_EQ(stray, 0) << "icon " << n << " has pixels outside the 16 colours";
        for (int m = 0; m < n; ++m) EXPECT_NE(img, icons[static_cast<size_t>(m)]) << "icons " << m << " and " << n;
        icons.push_back(img);
    }
}

// At scale 2 every design pixel becomes a sharp 2 x 2 block of the same colour.
TEST(ToolbarArt, DoubleScaleIsTheSameDrawingWithSharpBlocks)
{
    for (int n : {0, 6, 16, 26, 38}) {
        const QImage one = Pixels(ButtonIcon(n, 1.0));
        const QImage two = Pixels(ButtonIcon(n, 2.0));
        EXPECT_EQ(two, one.scaled(40, 40, Qt::IgnoreAspectRatio, Qt::FastTransformation)) << "icon " << n;
    }
    const QImage frame = Pixels(RaisedFrame(1.0));
    EXPECT_EQ(Pixels(RaisedFrame(2.0)), frame.scaled(50, 50, Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

// The greyed twin is the disabled look: only grey 808080 and its white shadow, never a colour,
// and still showing the shape.
TEST(ToolbarArt, GreyTwinsHaveNoColour)
{
    for (qreal scale : {1.0, 2.0})
        for (int n = 0; n < kButtons; ++n) {
            const QImage img = Pixels(ButtonIconGrey(n, scale));
            int grey = 0, other = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x) {
                    const QRgb p = img.pixel(x, y);
                    if (qAlpha(p) == 0) continue;
                    if (p == 0xff808080) ++grey;
                    else if (p != 0xffffffff) ++other;
                }
            EXPECT_EQ(other, 0) << "grey icon " << n << " at " << scale;
            EXPECT_GT(grey, 20) << "grey icon " << n << " shows no shape";
            EXPECT_NE(img, Pixels(ButtonIcon(n, scale))) << n;
        }
}

// Button numbers outside 0..38 give a transparent picture of the usual size.
TEST(ToolbarArt, NumbersOutOfRangeGiveAnEmptyIcon)
{
    for (int n : {-1, 39, 98, 99, INT_MIN, INT_MAX})
        for (const QPixmap& pm : {ButtonIcon(n), ButtonIconGrey(n), ButtonIcon(n, 2.0)}) {
            EXPECT_EQ(pm.size(), QSize(20, 20) * pm.devicePixelRatio()) << n;
            EXPECT_EQ(OpaqueCount(Pixels(pm)), 0) << n;
        }
}

// The raised frame is light at the top and left, dark at the bottom and right, with the face
// colour where the icon sits; the pressed frame has its shadow at the top and left instead.
TEST(ToolbarArt, FramesAreRaisedAndSunken)
{
    const QImage up = Pixels(RaisedFrame());
    const QImage down = Pixels(SunkenFrame());
    const auto lightness = [](QRgb p) { return QColor::fromRgb(p).lightness(); };
    EXPECT_GT(lightness(up.pixel(1, 12)), lightness(up.pixel(22, 12)));
    EXPECT_GT(lightness(up.pixel(12, 1)), lightness(up.pixel(12, 22)));
    EXPECT_LT(lightness(down.pixel(1, 12)), lightness(down.pixel(22, 12)));
    EXPECT_EQ(up.pixel(12, 12), 0xffc0c0c0u);
    EXPECT_EQ(down.pixel(12, 12), 0xffc0c0c0u);
    EXPECT_EQ(qAlpha(up.pixel(24, 12)), 255);
}
