/*
 * Moves through a slot's records by changing topLine and selRow in the shared document table, so
 * the view itself holds only the slot number and the visible row count. Keys either move the
 * selection within the window or go through scrollTo, which clamps topLine and then repairs the
 * selection. The caller gets a KeyResult saying what to redraw, scroll or switch.
 */
#include "core/data/child_view.h"

#include <algorithm>

#include "core/data/doc_table.h"
#include "core/data/toggle_mark.h"

namespace trovel {

int SheetWidth(int longestCells, int cellWidth)
{
    // Worked out in 64 bits so that a long line cannot overflow before the clamp: 200 cells of 100
    // twips need 20240.
    const long long needed =
        2LL * kSheetMargin + static_cast<long long>(std::max(0, longestCells)) * std::max(0, cellWidth);
    return static_cast<int>(std::clamp<long long>(needed, kSheetWidth, 1 << 30));
}

int LongestLineCells(const DocSlot& d, std::string_view heading)
{
    std::size_t longest = std::max({d.msg1.size(), d.msg2.size(), heading.size()});
    const LineStore& lines = d.lines();
    for (int i = 0; i < lines.size(); ++i) longest = std::max(longest, lines[i].size());
    return static_cast<int>(std::min<std::size_t>(longest, 1 << 24));
}

void ChildView::setVisibleRows(int rows)
{
    // Only kRowCount rows exist: a taller window shows no more records, so paging and the
    // last-row rule of Down work with at most that many.
    visible_ = std::clamp(rows, 1, kRowCount);
    DocSlot& d = docs_[slot_];
    if (d.selRow >= visible_) d.selRow = std::min(visible_, kRowCount) - 1;
}

// At least 1 even for an empty document, which keeps the bounds of the clamp in scrollTo in order.
int ChildView::maxTop() const { return std::max(1, docs_[slot_].lineCount()); }

void ChildView::fixSelection()
{
    DocSlot& d = docs_[slot_];
    if (d.topLine + d.selRow > d.lineCount()) {
        // The row that shows the last record: with 8 records, topLine 5 and selRow 6, it is row 3.
        // When topLine itself lies past the end the row is negative and selRow stays as it is.
        const int row = d.lineCount() - d.topLine;
        if (row >= 0 && row < kRowCount) d.selRow = row;
    }
}

void ChildView::scrollTo(int top)
{
    // selRow is kept, so scrolling selects a different record in the same row unless that row
    // falls past the end.
    docs_[slot_].topLine = std::clamp(top, 1, maxTop());
    fixSelection();
}

bool ChildView::select(int row)
{
    DocSlot& d = docs_[slot_];
    if (row == d.selRow || row < 0 || row >= kRowCount || d.topLine + row > d.lineCount()) return false;
    d.selRow = row;
    return true;
}

KeyResult ChildView::down()
{
    KeyResult r;
    DocSlot& d = docs_[slot_];
    if (d.selRow >= visible_ - 1) {
        // On the last visible row the window scrolls by one instead, but only while a record
        // follows the selected one.
        if (d.topLine + d.selRow < d.lineCount() && d.topLine < maxTop()) {
            scrollTo(d.topLine + 1);
            r.redraw = true;
        }
    } else if (d.topLine + d.selRow + 1 <= d.lineCount() && d.selRow + 1 < kRowCount) {
        ++d.selRow;
        r.redraw = true;
    }
    return r;
}

KeyResult ChildView::key(ChildKey k, bool shift, bool ctrl, bool alt)
{
    KeyResult r;
    DocSlot& d = docs_[slot_];
    if (ctrl || alt) return r;
    if (shift) {
        switch (k) {
        case ChildKey::Left: r.horizontal = -kHScrollLarge; break;
        case ChildKey::Right: r.horizontal = kHScrollLarge; break;
        case ChildKey::M:
        case ChildKey::ColonStar:
            // With Shift, only these two keys still toggle the mark; Space and Tab do nothing.
            ToggleMark(docs_, d.selRow);
            r.redraw = true;
            break;
        default: break;
        }
        return r;
    }
    switch (k) {
    case ChildKey::Up:
        if (d.selRow == 0) {
            if (d.topLine > 1) {
                scrollTo(d.topLine - 1);
                r.redraw = true;
            }
        } else {
            --d.selRow;
            r.redraw = true;
        }
        break;
    case ChildKey::Down: r = down(); break;
    case ChildKey::Left: r.horizontal = -kHScrollSmall; break;
    case ChildKey::Right: r.horizontal = kHScrollSmall; break;
    case ChildKey::PageUp:
        scrollTo(d.topLine - visible_);
        r.redraw = true;
        break;
    case ChildKey::PageDown:
        scrollTo(d.topLine + visible_);
        r.redraw = true;
        break;
    case ChildKey::Home:
        scrollTo(1);
        r.redraw = true;
        break;
    case ChildKey::End:
        // The last record becomes the first row, and fixSelection then brings the selection up to
        // row 0.
        scrollTo(d.lineCount());
        r.redraw = true;
        break;
    case ChildKey::Insert: r.toggleInsert = true; break;
    case ChildKey::Space:
        // The mark is toggled before down moves the selection, so it lands on the record the user
        // was on.
        ToggleMark(docs_, d.selRow);
        r = down();
        // Set after the assignment from down, which reports no redraw on the last record although
        // the mark has changed.
        r.redraw = true;
        break;
    case ChildKey::Tab:
    case ChildKey::M:
    case ChildKey::KeypadStar:
    case ChildKey::ColonStar:
        ToggleMark(docs_, d.selRow);
        r.redraw = true;
        break;
    case ChildKey::Other: break;
    }
    return r;
}

}  // namespace trovel
