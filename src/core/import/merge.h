// Putting one entry line of a listing into the current slot: added when new, refreshed when
// its reference count grew, replaced when its number now belongs to another entry, and
// records the listing shows as gone removed.
#pragma once

#include <cstddef>
#include <string_view>

#include "core/data/doc_table.h"
#include "core/import/import_run.h"

namespace trovel {

enum class MergeMode { Sequence, Lookup };
enum class NumberRule { FirstFour, FirstThree, DotFilled };

// How one network's listing lines are compared.
struct MergeParams {
    MergeMode mode;
    NumberRule number;
    // Same entry: characters sameFrom..sameTo equal and everything from sameRest on equal
    // (sameFrom 0: not tested).
    int sameFrom, sameTo, sameRest;
    int refsFrom, refsLength;  // reference count (refsFrom 0: not used)
    int flagColumn;            // "*" there removes the entry (0: none)
    bool refreshEqual;         // equal numbers without the flag: refresh or replace
};

// The parameters of a network (1, 2, 4 or 5).
const MergeParams& MergeParamsOf(int net);

// The entry number of a line by a rule.
double EntryNumber(std::string_view line, NumberRule rule);

// Merges the entry line into the run's target slot with the network's parameters.
void MergeEntry(ImportRun& run, std::string_view entry, const MergeParams& params);

// What a parser gives for an entry's single-byte part when it has not measured it.
inline constexpr std::size_t kSingleUnmeasured = static_cast<std::size_t>(-1);

namespace detail {
// Every merge but the usual one of MergeEntry below.
void MergeChanged(ImportRun& run, std::string_view entry, double number, const MergeParams& params,
                  std::size_t single);
}  // namespace detail

// The same, for a parser that has read the entry's number by the network's rule already.
// `single` is the entry's leading single-byte part, sj::SingleBytePrefix(entry, limit) for a
// limit of at least the flag column, when the parser knows it; kSingleUnmeasured otherwise.
// The usual entry is taken here, inline in the parser's loop, without a call.
inline void MergeEntry(ImportRun& run, std::string_view entry, double number, const MergeParams& p,
                       std::size_t single = kSingleUnmeasured)
{
    if (!IsDataSlot(run.targetSlot)) return;
    // The usual entry of a library listed anew: in a block, the record at the cursor has the
    // entry's number and text, and no record waits to be removed. Only the cursor moves on.
    if (p.mode == MergeMode::Sequence && run.removed.empty() && run.cachedSlot == run.targetSlot &&
        !(run.inRun == 1 && number >= run.lastNumber)) {
        const long long pos = run.mergePos;
        const DocSlot& d = run.docs[run.targetSlot];
        if (pos >= 1 && pos <= static_cast<long long>(run.numbers.size()) &&
            run.numbers.size() == static_cast<std::size_t>(d.lineCount()) &&
            run.numbers[static_cast<std::size_t>(pos - 1)] == number && d.lines()[static_cast<int>(pos - 1)] == entry) {
            run.inRun = 1;
            run.lastNumber = number;
            ++run.mergePos;
            return;
        }
    }
    detail::MergeChanged(run, entry, number, p, single);
}

// Takes the records the merge has removed out of the slot. The merge does so itself before it
// changes the slot otherwise and when it restarts; whoever reads the slot after the last entry
// of a listing calls it first.
void ApplyRemovals(ImportRun& run);

// Works out the record numbers of the network's slots that the run keeps none of yet, on worker
// threads, so that the merge has them at hand when a listing first comes to a slot (instead of
// reading the records then).
void NumberSlotsAhead(ImportRun& run, int net);

// The merge cursor restarts (a new block or a new slot).
inline void RestartMerge(ImportRun& run)
{
    ApplyRemovals(run);
    run.mergePos = 1;
    run.inRun = 0;
}

}  // namespace trovel
