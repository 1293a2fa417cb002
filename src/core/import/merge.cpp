#include "core/import/merge.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <new>

#include "core/data/doc_table.h"
#include "core/data/erase_places.h"
#include "core/data/limit_messages.h"
#include "core/platform/worker_threads.h"
#include "core/text/columns.h"
#include "core/text/sjis.h"

namespace trovel {

namespace {

// The parameters of the four importable networks, one table.
const MergeParams kParams[] = {
    /* NIFTY-Serve */ {MergeMode::Sequence, NumberRule::FirstFour, 7, 31, 38, 33, 4, 0, true},
    /* PC-VAN      */ {MergeMode::Sequence, NumberRule::FirstFour, 6, 43, 53, 45, 7, 0, true},
    /* ゆいNET     */ {MergeMode::Lookup, NumberRule::FirstThree, 5, 20, 27, 22, 4, 44, true},
    /* 東京BBS     */ {MergeMode::Lookup, NumberRule::DotFilled, 0, 0, 0, 0, 0, 24, false},
};

bool SameEntry(const Columns& a, const Columns& b, const MergeParams& p)
{
    if (p.sameFrom == 0) return true;
    const int length = p.sameTo - p.sameFrom + 1;
    return a.mid(p.sameFrom, length) == b.mid(p.sameFrom, length) && a.from(p.sameRest) == b.from(p.sameRest);
}

double References(const Columns& line, const MergeParams& p)
{
    return sj::NumberOfField(line.mid(p.refsFrom, p.refsLength));
}

// The listing flags the entry as deleted: "*" in the flag column. The column begins at its byte
// offset when the characters before it are single bytes.
// `single` is the line's single-byte part measured to at least the column, when known.
bool Flagged(std::string_view line, std::size_t single, const MergeParams& p)
{
    if (p.flagColumn <= 0) return false;
    const auto before = static_cast<std::size_t>(p.flagColumn - 1);
    if (single == kSingleUnmeasured) single = sj::SingleBytePrefix(line, before);
    if (single >= before) return before < line.size() && line[before] == '*';
    return Columns(line).at(p.flagColumn) == "*";
}

// RecordNumber of a line: a leading run of "･" (at most four) passed over and the rest of the
// first five characters read. When those five are single bytes they are its first five bytes.
double DotFilledNumber(std::string_view line)
{
    // The usual line: the run of "･" (A5) and digits up to the fifth byte, read as one word
    // (byte k of the line is byte k of the word).
    if (line.size() >= 8) {
        constexpr std::uint64_t ones = 0x0101010101010101ULL, highs = ones * 0x80;
        std::uint64_t w;
        std::memcpy(&w, line.data(), sizeof w);
        if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
        const std::uint64_t dots = (w ^ 0xA5A5A5A5ULL) & 0xFFFFFFFFULL;  // zero bytes for "･" in the first four
        const int run = dots == 0 ? 4 : std::countr_zero(dots) / 8;
        const std::uint64_t number = (0xFFFFFFFFFFULL >> (8 * run)) << (8 * run);  // bytes run..4
        // Per byte below 80, the top bit of its sum with 50 is set from "0" on, that of its sum
        // with 46 from ":" on.
        const std::uint64_t low = w & ~highs;
        const std::uint64_t digits = (low + ones * 0x50) & ~(low + ones * 0x46) & ~w & highs;
        if ((digits & number) == (number & highs)) {
            // The digits moved to the top of the word, the bytes below them leading zeros, then
            // summed up pairwise: tens, hundreds, ten-thousands.
            std::uint64_t v = (w & number & (ones * 0x0F)) << 24;
            v = (v * 10 + (v >> 8)) & 0x00FF00FF00FF00FFULL;
            v = (v * 100 + (v >> 16)) & 0x0000FFFF0000FFFFULL;
            v = (v * 10000 + (v >> 32)) & 0xFFFFFFFFULL;
            return static_cast<double>(v);
        }
    }
    if (line.size() >= 5) {
        const auto* b = reinterpret_cast<const unsigned char*>(line.data());
        std::size_t i = 0;
        while (i < 4 && b[i] == 0xA5) ++i;
        long v = 0;
        for (; i < 5; ++i) {
            const unsigned d = b[i] - static_cast<unsigned>('0');
            if (d > 9) break;
            v = v * 10 + static_cast<long>(d);
        }
        if (i == 5) return static_cast<double>(v);
    }
    const std::size_t n = std::min<std::size_t>(line.size(), 5);
    std::size_t single = 0;
    while (single < n && !sj::IsLead(static_cast<unsigned char>(line[single]))) ++single;
    if (single < n) return RecordNumber(line);
    std::size_t k = 0;
    while (k < 4 && k < single && static_cast<unsigned char>(line[k]) == 0xA5) ++k;
    return sj::NumberOfField(line.substr(k, single - k));
}

}  // namespace

double EntryNumber(std::string_view line, NumberRule rule)
{
    switch (rule) {
    case NumberRule::FirstFour: return sj::NumberOfFirst(line, 4);
    case NumberRule::FirstThree: return sj::NumberOfFirst(line, 3);
    case NumberRule::DotFilled: return DotFilledNumber(line);
    }
    return 0;
}

namespace {

// The numbers of the records by a rule, one loop per rule, so that the rule is not chosen again
// for every record.
std::vector<double> RecordNumbers(const LineStore& lines, NumberRule rule)
{
    std::vector<double> numbers(static_cast<std::size_t>(lines.size()));
    const auto fill = [&](auto number) {
        for (int i = 0; i < lines.size(); ++i) numbers[static_cast<std::size_t>(i)] = number(lines[i]);
    };
    switch (rule) {
    case NumberRule::FirstFour: fill([](std::string_view l) { return sj::NumberOfFirst(l, 4); }); break;
    case NumberRule::FirstThree: fill([](std::string_view l) { return sj::NumberOfFirst(l, 3); }); break;
    case NumberRule::DotFilled: fill(DotFilledNumber); break;
    }
    return numbers;
}

ImportRun::SlotNumbers NumbersOfSlot(const DocSlot& d, NumberRule rule)
{
    ImportRun::SlotNumbers n{RecordNumbers(d.lines(), rule), false};
    n.descending = std::is_sorted(n.numbers.rbegin(), n.numbers.rend());
    return n;
}

// The record numbers of the current slot, kept in step with every change the merge makes, so
// that looking a number up does not read the records again.
void EnsureNumbers(ImportRun& run, const MergeParams& p)
{
    const DocSlot& d = run.docs[run.targetSlot];
    const auto count = static_cast<std::size_t>(d.lineCount());
    if (run.cachedSlot == run.targetSlot && run.numbers.size() == count) return;
    if (run.cachedSlot != run.targetSlot) {
        // The removals of the slot left were applied before: its numbers are those of its
        // records.
        if (run.cachedSlot != 0 && run.removed.empty())
            run.numbersLeft[static_cast<std::size_t>(run.cachedSlot)] = {std::move(run.numbers), run.numbersDescending};
        run.cachedSlot = run.targetSlot;
        ImportRun::SlotNumbers& left = run.numbersLeft[static_cast<std::size_t>(run.targetSlot)];
        const bool usable = left.numbers.size() == count;
        run.numbers = std::move(left.numbers);
        run.numbersDescending = left.descending;
        left = {};
        if (usable) return;
    }
    ImportRun::SlotNumbers n = NumbersOfSlot(d, p.number);
    run.numbers = std::move(n.numbers);
    run.numbersDescending = n.descending;
}

// The number of record pos (from 1); past the last record it is 0.
double NumberAt(const ImportRun& run, long long pos)
{
    return pos >= 1 && pos <= static_cast<long long>(run.numbers.size())
               ? run.numbers[static_cast<std::size_t>(pos - 1)]
               : 0.0;
}

void MarkSlotChanged(ImportRun& run, int slot) { run.touched[static_cast<std::size_t>(slot)] = true; }

bool IsRemoved(const ImportRun& run, long long pos)
{
    return !run.removed.empty() && std::binary_search(run.removed.begin(), run.removed.end(), pos - 1);
}

// Takes the removed records out; returns the place record pos has then (pos past the last
// record: the place past the last one).
long long CompactSlot(ImportRun& run, long long pos)
{
    if (run.removed.empty()) return pos;
    const auto before = std::lower_bound(run.removed.begin(), run.removed.end(), pos - 1) - run.removed.begin();
    run.docs.eraseRecords(run.cachedSlot, run.removed);
    ErasePlaces(run.numbers, run.removed);
    run.removed.clear();
    return pos - before;
}

// The record is logged and flagged as removed; it stays in place, read as before, until the
// slot is compacted.
void RemoveRecord(ImportRun& run, long long pos)
{
    const int slot = run.targetSlot;
    LogDeletion(run, slot, static_cast<int>(pos));
    const int place = static_cast<int>(pos - 1);
    run.removed.insert(std::upper_bound(run.removed.begin(), run.removed.end(), place), place);
    ++run.deletedCount;
    MarkSlotChanged(run, slot);
}

void RemoveRecordNow(ImportRun& run, long long pos)
{
    const int slot = run.targetSlot;
    LogDeletion(run, slot, static_cast<int>(pos));
    run.docs.eraseRecord(slot, static_cast<int>(pos - 1));
    run.numbers.erase(run.numbers.begin() + (pos - 1));
    ++run.deletedCount;
    MarkSlotChanged(run, slot);
}

// False when the slot is full: the entry is refused, with the limit message once per slot.
bool InsertRecord(ImportRun& run, long long pos, std::string_view entry, double number)
{
    const int slot = run.targetSlot;
    if (run.docs[slot].lineCount() >= kMaxRecords) {
        if (!run.limitShown[static_cast<std::size_t>(slot)]) {
            run.limitShown[static_cast<std::size_t>(slot)] = true;
            ShowLimitMessage(run.sounds, 6);
        }
        ++run.refusedCount;
        return false;
    }
    run.docs.insertRecord(slot, static_cast<int>(pos - 1), entry);
    run.numbers.insert(run.numbers.begin() + (pos - 1), number);
    ++run.addedCount;
    MarkSlotChanged(run, slot);
    return true;
}

// Record pos, whose number is the entry's, as an entry of other text finds it: refreshed when it
// is the same entry with a grown count, replaced when it is another. Out of the way of the
// usual case of the same text.
[[gnu::noinline]] void Replace(ImportRun& run, long long pos, std::string_view text, std::string_view entry,
                               const MergeParams& p)
{
    const int slot = run.targetSlot;
    const Columns record(text);
    const Columns line(entry);
    if (SameEntry(record, line, p)) {
        if (References(record, p) < References(line, p)) {
            run.docs.setRecordText(slot, static_cast<int>(pos - 1), entry);
            ++run.updatedCount;
            MarkSlotChanged(run, slot);
        }
        return;
    }
    LogDeletion(run, slot, static_cast<int>(pos));
    run.docs.setRecordText(slot, static_cast<int>(pos - 1), entry);
    run.docs.setMark(slot, static_cast<int>(pos), kUnmarked);
    ++run.updatedCount;
    ++run.deletedCount;
    MarkSlotChanged(run, slot);
}

// The same for any entry.
inline void RefreshOrReplace(ImportRun& run, long long pos, std::string_view entry, const MergeParams& p)
{
    const int slot = run.targetSlot;
    const std::string_view text = run.docs[slot].lines()[static_cast<int>(pos - 1)];
    // The same line again, the usual case of a library listed anew: the same entry with the
    // same count, which changes nothing.
    if (text == entry) return;
    Replace(run, pos, text, entry, p);
}

}  // namespace

const MergeParams& MergeParamsOf(int net)
{
    switch (net) {
    case 2: return kParams[1];
    case 4: return kParams[2];
    case 5: return kParams[3];
    default: return kParams[0];
    }
}

void ApplyRemovals(ImportRun& run) { CompactSlot(run, 1); }

void NumberSlotsAhead(ImportRun& run, int net)
{
    const NumberRule rule = MergeParamsOf(net).number;
    std::vector<int> slots;
    for (int s = 1; s <= kMaxDataSlot; ++s) {
        const DocSlot& d = run.docs[s];
        if (d.occupied() && d.netIndex == net && s != run.cachedSlot &&
            run.numbersLeft[static_cast<std::size_t>(s)].numbers.size() != static_cast<std::size_t>(d.lineCount()))
            slots.push_back(s);
    }
    // Each slot's records are read by one thread, its numbers written to its own place. Without
    // the memory for them, the merge works them out when it comes to the slot, as it can.
    const std::size_t threads = std::min<std::size_t>(slots.size(), static_cast<std::size_t>(SpareProcessors()) + 1);
    RunOnThreads(slots.size(), threads, [&](std::size_t k) {
        const int s = slots[k];
        try {
            run.numbersLeft[static_cast<std::size_t>(s)] = NumbersOfSlot(run.docs[s], rule);
        } catch (const std::bad_alloc&) { }
    });
}

void MergeEntry(ImportRun& run, std::string_view entry, const MergeParams& p)
{
    MergeEntry(run, entry, EntryNumber(entry, p.number), p);
}

// The merge's general steps, apart from the usual entry, so that the latter stays light.
void detail::MergeChanged(ImportRun& run, std::string_view entry, double number, const MergeParams& p,
                          std::size_t single)
{
    if (!run.removed.empty() && (p.mode == MergeMode::Sequence || run.cachedSlot != run.targetSlot)) ApplyRemovals(run);
    EnsureNumbers(run, p);

    if (p.mode == MergeMode::Sequence) {
        // Numbers fall within a block; one that does not starts a new block, so that a
        // library listed twice in a row is compared again instead of being doubled.
        if (run.inRun == 1 && number >= run.lastNumber) RestartMerge(run);
        // Past the last record the number reads as 0; the cursor stops there even for an
        // entry number below 0.
        const auto inside = [&] { return run.mergePos <= static_cast<long long>(run.numbers.size()); };
        while (inside() && number < NumberAt(run, run.mergePos)) {
            if (run.inRun == 0) ++run.mergePos;
            else RemoveRecordNow(run, run.mergePos);
        }
        run.inRun = 1;
        run.lastNumber = number;
        if (run.mergePos <= static_cast<long long>(run.numbers.size()) && number == NumberAt(run, run.mergePos)) {
            RefreshOrReplace(run, run.mergePos, entry, p);
        } else if (!InsertRecord(run, run.mergePos, entry, number)) {
            return;
        }
        ++run.mergePos;
        return;
    }

    // Lookup: the first record whose number is not greater than the entry's, or past the end.
    long long pos;
    if (run.numbersDescending) {
        // A listing goes down the numbers as the records do: the place is most often the one
        // after the last entry's, or the last entry's own when that record went.
        const auto size = static_cast<long long>(run.numbers.size());
        const auto fits = [&](long long p) {
            return p >= 1 && p <= size + 1 && (p == 1 || number < NumberAt(run, p - 1)) &&
                   (p == size + 1 || !(number < NumberAt(run, p)));
        };
        if (fits(run.mergePos + 1)) {
            pos = run.mergePos + 1;
        } else if (fits(run.mergePos)) {
            pos = run.mergePos;
        } else {
            const auto it =
                std::partition_point(run.numbers.begin(), run.numbers.end(), [&](double v) { return number < v; });
            pos = (it - run.numbers.begin()) + 1;
        }
        // Removed records keep their numbers, so the order holds; the place is the first record
        // after them.
        while (pos <= size && IsRemoved(run, pos)) ++pos;
    } else {
        ApplyRemovals(run);
        pos = 1;
        while (pos <= static_cast<long long>(run.numbers.size()) && number < NumberAt(run, pos)) ++pos;
    }
    const bool equal = pos <= static_cast<long long>(run.numbers.size()) && number == NumberAt(run, pos);
    const bool flagged = Flagged(entry, single, p);
    run.mergePos = pos;
    if (flagged && equal) {
        RemoveRecord(run, pos);
        return;
    }
    // 東京BBS never refreshes a record, nor takes in an entry flagged as deleted.
    if (!p.refreshEqual && (equal || flagged)) return;
    if (!run.removed.empty()) run.mergePos = pos = CompactSlot(run, pos);
    if (equal) RefreshOrReplace(run, pos, entry, p);
    else InsertRecord(run, pos, entry, number);
}

}  // namespace trovel
