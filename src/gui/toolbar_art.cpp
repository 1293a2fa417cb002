/*
 * Paints the toolbar icons, the button frames, the program icon and the logo in code, so no image
 * files are needed. Icon functions draw on a small canvas, where one pixel is one design pixel and
 * later drawing covers earlier drawing, so the order of calls is the stacking order. DrawIcon()
 * picks the function by button number, GreyArt() can turn the finished picture into its disabled
 * form, and Present() scales the result into a pixmap. Nothing is kept between calls, so callers
 * that paint often should hold on to the pixmap.
 */
#include "gui/toolbar_art.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <initializer_list>
#include <vector>

namespace trovel::gui {
namespace {

// ---------------------------------------------------------------------------------------------
// The 16 colours and a small pixel canvas
// ---------------------------------------------------------------------------------------------

constexpr QRgb kClear = 0x00000000;
// Opaque colours: alpha 0xff, then red, green and blue. GreyArt() sorts pixels by whether a
// channel exceeds 0x80, so moving a colour across that limit changes the disabled icons as well as
// the normal ones.
constexpr QRgb kBlack = 0xff000000;
constexpr QRgb kWhite = 0xffffffff;
constexpr QRgb kSilver = 0xffc0c0c0;
constexpr QRgb kGrey = 0xff808080;
constexpr QRgb kMaroon = 0xff800000;
constexpr QRgb kRed = 0xffff0000;
constexpr QRgb kGreen = 0xff008000;
constexpr QRgb kLime = 0xff00ff00;
constexpr QRgb kOlive = 0xff808000;
constexpr QRgb kYellow = 0xffffff00;
constexpr QRgb kNavy = 0xff000080;
constexpr QRgb kBlue = 0xff0000ff;
constexpr QRgb kPurple = 0xff800080;
constexpr QRgb kMagenta = 0xffff00ff;
constexpr QRgb kTeal = 0xff008080;
constexpr QRgb kCyan = 0xff00ffff;

// Not a colour: "leave the pixel as it is".
constexpr QRgb kKeep = 0x01000000;

// One letter per colour in the sprites below; 'x' punches a transparent hole, any other
// character ('.') leaves the pixel as it is.
QRgb Colour(char c)
{
    // Case matters: 'g' is grey but 'G' green, 'm' maroon but 'M' magenta. The default result is
    // dropped by Dot(), which lets a sprite lie over earlier drawing.
    switch (c) {
    case 'k': return kBlack;
    case 'w': return kWhite;
    case 's': return kSilver;
    case 'g': return kGrey;
    case 'm': return kMaroon;
    case 'r': return kRed;
    case 'G': return kGreen;
    case 'l': return kLime;
    case 'o': return kOlive;
    case 'y': return kYellow;
    case 'n': return kNavy;
    case 'b': return kBlue;
    case 'p': return kPurple;
    case 'M': return kMagenta;
    case 't': return kTeal;
    case 'c': return kCyan;
    case 'x': return kClear;
    default: return kKeep;
    }
}

using Rows = std::initializer_list<const char*>;

// A canvas of design pixels. Everything is drawn at one pixel per design pixel; Present() turns
// the result into a pixmap of any scale. Writes outside the canvas are ignored.
class Canvas {
public:
    // A new QImage holds undefined pixels, so the canvas is cleared first. The format stores
    // colours without premultiplying, and what At() reads is exactly what Dot() wrote.
    Canvas(int w, int h) : img_(w, h, QImage::Format_ARGB32) { img_.fill(kClear); }

    int Width() const { return img_.width(); }
    int Height() const { return img_.height(); }
    const QImage& Image() const { return img_; }
    QRgb At(int x, int y) const { return Inside(x, y) ? img_.pixel(x, y) : kClear; }

    void Dot(int x, int y, QRgb c)
    {
        // kClear is written like any colour and so erases what was there; only kKeep is skipped.
        if (Inside(x, y) && c != kKeep) img_.setPixel(x, y, c);
    }
    void HLine(int x0, int x1, int y, QRgb c)
    {
        // Both ends are drawn, and x1 below x0 draws nothing, which is what happens to a text line
        // shortened past its start.
        for (int x = x0; x <= x1; ++x) Dot(x, y, c);
    }
    void VLine(int x, int y0, int y1, QRgb c)
    {
        for (int y = y0; y <= y1; ++y) Dot(x, y, c);
    }
    void Fill(int x, int y, int w, int h, QRgb c)
    {
        for (int j = 0; j < h; ++j) HLine(x, x + w - 1, y + j, c);
    }
    void Frame(int x, int y, int w, int h, QRgb c)
    {
        HLine(x, x + w - 1, y, c);
        HLine(x, x + w - 1, y + h - 1, c);
        VLine(x, y, y + h - 1, c);
        VLine(x + w - 1, y, y + h - 1, c);
    }
    void Box(int x, int y, int w, int h, QRgb line, QRgb fill)
    {
        Fill(x, y, w, h, fill);
        Frame(x, y, w, h, line);
    }
    // A straight line, one pixel wide (Bresenham).
    void Line(int x0, int y0, int x1, int y1, QRgb c)
    {
        // dy is never positive, so a single error term serves both axes and every direction. From
        // (0, 0) to (2, 1): dx is 2, dy -1 and err 1; the first step moves both x and y and leaves
        // err at 2, the second moves x alone, and the dots are (0, 0), (1, 1) and (2, 1).
        const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
        const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
        int err = dx + dy;
        for (;;) {
            Dot(x0, y0, c);
            // Tested after the dot is set, so both ends are drawn and two equal ends give one dot.
            if (x0 == x1 && y0 == y1) break;
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x0 += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y0 += sy;
            }
        }
    }
    // A filled disc around the centre point (cx, cy), which may lie between pixels.
    void Disc(double cx, double cy, double r, QRgb c)
    {
        // The range is one pixel wider than the circle on each side to absorb the truncation of
        // the casts; the distance test below decides.
        for (int y = static_cast<int>(cy - r) - 1; y <= cy + r + 1; ++y)
            for (int x = static_cast<int>(cx - r) - 1; x <= cx + r + 1; ++x) {
                // Distances are taken from the pixel's centre, hence the 0.5. With the centre at
                // (18, 18) and r = 9.5, pixel (26, 18) gives 72.25 + 0.25 = 72.5, within 90.25,
                // and is set; (27, 18) gives 90.5 and is not.
                const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
                if (dx * dx + dy * dy <= r * r) Dot(x, y, c);
            }
    }
    // A picture in colour letters, its top-left corner at (x, y).
    void Sprite(int x, int y, Rows rows)
    {
        int j = 0;
        for (const char* row : rows) {
            // A row ends at its own terminator, so a short row just leaves the pixels to its right
            // untouched.
            for (int i = 0; row[i]; ++i) Dot(x + i, y + j, Colour(row[i]));
            ++j;
        }
    }
    // A shape given by its '#' pixels, filled with `ink`; when `rim` is given, the shape gets a
    // one-pixel outline of that colour all round (corners included).
    void Ink(int x, int y, Rows rows, QRgb ink, QRgb rim = kKeep)
    {
        std::vector<QPoint> pts;
        int j = 0;
        for (const char* row : rows) {
            for (int i = 0; row[i]; ++i)
                if (row[i] == '#') pts.emplace_back(x + i, y + j);
            ++j;
        }
        // All rims go down before any ink. A rim pixel often falls on a neighbour that belongs to
        // the shape, and drawing point by point would leave the outline colour inside it.
        if (rim != kKeep)
            for (const QPoint& p : pts)
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) Dot(p.x() + dx, p.y() + dy, rim);
        for (const QPoint& p : pts) Dot(p.x(), p.y(), ink);
    }

private:
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < img_.width() && y < img_.height(); }
    QImage img_;
};

// The canvas as a pixmap of round(size * scale) device pixels; each design pixel becomes a
// sharp block (no smoothing), and the pixmap reports the scale as its device pixel ratio.
QPixmap Present(const QImage& art, qreal scale)
{
    // Written as a negation so that NaN, too, falls back to 1.
    if (!(scale > 0)) scale = 1.0;
    // Twenty design pixels at scale 1.25 give 25 device pixels. The lower bound of 1 keeps the
    // pixmap from being empty, which a painter could not draw on.
    const int w = qMax(1, qRound(art.width() * scale));
    const int h = qMax(1, qRound(art.height() * scale));
    QPixmap pm(w, h);
    pm.fill(Qt::transparent);
    {
        QPainter p(&pm);
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        p.setRenderHint(QPainter::Antialiasing, false);
        // The factor comes from the rounded size, not from scale, so the art fills the pixmap to
        // its edge: at 1.33, 20 pixels become 27 and the factor is 1.35.
        p.scale(qreal(w) / art.width(), qreal(h) / art.height());
        p.drawImage(0, 0, art);
    }
    // Set only after painting: a painter opened on a pixmap that already has a ratio works in
    // logical units, and the art would be scaled twice.
    pm.setDevicePixelRatio(scale);
    return pm;
}

// ---------------------------------------------------------------------------------------------
// Glyphs
// ---------------------------------------------------------------------------------------------

// Bold digits 1..5, 6 x 9, for the recent-file buttons.
const Rows kBigDigit[5] = {
    {"..##..", ".###..", "####..", "..##..", "..##..", "..##..", "..##..", "..##..", "######"},
    {".####.", "##..##", "....##", "...##.", "..##..", ".##...", "##....", "##....", "######"},
    {".####.", "##..##", "....##", "....##", "..###.", "....##", "....##", "##..##", ".####."},
    {"...##.", "..###.", ".####.", "##.##.", "##.##.", "######", "...##.", "...##.", "...##."},
    {"######", "##....", "##....", "#####.", "....##", "....##", "....##", "##..##", ".####."},
};

// A small 3 x 5 nine.
const Rows kNine = {"###", "#.#", "###", "..#", "###"};

// ---------------------------------------------------------------------------------------------
// Pieces shared by several icons
// ---------------------------------------------------------------------------------------------

// A sheet of paper with its top-right corner folded over by `fold` pixels.
void Page(Canvas& c, int x, int y, int w, int h, int fold = 3)
{
    c.Box(x, y, w, h, kBlack, kWhite);
    if (fold <= 0) return;
    const int fx = x + w - 1 - fold;  // left edge of the fold
    // Row j loses everything to the right of column fx + j. For x = 2, w = 13 and fold = 4, fx is
    // 10: row 0 clears columns 11 to 14 and row 3 only column 14. Clearing writes transparency, so
    // it also wipes what was drawn there before the page.
    for (int j = 0; j < fold; ++j) c.HLine(fx + 1 + j, x + w - 1, y + j, kClear);
    c.Line(fx, y, x + w - 1, y + fold, kBlack);
    c.VLine(fx, y, y + fold, kBlack);
    c.HLine(fx, x + w - 1, y + fold, kBlack);
    for (int j = 1; j < fold; ++j) c.HLine(fx + 1, fx + j, y + j, kWhite);
}

// Lines of "text", every second row from y0 to y1 between x0 and x1, with ragged right ends.
void TextLines(Canvas& c, int x0, int x1, int y0, int y1, QRgb colour)
{
    // The shortenings repeat every six lines, so an icon looks the same each time it is drawn.
    // With x1 = 12 the lines end at 12, 10, 11, 8, 12 and 9.
    static constexpr int kShort[] = {0, 2, 1, 4, 0, 3};
    int k = 0;
    for (int y = y0; y <= y1; y += 2, ++k) c.HLine(x0, x1 - kShort[k % 6], y, colour);
}

// A 3.5-inch diskette, s x s pixels (s >= 11): navy body, white label, silver shutter.
void Floppy(Canvas& c, int x, int y, int s)
{
    c.Box(x, y, s, s, kBlack, kNavy);
    // label
    const int lw = s - 4, lh = s / 2;
    c.Fill(x + 2, y + 1, lw, lh, kWhite);
    for (int j = y + 3; j < y + lh; j += 2) c.HLine(x + 3, x + s - 4, j, kGrey);
    // shutter with its window
    const int sw = s >= 13 ? 7 : 6;
    // The + 1 sets the shutter right of the middle: for s = 14 it covers columns 4 to 10 of 0 to
    // 13, and its four rows end just above the border.
    const int sx = x + (s - sw) / 2 + 1;
    c.Fill(sx, y + s - 5, sw, 4, kSilver);
    c.Fill(sx + 1, y + s - 4, 2, 2, kNavy);
    // the cut corner
    c.Dot(x + s - 1, y, kClear);
    c.Dot(x + s - 2, y + 1, kBlack);
}

// A printer, 18 x 14: a sheet in its feeder at the back, a printed sheet coming out in front.
void Printer(Canvas& c, int x, int y)
{
    c.Sprite(x, y,
             {
                 "....kkkkkkkkkk....",
                 "....kwwwwwwwwk....",
                 "....kwnnnnnnwk....",
                 "....kwwwwwwwwk....",
                 "..kkkkkkkkkkkkkk..",
                 ".kswwwwwwwwwwwwsk.",
                 "kssssssssssssssssk",
                 "kwsssssssssssGlssk",
                 "kwssssssssssssssgk",
                 "kgggkkkkkkkkkkgggk",
                 "kgggkwwwwwwwwkgggk",
                 "kkkkwnnnnnwwwkkkkk",
                 "...kwwwwwwwwwwk...",
                 "...kkkkkkkkkkkk...",
             });
}

// A magnifying glass, 11 x 11: the lens at the top left, the handle towards the lower right.
void Magnifier(Canvas& c, int x, int y)
{
    // Drawn last by the six search icons, at (9, 9), so that its 11 pixels end at 19, the icon's
    // last column and row. The dots let the picture beneath show around the lens and handle.
    c.Sprite(x, y,
             {
                 "..kkkk.....",
                 ".kwwcck....",
                 "kwwcccck...",
                 "kwccccck...",
                 "kcccccck...",
                 "kcccccck...",
                 ".kcccckk...",
                 "..kkkkkmk..",
                 "......kmmk.",
                 ".......kmmk",
                 "........kk.",
             });
}

// A window with a title bar: navy when active, silver otherwise.
void Window(Canvas& c, int x, int y, int w, int h, bool active = true)
{
    // The title takes rows 1 and 2 and the dividing line row 3, so contents start at y + 4, and a
    // window stacked 4 pixels lower leaves this one's title in view.
    c.Box(x, y, w, h, kBlack, kWhite);
    c.Fill(x + 1, y + 1, w - 2, 2, active ? kNavy : kSilver);
    c.HLine(x, x + w - 1, y + 3, kBlack);
}

// A red cross (7 x 7) with a maroon rim.
void RedCross(Canvas& c, int x, int y)
{
    // The rim lies outside the 7 x 7 shape, so the cross really takes 9 x 9 pixels from (x - 1, y
    // - 1). At (12, 12) it ends at 19, the icon's edge.
    c.Ink(x, y, {"##...##", "###.###", ".#####.", "..###..", ".#####.", "###.###", "##...##"}, kRed, kMaroon);
}

// Arrows filled green with a black rim.
void ArrowRight(Canvas& c, int x, int y)
{
    c.Ink(x, y, {"....#...", "....##..", "#######.", "########", "#######.", "....##..", "....#..."}, kLime, kBlack);
}
void ArrowDown(Canvas& c, int x, int y)
{
    // Seven by eight pixels of ink. Placed at y = 0, the top of the rim falls in row -1, where
    // Dot() ignores it.
    c.Ink(x, y, {"..###..", "..###..", "..###..", "..###..", "#######", ".#####.", "..###..", "...#..."}, kLime,
          kBlack);
}

// ---------------------------------------------------------------------------------------------
// The 39 icons (20 x 20)
// ---------------------------------------------------------------------------------------------

void IconOpen(Canvas& c)
{
    c.Sprite(0, 2,
             {
                 "....................",
                 ".kkkkk..............",
                 "kwyyyyk.............",
                 "kyyyyyykkkkkkkkk....",
                 "kyyyyyyyyyyyyyyok...",
                 "kyyyyyyyyyyyyyyok...",
                 "kyyyyyyyyyyyyyyok...",
                 "kyyyykkkkkkkkkkkkkkk",
                 "kyyykwwwwwwwwwwwwwk.",
                 "kyyykwyyyyyyyyyyyyk.",
                 "kyykwyyyyyyyyyyyyk..",
                 "kyykyyyyyyyyyyyyyk..",
                 "kykyyyyyyyyyyyyyk...",
                 "kykyyyyyyyyyyyyok...",
                 "kkyoooooooooooook...",
                 "kkkkkkkkkkkkkkkk....",
             });
}

void IconClose(Canvas& c)
{
    Page(c, 2, 0, 13, 17, 4);
    TextLines(c, 4, 12, 6, 14, kGrey);
    RedCross(c, 12, 12);
}

void IconCloseAll(Canvas& c)
{
    // The back page comes first, since the front one has to cover its lower left part.
    Page(c, 6, 0, 12, 14, 3);
    TextLines(c, 8, 15, 5, 11, kGrey);
    Page(c, 1, 4, 12, 14, 3);
    TextLines(c, 3, 10, 9, 15, kGrey);
    RedCross(c, 12, 12);
}

void IconSave(Canvas& c) { Floppy(c, 3, 3, 14); }

void IconSaveAs(Canvas& c)
{
    Floppy(c, 1, 1, 14);
    // a pencil writing towards the lower left
    c.Sprite(9, 8,
             {
                 "........kk.",
                 ".......krrk",
                 "......kyrk.",
                 ".....kyyk..",
                 "....kyyk...",
                 "...kyyk....",
                 "..ksyk.....",
                 ".kwsk......",
                 "kkwk.......",
                 "kkk........",
             });
}

void IconSaveAll(Canvas& c)
{
    // Each later diskette covers part of the one before. Twelve pixels in steps of 4 end at 8 + 11
    // = 19, the last column and row.
    Floppy(c, 0, 0, 12);
    Floppy(c, 4, 4, 12);
    Floppy(c, 8, 8, 12);
}

void IconPrint(Canvas& c) { Printer(c, 1, 3); }

void IconPrinterSetup(Canvas& c)
{
    Printer(c, 0, 1);
    c.Ink(10, 11, {".......##", "......###", "##...###.", "###.###..", ".#####...", "..###....", "...#....."}, kRed,
          kBlack);
}

void IconPrintFont(Canvas& c)
{
    Printer(c, 0, 1);
    c.Ink(11, 10, {"...#...", "..###..", "..###..", ".##.##.", ".#####.", "##...##", "##...##"}, kNavy, kWhite);
}

void IconRecent(Canvas& c, int digit)
{
    Page(c, 3, 0, 14, 19, 4);
    // digit must be 1 to 5, because it indexes the five glyphs as 0 to 4; DrawIcon() passes n - 8
    // for n from 9 to 13.
    c.Ink(7, 6, kBigDigit[digit - 1], kNavy);
}

void IconExit(Canvas& c)
{
    c.Sprite(1, 1,
             {
                 "kkkkkkkkkkk",
                 "kmkyyyyyyyk",
                 "kmmkyyyyyyk",
                 "kmmmkyyyyyk",
                 "kmmmmkyyyyk",
                 "kmmmmkyyyyk",
                 "kmmmmkyyyyk",
                 "kmmmmkyyyyk",
                 "kmmmmkyyyyk",
                 "kmmmmkyyyyk",
                 "kmyymkyyyyk",
                 "kmmmmkyyyyk",
                 "kmmmmkyyyyk",
                 "kmmmmkyyyyk",
                 "kmmmkyyyyyk",
                 "kmmkyyyyyyk",
                 "kmkyyyyyyyk",
                 "kkkkkkkkkkk",
             });
    // Column 10 lies within the door frame, whose right edge is column 11, so the arrow starts
    // inside and points out.
    ArrowRight(c, 10, 7);
}

void IconCopy(Canvas& c)
{
    Page(c, 1, 1, 11, 13, 3);
    TextLines(c, 3, 9, 5, 11, kGrey);
    Page(c, 7, 6, 11, 13, 3);
    TextLines(c, 9, 15, 10, 16, kNavy);
}

void IconSearchId(Canvas& c)
{
    c.Box(0, 1, 14, 11, kBlack, kWhite);
    c.Fill(1, 2, 6, 9, kCyan);
    c.Ink(1, 3, {"..##..", ".####.", ".####.", "..##..", ".####.", "######", "######", "######"}, kNavy);
    c.Ink(8, 4, {"#.##.", "#.#.#", "#.#.#", "#.#.#", "#.##."}, kNavy);
    Magnifier(c, 9, 9);
}

void IconSearchDate(Canvas& c)
{
    c.Sprite(0, 0,
             {
                 "...k.....k...",
                 "kkkgkkkkkgkkk",
                 "krrgrrrrrgrrk",
                 "krrrrrrrrrrrk",
                 "kkkkkkkkkkkkk",
                 "kwwwwwwwwwwwk",
                 "kwkwkwkwkwkwk",
                 "kwwwwwwwwwwwk",
                 "kwkwkwkrrwkwk",
                 "kwwwwwwrrwwwk",
                 "kwkwkwkwkwkwk",
                 "kwwwwwwwwwwwk",
                 "kkkkkkkkkkkkk",
             });
    Magnifier(c, 9, 9);
}

void IconSearchSize(Canvas& c)
{
    c.Ink(0, 1,
          {"##..##.#####", "##.##..##..##", "####...#####.", "###....##..##", "####...##..##", "##.##..##..##",
           "##..##.#####."},
          kNavy);
    c.Sprite(0, 10, {"kkkkkkkkkk", "kykykykyyk", "kykyyykyyk", "kyyyyyyyyk", "kkkkkkkkkk"});
    Magnifier(c, 9, 9);
}

void IconSearchCount(Canvas& c)
{
    ArrowDown(c, 1, 0);
    c.Ink(0, 11, {".##.", "###.", ".##.", ".##.", ".##.", ".##.", "####"}, kBlack);
    c.Ink(5, 11, {".##.", "#..#", "...#", "..#.", ".#..", "#...", "####"}, kBlack);
    Magnifier(c, 9, 9);
}

void IconSearchData(Canvas& c)
{
    c.Box(0, 1, 13, 11, kBlack, kWhite);
    TextLines(c, 2, 10, 3, 9, kNavy);
    Magnifier(c, 9, 9);
}

void IconSearchFile(Canvas& c)
{
    Page(c, 1, 0, 11, 14, 3);
    c.HLine(3, 6, 3, kBlue);
    TextLines(c, 3, 9, 6, 12, kGrey);
    Magnifier(c, 9, 9);
}

void IconToolbar(Canvas& c)
{
    Window(c, 0, 2, 20, 16);
    c.Fill(1, 6, 18, 7, kSilver);
    c.HLine(1, 18, 13, kBlack);
    for (int i = 0; i < 3; ++i) {
        const int x = 2 + i * 6;
        c.Box(x, 7, 5, 5, kBlack, kSilver);
        // White replaces the black outline at the top and left, and the black left at the right
        // and bottom makes the button look raised.
        c.HLine(x, x + 3, 7, kWhite);
        c.VLine(x, 7, 10, kWhite);
    }
    // The buttons stand at x = 2, 8 and 14, so the 3 x 3 faces at 3, 9 and 15 sit one pixel inside
    // them.
    c.Fill(3, 8, 3, 3, kYellow);
    c.Fill(9, 8, 3, 3, kRed);
    c.Fill(15, 8, 3, 3, kBlue);
}

void IconSounds(Canvas& c)
{
    c.Sprite(0, 2,
             {
                 "........k...........",
                 ".......kk......k....",
                 "......ksk...k...k...",
                 ".....kssk....k...k..",
                 ".kkkkwssk.k...k..k..",
                 ".kwssgssk..k..k...k.",
                 ".kwssgssk..k..k...k.",
                 ".kwssgssk..k..k...k.",
                 ".kwssgssk..k..k...k.",
                 ".kkkkwssk.k...k..k..",
                 ".....kssk....k...k..",
                 "......ksk...k...k...",
                 ".......kk......k....",
                 "........k...........",
             });
}

void IconFont(Canvas& c)
{
    c.Ink(0, 4,
          {
              "......##......",
              "......##......",
              ".....####.....",
              ".....####.....",
              "....##.###....",
              "....##.###....",
              "...##...###...",
              "...##...###...",
              "..##########..",
              "..##.....###..",
              ".##.......###.",
              ".##.......###.",
              "####.....#####",
          },
          kBlack);
    c.Ink(14, 10, {".####.", "....##", ".#####", "##..##", "##..##", ".##.##"}, kNavy);
}

void IconOtherSettings(Canvas& c)
{
    const Rows tick = {".....#", "....##", "#..##.", "####..", ".##...", "..#..."};
    for (int i = 0; i < 2; ++i) {
        // y is 2, then 11. The 6 x 6 ticks below, at rows 3 and 12, fill the inside of the 8 x 8
        // boxes exactly.
        const int y = 2 + i * 9;
        c.Box(1, y, 8, 8, kBlack, kWhite);
        c.HLine(11, 18, y + 2, kNavy);
        c.HLine(11, 16 - 2 * i, y + 5, kNavy);
    }
    c.Ink(2, 3, tick, kBlack);
    c.Ink(2, 12, tick, kBlack);
}

void IconAddNetwork(Canvas& c)
{
    c.Sprite(0, 1,
             {
                 "....kkkkkk.....",
                 "..kkbbbbGGkk...",
                 ".kbbbbbGGGbbk..",
                 ".kbGGbbbGbbbk..",
                 "kbGGGGbbbbbbbk.",
                 "kbGGGGGbbbbGbk.",
                 "kbbGGGGbbbGGGk.",
                 "kbbbGGbbbbGGGk.",
                 "kbbbbGbbbbbGbk.",
                 "kbbbbbbbbbbbbk.",
                 ".kbbbbbbbGbbk..",
                 ".kbbbbbbGGbbk..",
                 "..kkbbbbbbkk...",
                 "....kkkkkk.....",
             });
    c.Ink(12, 11, {"..##..", "..##..", "######", "######", "..##..", "..##.."}, kYellow, kBlack);
}

void IconLibraryInfo(Canvas& c)
{
    c.Sprite(2, 1,
             {
                 "..kkkkkkkkkkkk",
                 ".kbbbbbbbbbbbk",
                 "knbbbbbbbbbbk.",
                 "knbbbbbbbbbbk.",
                 "knbbbbbbbbbbk.",
                 "knbbbbbbbbbbk.",
                 "knbbbbbbbbbbk.",
                 "knbbbbbbbbbbk.",
                 "knbbbbbbbbbbk.",
                 "knbbbbbbbbbbk.",
                 "knbbbbbbbbbbk.",
                 "knbbbbbbbbbbk.",
                 "knbbbbbbbbbbk.",
                 "knbbbbbbbbbbk.",
                 "knkkkkkkkkkkk.",
                 "knwwwwwwwwwwk.",
                 "kkkkkkkkkkkkk.",
             });
    // The rims of dot and stem meet in the empty row between them and fill it with black, so the
    // letter still reads as two parts.
    c.Ink(8, 3, {"##", "##", "..", "##", "##", "##", "##", "##", "##"}, kYellow, kBlack);
}

void IconLogImport(Canvas& c)
{
    Page(c, 0, 1, 10, 14, 3);
    TextLines(c, 2, 7, 5, 12, kGrey);
    c.Sprite(10, 4,
             {
                 "..kkkkk..",
                 "kkccccckk",
                 "kwcccccck",
                 "ktkkkkktk",
                 "kwccccctk",
                 "kwccccctk",
                 "ktkkkkktk",
                 "kwccccctk",
                 "kwccccctk",
                 "kwccccctk",
                 "ktkkkkktk",
                 "kwccccctk",
                 "kktttttkk",
                 "..kkkkk..",
             });
    // Drawn last, because with its rim it spans columns 5 to 11 and covers both the page, which
    // ends at 9, and the drum, which starts at 10.
    c.Ink(6, 13, {"..#..", "..##.", "#####", "..##.", "..#.."}, kLime, kBlack);
}

void IconDownloadList(Canvas& c)
{
    Page(c, 6, 2, 13, 17, 3);
    for (int y = 7; y <= 16; y += 3) {
        c.Fill(8, y, 2, 2, kRed);
        c.HLine(11, 16, y, kNavy);
    }
    ArrowDown(c, 1, 0);
}

void IconMarkChange(Canvas& c)
{
    const Rows disc = {".###.", "#####", "#####", "#####", ".###."};
    c.Ink(1, 1, disc, kRed, kBlack);
    c.Ink(14, 14, disc, kBlue, kBlack);
    // a curved arrow from the red mark to the blue one, and one back
    c.HLine(8, 15, 3, kBlack);
    c.VLine(16, 4, 9, kBlack);
    // The heads are five pixels wide and stand two to the left of their lines, 14 for column 16
    // and 1 for column 3, which centres them.
    c.Ink(14, 9, {"#####", ".###.", "..#.."}, kBlack);
    c.HLine(4, 11, 16, kBlack);
    c.VLine(3, 10, 15, kBlack);
    c.Ink(1, 8, {"..#..", ".###.", "#####"}, kBlack);
}

void IconConvertYui(Canvas& c)
{
    Page(c, 0, 0, 14, 18, 3);
    c.Ink(1, 5, kNine, kMaroon);
    c.Ink(5, 5, kNine, kMaroon);
    c.Ink(9, 5, kNine, kMaroon);
    TextLines(c, 2, 11, 12, 16, kGrey);
    ArrowRight(c, 11, 12);
}

void IconConvertPack(Canvas& c)
{
    c.Sprite(1, 5,
             {
                 "...kkkkkkkkkkkkkk",
                 "..koooooooooooookk",
                 ".koooooooooooookok",
                 "kkkkkkkkkkkkkkoook",
                 "kyyyyyykyyyyyykook",
                 "kyyyyyykyyyyyykook",
                 "kyyyyyykyyyyyykook",
                 "kyyyyyykyyyyyykook",
                 "kyyyyyykyyyyyykook",
                 "kyyyyyykyyyyyykook",
                 "kyyyyyykyyyyyykook",
                 "kyyyyyykyyyyyykok.",
                 "kyyyyyykyyyyyykk..",
                 "kkkkkkkkkkkkkkk...",
             });
    c.Ink(6, 0, {"...#...", "..###..", ".#####.", "#######", "..###..", "..###..", "..###..", "..###.."}, kLime,
          kBlack);
}

void IconCascade(Canvas& c)
{
    // Back to front in steps of 4, the height of a window's border, title and dividing line, so
    // the rear titles stay visible; 8 + 12 just fits 20.
    Window(c, 0, 0, 12, 12, false);
    Window(c, 4, 4, 12, 12, false);
    Window(c, 8, 8, 12, 12, true);
}

void IconTileHorizontal(Canvas& c)
{
    Window(c, 1, 1, 18, 9, true);
    Window(c, 1, 10, 18, 9, false);
}

void IconTileVertical(Canvas& c)
{
    Window(c, 1, 1, 9, 18, true);
    Window(c, 10, 1, 9, 18, false);
}

void IconArrangeIcons(Canvas& c)
{
    Window(c, 0, 0, 20, 20);
    for (int i = 0; i < 3; ++i) {
        const int x = 2 + i * 6;
        c.Box(x, 13, 4, 4, kBlack, i == 0 ? kYellow : i == 1 ? kCyan : kLime);
        c.HLine(x, x + 3, 18, kGrey);
    }
}

void IconMinimiseAll(Canvas& c)
{
    Window(c, 3, 0, 14, 8);
    ArrowDown(c, 6, 7);
    for (int i = 0; i < 3; ++i) c.Box(1 + i * 7, 15, 5, 4, kBlack, kNavy);
}

void IconHelp(Canvas& c)
{
    c.Ink(5, 2,
          {
              "..######..",
              ".########.",
              "###....###",
              "###....###",
              ".......###",
              "......###.",
              ".....###..",
              "....###...",
              "....###...",
              "..........",
              "....###...",
              "....###...",
              "....###...",
          },
          kYellow, kBlack);
}

// The number is the one under which the toolbar keeps a button's enabled state, help text and
// command, so renumbering here would put pictures on the wrong buttons.
void DrawIcon(Canvas& c, int n)
{
    switch (n) {
    case 0: IconOpen(c); break;
    case 1: IconClose(c); break;
    case 2: IconCloseAll(c); break;
    case 3: IconSave(c); break;
    case 4: IconSaveAs(c); break;
    case 5: IconSaveAll(c); break;
    case 6: IconPrint(c); break;
    case 7: IconPrinterSetup(c); break;
    case 8: IconPrintFont(c); break;
    case 9:
    case 10:
    case 11:
    case 12:
    case 13: IconRecent(c, n - 8); break;
    case 14: IconExit(c); break;
    case 15: IconCopy(c); break;
    case 16: IconSearchId(c); break;
    case 17: IconSearchDate(c); break;
    case 18: IconSearchSize(c); break;
    case 19: IconSearchCount(c); break;
    case 20: IconSearchData(c); break;
    case 21: IconSearchFile(c); break;
    case 22: IconToolbar(c); break;
    case 23: IconSounds(c); break;
    case 24: IconFont(c); break;
    case 25: IconOtherSettings(c); break;
    case 26: IconAddNetwork(c); break;
    case 27: IconLibraryInfo(c); break;
    case 28: IconLogImport(c); break;
    case 29: IconDownloadList(c); break;
    case 30: IconMarkChange(c); break;
    case 31: IconConvertYui(c); break;
    case 32: IconConvertPack(c); break;
    case 33: IconCascade(c); break;
    case 34: IconTileHorizontal(c); break;
    case 35: IconTileVertical(c); break;
    case 36: IconArrangeIcons(c); break;
    case 37: IconMinimiseAll(c); break;
    case 38: IconHelp(c); break;
    // An unknown number leaves the canvas fully transparent, which gives an empty icon and no
    // error.
    default: break;
    }
}

QImage IconArt(int n)
{
    Canvas c(kToolIconSize, kToolIconSize);
    DrawIcon(c, n);
    return c.Image();
}

// The disabled look. The shape is what the dark half of the palette draws (black, grey, navy,
// maroon, green, teal, purple, olive: no channel above 0x80): outlines and dark details. The
// bright fills (white, silver, yellow, cyan, blue, red ...) drop out, so that the icon keeps its
// drawing instead of turning into a blot. The shape becomes grey, over a white copy of it one
// pixel to the lower right.
QImage GreyArt(const QImage& art)
{
    const int w = art.width(), h = art.height();
    std::vector<bool> shape(static_cast<size_t>(w * h), false);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb p = art.pixel(x, y);
            // The alpha test is needed because a transparent pixel has all channels at 0 and would
            // otherwise pass as black. Teal, at most 0x80, counts as shape; silver, at 0xc0, does
            // not.
            shape[static_cast<size_t>(y * w + x)] = qAlpha(p) > 0 && qMax(qRed(p), qMax(qGreen(p), qBlue(p))) <= 0x80;
        }
    QImage out(w, h, QImage::Format_ARGB32);
    out.fill(kClear);
    // White goes first: the grey pass then covers it wherever the shape lies, so white stays only
    // beside the lines. Pixels in the last column or row have no room for a white copy.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (shape[static_cast<size_t>(y * w + x)] && x + 1 < w && y + 1 < h) out.setPixel(x + 1, y + 1, kWhite);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (shape[static_cast<size_t>(y * w + x)]) out.setPixel(x, y, kGrey);
    return out;
}

// ---------------------------------------------------------------------------------------------
// Frames
// ---------------------------------------------------------------------------------------------

QImage FrameArt(bool pressed)
{
    constexpr int s = kToolFrameSize;
    Canvas c(s, s);
    c.Box(0, 0, s, s, kBlack, kSilver);
    // rounded corners: the four corner pixels stay transparent
    c.Dot(0, 0, kClear);
    c.Dot(s - 1, 0, kClear);
    c.Dot(0, s - 1, kClear);
    c.Dot(s - 1, s - 1, kClear);
    // Pressed, grey lies along the top and left inner edges alone, as a shadow falling into the
    // button.
    if (pressed) {
        c.HLine(1, s - 2, 1, kGrey);
        c.VLine(1, 1, s - 2, kGrey);
    } else {
        // The white lines stop at s - 4, because the grey edge takes columns and rows s - 3 and s
        // - 2.
        c.HLine(1, s - 4, 1, kWhite);
        c.VLine(1, 1, s - 4, kWhite);
        c.HLine(1, s - 2, s - 2, kGrey);
        // The inner grey lines start at 2, one pixel after the outer ones, so they meet the white
        // edge on a slant.
        c.HLine(2, s - 2, s - 3, kGrey);
        c.VLine(s - 2, 1, s - 2, kGrey);
        c.VLine(s - 3, 2, s - 2, kGrey);
    }
    return c.Image();
}

// ---------------------------------------------------------------------------------------------
// The program icon (32 x 32): a list of a file library behind a magnifying glass, and in the
// glass the globe of the networks that are searched
// ---------------------------------------------------------------------------------------------

QImage ProgramArt()
{
    Canvas c(32, 32);
    // the list
    Page(c, 1, 0, 17, 22, 4);
    for (int y = 6; y <= 19; y += 3) {
        c.Fill(3, y, 2, 2, kRed);
        // Odd rows end two pixels earlier: the lines of rows 6, 9, 12, 15 and 18 end at 13, 11,
        // 13, 11 and 13.
        c.HLine(6, 13 - (y % 2) * 2, y, kNavy);
    }
    // the handle
    c.Sprite(24, 24,
             {
                 "..k.....",
                 ".kmk....",
                 "kmmmk...",
                 ".kmmmk..",
                 "..kmmmk.",
                 "...kmmmk",
                 "....kmmk",
                 ".....kk.",
             });
    // the glass: black rim, silver ring, and the globe seen through it
    const double cx = 18.0, cy = 18.0, glass = 7.7;
    // From the largest to the smallest: each further disc covers the middle of the last and leaves
    // a ring, of one pixel for the rim and the silver, a little less for the inner black. In
    // another order the big disc would hide the rest.
    c.Disc(cx, cy, 10.5, kBlack);
    c.Disc(cx, cy, 9.5, kSilver);
    c.Disc(cx, cy, 8.5, kBlack);
    c.Disc(cx, cy, glass, kBlue);
    // The land gets a canvas of its own, so that it can be cut to the circle of the glass while it
    // is copied.
    Canvas land(32, 32);
    land.Sprite(10, 10,
                {
                    "................",
                    "................",
                    ".....GGGGG......",
                    "...GGGGGGGGGG...",
                    "..GGGGGGGGGGGG..",
                    "..GGGGGGGGGGG.G.",
                    "...GG.GGGGGG..G.",
                    "..GGG..GGGG..GG.",
                    ".GGGGG..GG...G..",
                    ".GGGGGG.........",
                    "..GGGGG.........",
                    "...GGGG.........",
                    "...GGG..........",
                    "....G...........",
                });
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // The same measure as in Disc(): a pixel counts when its centre lies within the
            // radius, so land replaces only blue pixels and the rims stay whole.
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            if (land.At(x, y) != kClear && dx * dx + dy * dy <= glass * glass) c.Dot(x, y, land.At(x, y));
        }
    // the glint on the glass
    c.Sprite(12, 12, {".ww", "w..", "w.."});
    return c.Image();
}

}  // namespace

QPixmap ButtonIcon(int n, qreal scale) { return Present(IconArt(n), scale); }

// Greyed at design size and scaled afterwards, so the white offset is one design pixel and grows
// with the icon.
QPixmap ButtonIconGrey(int n, qreal scale) { return Present(GreyArt(IconArt(n)), scale); }

QPixmap RaisedFrame(qreal scale) { return Present(FrameArt(false), scale); }

QPixmap SunkenFrame(qreal scale) { return Present(FrameArt(true), scale); }

QPixmap ProgramIcon(int size)
{
    if (size < 1) return {};
    const QImage art = ProgramArt();
    // The smallest whole factor that reaches the size: 48 gives 2, 64 gives 2 and 65 gives 3.
    // Enlarging by a whole factor without smoothing keeps the design pixels even squares.
    const int k = qMax(1, (size + 31) / 32);
    const QImage sharp = art.scaled(32 * k, 32 * k, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // An exact multiple is done here; other sizes are shrunk with smoothing, 48 from 64 and 16
    // from 32.
    if (32 * k == size) return QPixmap::fromImage(sharp);
    return QPixmap::fromImage(sharp.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

QPixmap LogoBitmap(qreal scale)
{
    if (!(scale > 0)) scale = 1.0;
    const int w = qRound(kLogoWidth * scale), h = qRound(kLogoHeight * scale);
    QPixmap pm(w, h);
    pm.fill(QColor::fromRgb(kNavy));
    QPainter p(&pm);
    // From here on coordinates are in the logo's own units, whatever the scale.
    p.scale(qreal(w) / kLogoWidth, qreal(h) / kLogoHeight);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);

    // a faint grid of dots, like the lines of a network
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgb(kBlue));
    // Rows 4, 20, 36 start at column 4 and rows 12, 28 at 8, so every second row is shifted by
    // half the spacing of 8.
    for (int y = 4; y < kLogoHeight; y += 8)
        for (int x = 4 + (y / 8 % 2) * 4; x < kLogoWidth; x += 8) p.drawRect(QRectF(x, y, 1, 1));

    // the emblem
    const QImage emblem = ProgramArt();
    p.drawImage(QRectF(18, 28, 64, 64), emblem);

    // the name, and under its middle "for Windows", each with a black shadow
    QFont big(QStringLiteral("DejaVu Serif"));
    // Pixel sizes, not points, so the text keeps its proportion to the logo at any screen
    // resolution.
    big.setPixelSize(54);
    big.setBold(true);
    big.setItalic(true);
    big.setStyleStrategy(QFont::NoAntialias);
    QFont small(QStringLiteral("DejaVu Sans"));
    small.setPixelSize(20);
    small.setBold(true);
    small.setStyleStrategy(QFont::NoAntialias);
    // Both boxes start at 88 and are 204 wide, so the two lines share the middle at 190.
    const QRectF nameBox(88, 14, 204, 80), subBox(88, 90, 204, 28);
    const auto shadowed = [&p](const QFont& font, const QRectF& box, const QString& text, QRgb colour, qreal drop) {
        // The shadow is drawn first, drop units to the right and down, so the coloured text covers
        // the rest of it.
        p.setFont(font);
        p.setPen(QColor::fromRgb(kBlack));
        p.drawText(box.translated(drop, drop), Qt::AlignHCenter | Qt::AlignVCenter, text);
        p.setPen(QColor::fromRgb(colour));
        p.drawText(box, Qt::AlignHCenter | Qt::AlignVCenter, text);
    };
    shadowed(big, nameBox, QStringLiteral("Trovel"), kYellow, 3);
    shadowed(small, subBox, QStringLiteral("for Windows"), kWhite, 2);

    // a cyan rule along the bottom
    p.fillRect(QRectF(10, 132, kLogoWidth - 20, 2), QColor::fromRgb(kCyan));
    p.fillRect(QRectF(10, 134, kLogoWidth - 20, 1), QColor::fromRgb(kTeal));
    // The painter would otherwise still be open on the pixmap when its ratio is set and it is
    // returned.
    p.end();
    pm.setDevicePixelRatio(scale);
    return pm;
}

}  // namespace trovel::gui
