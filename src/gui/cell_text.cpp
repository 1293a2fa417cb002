/*
 * Measures a font once, then paints Shift-JIS text glyph by glyph at computed positions instead of
 * letting Qt lay out the string. The constructor fixes the cell size, and draw decodes the bytes
 * into characters with their columns and spans, then issues one glyph run.
 */
#include "gui/cell_text.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainter>
#include <QVector>
#include <cmath>

#include "core/text/codec.h"
#include "core/text/sjis.h"

namespace trovel::gui {

CellText::CellText(const QFont& font) : font_(font), raw_(QRawFont::fromFont(font))
{
    const QFontMetrics fm(font_);
    // The cell is the width of a half-width digit; a full-width glyph is centred in two.
    cell_ = std::max(1, static_cast<int>(std::lround(QFontMetricsF(font_).horizontalAdvance(QChar('0')))));
    height_ = std::max(1, fm.height());
    ascent_ = fm.ascent();
    // Bold was asked for but the face found is lighter; draw then paints the run twice, one pixel
    // apart.
    fakeBold_ = font_.bold() && raw_.weight() < QFont::DemiBold;
}

void CellText::draw(QPainter& p, int x, int y, std::string_view s, int maxCells) const
{
    if (s.empty()) return;
    QString text;
    QVector<int> cells;
    QVector<int> widths;
    text.reserve(static_cast<qsizetype>(s.size()));
    int col = 0;
    // A double-byte character starting in the last allowed cell is still drawn whole, so col can
    // end at maxCells + 1.
    for (std::size_t i = 0; i < s.size() && col < maxCells;) {
        const std::size_t w = sj::CharBytes(s, i);
        const auto lead = static_cast<unsigned char>(s[i]);
        char16_t u = w == 2 ? SjisCharToUnicode(lead, static_cast<unsigned char>(s[i + 1])) : SjisCharToUnicode(lead);
        if (u < 0x20 || u == 0x7F) u = u'\uFFFD';
        const int span = w == 2 ? 2 : 1;
        // Blanks need no glyph but still advance col, which is why each glyph keeps its own
        // column.
        if (u != u' ' && u != u'\u3000') {
            text.append(QChar(u));
            cells.append(col);
            widths.append(span);
        }
        col += span;
        i += w;
    }
    const int baseline = y + ascent_;
    if (!text.isEmpty()) {
        const QVector<quint32> glyphs = raw_.glyphIndexesForString(text);
        const QVector<QPointF> advances = raw_.advancesForGlyphIndexes(glyphs);
        QVector<QPointF> positions(glyphs.size());
        for (qsizetype k = 0; k < glyphs.size(); ++k) {
            const double slot = widths[k] * cell_;
            // With 8-pixel cells, a double-byte glyph 13 wide has 3 pixels spare in its slot of 16
            // and moves right by floor(1.5) = 1. A glyph wider than its slot starts at the slot's
            // left edge.
            const double offset = std::max(0.0, (slot - advances[k].x()) / 2.0);
            positions[k] = QPointF(x + cells[k] * cell_ + std::floor(offset), baseline);
        }
        QGlyphRun run;
        run.setRawFont(raw_);
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        p.drawGlyphRun(QPointF(0, 0), run);
        if (fakeBold_) p.drawGlyphRun(QPointF(1, 0), run);
    }
    const int right = x + col * cell_;
    if (font_.underline()) p.drawLine(x, baseline + 1, right, baseline + 1);
    if (font_.strikeOut()) p.drawLine(x, y + height_ / 2, right, y + height_ / 2);
}

}  // namespace trovel::gui
