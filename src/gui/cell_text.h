// Drawing Shift-JIS text on a grid of character cells, as a terminal does: a single-byte
// character takes one cell and a double-byte character two, whatever the font's own widths,
// so that columns line up with the heading.
#pragma once

#include <QFont>
#include <QRawFont>
#include <string_view>

class QPainter;

namespace trovel::gui {

class CellText {
public:
    explicit CellText(const QFont& font);

    const QFont& font() const { return font_; }
    int cellWidth() const { return cell_; }
    int lineHeight() const { return height_; }
    int ascent() const { return ascent_; }

    // Draws the text with its first cell at x and the top of its line at y, at most maxCells
    // cells of it (a line longer than the sheet is not looked at beyond it).
    void draw(QPainter& p, int x, int y, std::string_view sjis, int maxCells = 4096) const;

private:
    QFont font_;
    QRawFont raw_;
    bool fakeBold_ = false;
    int cell_ = 1;
    int height_ = 1;
    int ascent_ = 1;
};

}  // namespace trovel::gui
