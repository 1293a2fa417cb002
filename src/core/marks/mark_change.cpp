/*
 * Counts the marks of the chosen scope for the option captions and carries out the change from one
 * state to another. The slot is taken once, in the constructor, and later calls keep to it
 * whichever window is current by then. Captions are worked out from the documents' counters at
 * each call, so they follow the scope and the two states without any refresh step. accept()
 * gathers the slots of the scope, rewrites the marks, and only then tells the host what to redraw.
 */
#include "core/marks/mark_change.h"

#include <vector>

#include "core/data/toggle_mark.h"
#include "core/platform/host.h"

namespace trovel {

const char* MarkStateName(Mark state)
{
    switch (state) {
    case kUnmarked: return "未マーク";
    case kSavedMark: return "既在マーク";
    case kNewMark: return "新規マーク";
    }
    return "";
}

std::string MarkOptionCaption(Mark state, long long count)
{
    return std::string(MarkStateName(state)) + " (" + std::to_string(count) + "個)";
}

MarkChangeModel::MarkChangeModel(DocTable& docs, const SoundPlayer& sounds)
    : docs_(docs), sounds_(sounds), slot_(docs.currentSlot())
{
    // An empty data slot disables the option as well, so the scope starts as ThisWindow only over
    // an occupied slot.
    thisWindowEnabled_ = IsDataSlot(slot_) && docs_[slot_].occupied();
    scope_ = thisWindowEnabled_ ? MarkScope::ThisWindow : MarkScope::AllWindows;
    setFrom(kSavedMark);
}

void MarkChangeModel::setScope(MarkScope scope)
{
    if (scope == MarkScope::ThisWindow && !thisWindowEnabled_) return;
    scope_ = scope;
}

void MarkChangeModel::setFrom(Mark state)
{
    from_ = state;
    // An earlier setTo() choice is dropped here. from_ and to_ must differ, because toCounts()
    // adds to one count and then clears the other.
    to_ = state == kUnmarked ? kSavedMark : kUnmarked;
}

void MarkChangeModel::setTo(Mark state)
{
    if (state != from_) to_ = state;
}

MarkChangeModel::Counts MarkChangeModel::fromCounts() const
{
    long long lines = 0, saved = 0, fresh = 0;
    if (scope_ == MarkScope::ThisWindow) {
        const DocSlot& d = docs_[slot_];
        lines = d.lineCount();
        saved = d.savedMarkCount();
        fresh = d.newMarkCount();
    } else {
        lines = docs_.totals().lineCount;
        saved = docs_.totals().savedMarkCount;
        fresh = docs_.totals().newMarkCount;
    }
    // The order is that of the Mark values, since the captions index with them. With 10 lines, 3
    // saved and 2 new marks this gives 5, 3, 2; changing saved to unmarked previews 8, 0, 2.
    return {lines - saved - fresh, saved, fresh};
}

MarkChangeModel::Counts MarkChangeModel::toCounts() const
{
    Counts c = fromCounts();
    c[to_] += c[from_];
    c[from_] = 0;
    return c;
}

std::string MarkChangeModel::fromCaption(Mark state) const { return MarkOptionCaption(state, fromCounts()[state]); }
std::string MarkChangeModel::toCaption(Mark state) const { return MarkOptionCaption(state, toCounts()[state]); }

long long MarkChangeModel::accept()
{
    WaitCursor wait;
    std::vector<int> slots;
    if (scope_ == MarkScope::ThisWindow) {
        slots.push_back(slot_);
    } else {
        for (int s = 1; s <= kMaxDataSlot; ++s)
            if (docs_[s].occupied()) slots.push_back(s);
    }
    long long changed = 0;
    for (int s : slots) {
        DocSlot& d = docs_[s];
        // Nothing to do in a window without records of the from-state; the scan is skipped
        // where the counters already say so.
        const long long have = from_ == kNewMark     ? d.newMarkCount()
                               : from_ == kSavedMark ? d.savedMarkCount()
                                                     : d.lineCount() - d.newMarkCount() - d.savedMarkCount();
        if (have <= 0) continue;
        long long here = 0;
        for (int r = 1; r <= d.lineCount(); ++r) {
            // Records count from 1, the marks array from 0.
            if (d.marks()[static_cast<std::size_t>(r - 1)] != from_) continue;
            docs_.setMark(s, r, to_);
            ++here;
        }
        // A window in which no record changed keeps its title.
        if (here > 0) MarkDocumentChanged(docs_, s);
        changed += here;
    }
    for (int s : slots) host().viewRedraw(s);
    // Result slots have negative numbers. They are redrawn in either scope, as their lines stand
    // for records of data windows.
    for (int s = kMinResultSlot; s <= -1; ++s)
        if (docs_[s].occupied()) host().viewRedraw(s);
    host().countersChanged();
    sounds_.playEvent(kSoundMarkChange);
    return changed;
}

}  // namespace trovel
