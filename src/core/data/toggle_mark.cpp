#include "core/data/toggle_mark.h"

#include "core/data/doc_table.h"
#include "core/platform/host.h"

namespace trovel {

namespace {

// Applies the toggle to record r of a data slot; the window is marked changed.
void ToggleRecord(DocTable& docs, int slot, int r)
{
    const DocSlot& d = docs[slot];
    const auto now = static_cast<Mark>(d.marks()[static_cast<std::size_t>(r - 1)]);
    docs.setMark(slot, r, now == kUnmarked ? kNewMark : kUnmarked);
    MarkDocumentChanged(docs, slot);
}

}  // namespace

void MarkDocumentChanged(DocTable& docs, int slot)
{
    DocSlot& d = docs[slot];
    if (d.changed) return;
    d.changed = true;
    host().viewTitleChanged(slot);
}

void ToggleMark(DocTable& docs, int row)
{
    const int slot = docs.currentSlot();
    if (slot == 0 || !docs[slot].occupied()) return;
    DocSlot& d = docs[slot];
    const int r = d.topLine + row;
    if (IsDataSlot(slot)) {
        if (r < 1 || r > d.lineCount()) return;
        ToggleRecord(docs, slot, r);
        host().viewRedraw(slot);
    } else {
        // A result line acts on the record it came from, and only while that record is still
        // the same; the result window's own title does not change.
        if (!IsLinkLive(docs, slot, r)) return;
        const int source = d.linkSlot[static_cast<std::size_t>(r - 1)];
        ToggleRecord(docs, source, d.linkLine[static_cast<std::size_t>(r - 1)]);
        host().viewRedraw(source);
        host().viewRedraw(slot);
    }
    host().countersChanged();
}

}  // namespace trovel
