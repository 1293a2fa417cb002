// The behaviour of a document window without widgets: which record stands in the first row,
// which row is selected, and what every key does.
#pragma once

#include <string_view>

#include "core/data/doc_table.h"

namespace trovel {

constexpr int kRowCount = 55;  // rows 0..54
// The standard size of a document window, in twips: new windows open in it, and cascaded ones
// keep it.
constexpr int kChildWidth = 6720;
constexpr int kChildHeight = 4080;
constexpr int kSheetWidth = 15480;
constexpr int kHScrollSmall = 120;
constexpr int kHScrollLarge = 1200;
constexpr int kSheetMargin = 120;  // twips left of the text, and as much right of the longest line

// The width of the sheet in twips: kSheetWidth, or more when the longest line needs it.
// `cellWidth` is the width of one character cell in twips.
int SheetWidth(int longestCells, int cellWidth);

// The most character cells that a line of the slot takes: its header lines, its column heading
// and its records. A character takes one cell per byte (a double-byte character two).
int LongestLineCells(const DocSlot& d, std::string_view heading);

enum class ChildKey {
    Up,
    Down,
    Left,
    Right,
    PageUp,
    PageDown,
    Home,
    End,
    Insert,
    Space,
    Tab,
    M,
    KeypadStar,
    ColonStar,
    Other
};

struct KeyResult {
    bool redraw = false;  // topLine or the selection changed
    int horizontal = 0;   // twips to scroll the sheet by
    bool toggleInsert = false;
};

class ChildView {
public:
    ChildView(DocTable& docs, int slot) : docs_(docs), slot_(slot) { }
    int slot() const { return slot_; }

    // Rows that fit the window (at least 1, at most kRowCount); the page size of the scroll
    // bar. A selection below the last visible row moves up to it.
    void setVisibleRows(int rows);
    int visibleRows() const { return visible_; }

    // The scroll bar's range: 1 .. lineCount (at least 1).
    int maxTop() const;
    // Sets topLine (clamped to the range) and fixes the selection as a redraw does.
    void scrollTo(int top);
    // After records changed: the selection moves up when it stands beyond the last record.
    void fixSelection();

    // Selecting row r with the mouse; false when nothing changed.
    bool select(int row);

    // A key with its modifiers. Toggling a mark goes through ToggleMark.
    KeyResult key(ChildKey k, bool shift, bool ctrl, bool alt);

private:
    KeyResult down();
    DocTable& docs_;
    int slot_;
    int visible_ = 1;
};

}  // namespace trovel
