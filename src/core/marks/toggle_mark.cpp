#include "core/marks/toggle_mark.h"

#include "core/data/doc_table.h"
#include "core/platform/host.h"

namespace trovel {

namespace {

// Applies the toggle to record r of a data slot; the window is marked changed.
void ToggleRecord(int slot, int r)
{
    const DocSlot& d = Docs[slot];
    const auto now = static_cast<Mark>(d.marks()[static_cast<std::size_t>(r - 1)]);
    Docs.setMark(slot, r, now == kUnmarked ? kNewMark : kUnmarked);
    MarkDocumentChanged(slot);
}

}  // namespace

void MarkDocumentChanged(int slot)
{
    DocSlot& d = Docs[slot];
    if (d.changed) return;
    d.changed = true;
    host().viewTitleChanged(slot);
}

void ToggleMark(int row)
{
    const int slot = Docs.currentSlot();
    if (slot == 0 || !Docs[slot].occupied()) return;
    DocSlot& d = Docs[slot];
    const int r = d.topLine + row;
    if (IsDataSlot(slot)) {
        if (r < 1 || r > d.lineCount()) return;
        ToggleRecord(slot, r);
        host().viewRedraw(slot);
    } else {
        // A result line acts on the record it came from, and only while that record is still
        // the same; the result window's own title does not change.
        if (!IsLinkLive(Docs, slot, r)) return;
        const int source = d.linkSlot[static_cast<std::size_t>(r - 1)];
        ToggleRecord(source, d.linkLine[static_cast<std::size_t>(r - 1)]);
        host().viewRedraw(source);
        host().viewRedraw(slot);
    }
    host().countersChanged();
}

}  // namespace trovel
