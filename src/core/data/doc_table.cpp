/*
 * Keeps the records and marks of the document slots together with running counts, so that totals
 * can be read without rescanning. Mark changes pass through countMark, which moves the slot's
 * counter and the table's total by the same amount; result slots hold records but add nothing to
 * either. Window counts change only in setState, which release also goes through. Two helpers at
 * the end read record text: one tests whether a search result still matches its source, the other
 * extracts a record's number. Insertion and erasure count records from 0, setMark and the links
 * from 1.
 */
#include "core/data/doc_table.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/data/erase_places.h"
#include "core/text/sjis.h"

namespace trovel {

namespace {

// How many of marks are `a`, resp. `b`: sixteen marks a step, each byte tested exactly.
std::pair<int, int> CountTwoMarks(const std::vector<std::uint8_t>& marks, std::uint8_t a, std::uint8_t b)
{
    const std::uint8_t* p = marks.data();
    const std::size_t n = marks.size();
    int countA = 0, countB = 0;
    std::size_t i = 0;
#if defined(__SSE2__)
    // Sixteen marks a step: each byte lane counts its matches (a compare gives -1), and the
    // lanes are summed before any of them can pass 255.
    const __m128i va = _mm_set1_epi8(static_cast<char>(a)), vb = _mm_set1_epi8(static_cast<char>(b));
    const __m128i zero = _mm_setzero_si128();
    // Adds up sixteen byte counters: the SAD against zero leaves one sum per eight lanes, in
    // 16-bit words 0 and 4. Each sum is at most 8 * 255 = 2040, so it fits its word.
    const auto sum = [&zero](__m128i lanes) {
        const __m128i halves = _mm_sad_epu8(lanes, zero);
        return _mm_cvtsi128_si32(halves) + _mm_extract_epi16(halves, 4);
    };
    while (i + 16 <= n) {
        __m128i lanesA = zero, lanesB = zero;
        for (int k = 0; k < 255 && i + 16 <= n; ++k, i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            lanesA = _mm_sub_epi8(lanesA, _mm_cmpeq_epi8(v, va));
            lanesB = _mm_sub_epi8(lanesB, _mm_cmpeq_epi8(v, vb));
        }
        countA += sum(lanesA);
        countB += sum(lanesB);
    }
#endif
    // Takes the marks left over from the blocks of sixteen, or all of them without SSE2: of 100
    // marks, 96 go through the blocks and 4 through here.
    for (; i < n; ++i) {
        countA += p[i] == a;
        countB += p[i] == b;
    }
    return {countA, countB};
}

}  // namespace

std::string DocSlot::caption() const
{
    if (!occupied()) return {};
    std::string c = captionName;
    c += " [";
    c += captionLabel;
    c += ']';
    return c;
}

std::string DocSlot::title() const { return changed ? "*" + caption() : caption(); }

int DocTable::firstFreeDataSlot() const
{
    for (int s = 1; s <= kMaxDataSlot; ++s)
        if (!(*this)[s].occupied()) return s;
    // 0 lies in neither slot range, so it cannot be mistaken for a slot.
    return 0;
}

int DocTable::firstFreeResultSlot() const
{
    for (int s = kMinResultSlot; s <= -1; ++s)
        if (!(*this)[s].occupied()) return s;
    return 0;
}

void DocTable::setState(int slot, SlotState state)
{
    DocSlot& d = (*this)[slot];
    int& windows = IsDataSlot(slot) ? dataWindows_ : resultWindows_;
    // Leaving the old state before entering the new one makes a repeated Open harmless: the count
    // goes down and up by one.
    if (d.state_ == SlotState::Open) --windows;
    d.state_ = state;
    if (state == SlotState::Open) ++windows;
}

void DocTable::release(int slot)
{
    DocSlot& d = (*this)[slot];
    if (IsDataSlot(slot)) {
        // The counts must come out of the totals while the slot still holds them; likewise
        // setState needs the old state to know whether a window goes away.
        totals_.lineCount -= d.lineCount();
        totals_.newMarkCount -= d.newMarkCount_;
        totals_.savedMarkCount -= d.savedMarkCount_;
    }
    setState(slot, SlotState::Free);
    // Moved out rather than assigned, so that the old buffers are really given back (a string
    // assigned an empty one keeps its storage).
    {
        DocSlot old(std::move(d));
        d = DocSlot();
    }
    if (current_ == slot) current_ = 0;
}

// Adjusts counters only; the caller changes the mark itself and has made sure the slot is a data
// slot. An unmarked record is counted nowhere.
void DocTable::countMark(int slot, Mark mark, int delta)
{
    DocSlot& d = (*this)[slot];
    if (mark == kNewMark) {
        d.newMarkCount_ += delta;
        totals_.newMarkCount += delta;
    } else if (mark == kSavedMark) {
        d.savedMarkCount_ += delta;
        totals_.savedMarkCount += delta;
    }
}

void DocTable::setRecords(int slot, LineStore lines, std::vector<std::uint8_t> marks)
{
    DocSlot& d = (*this)[slot];
    if (IsDataSlot(slot)) {
        // Adds only the difference, so the old lines must still be in place: replacing 100 records
        // by 30 changes the total by -70.
        totals_.lineCount += lines.size() - d.lineCount();
        totals_.newMarkCount -= d.newMarkCount_;
        totals_.savedMarkCount -= d.savedMarkCount_;
        d.newMarkCount_ = d.savedMarkCount_ = 0;
        // Missing marks become unmarked and surplus ones are dropped, which keeps one mark per
        // record.
        marks.resize(static_cast<std::size_t>(lines.size()), kUnmarked);
        d.marks_ = std::move(marks);
        const auto [newMarks, savedMarks] = CountTwoMarks(d.marks_, kNewMark, kSavedMark);
        countMark(slot, kNewMark, newMarks);
        countMark(slot, kSavedMark, savedMarks);
    }
    d.lines_ = std::move(lines);
}

void DocTable::appendRecord(int slot, std::string_view text, Mark mark)
{
    DocSlot& d = (*this)[slot];
    d.lines_.push_back(text);
    if (IsDataSlot(slot)) {
        d.marks_.push_back(mark);
        ++totals_.lineCount;
        countMark(slot, mark, 1);
    }
}

void DocTable::insertRecord(int slot, int i, std::string_view text)
{
    DocSlot& d = (*this)[slot];
    d.lines_.insert(i, text);
    if (IsDataSlot(slot)) {
        d.marks_.insert(d.marks_.begin() + i, kUnmarked);
        ++totals_.lineCount;
    }
}

void DocTable::eraseRecord(int slot, int i)
{
    DocSlot& d = (*this)[slot];
    if (IsDataSlot(slot)) {
        // The mark is read before it is erased, since afterwards the index belongs to the next
        // record.
        countMark(slot, static_cast<Mark>(d.marks_[static_cast<std::size_t>(i)]), -1);
        d.marks_.erase(d.marks_.begin() + i);
        --totals_.lineCount;
    }
    d.lines_.erase(i);
}

void DocTable::eraseRecords(int slot, const std::vector<int>& places)
{
    DocSlot& d = (*this)[slot];
    if (IsDataSlot(slot)) {
        // All counts are taken before anything moves, while the places still fit the old order. A
        // place given twice would be counted twice.
        for (int i : places) countMark(slot, static_cast<Mark>(d.marks_[static_cast<std::size_t>(i)]), -1);
        totals_.lineCount -= static_cast<int>(places.size());
        ErasePlaces(d.marks_, places);
    }
    d.lines_.erase(places);
}

void DocTable::setRecordText(int slot, int i, std::string_view text) { (*this)[slot].lines_.set(i, text); }

void DocTable::setMark(int slot, int record, Mark mark)
{
    DocSlot& d = (*this)[slot];
    // Result slots have no marks, so a call for one is ignored, as is a record number outside the
    // slot.
    if (!IsDataSlot(slot) || record < 1 || record > d.lineCount()) return;
    std::uint8_t& m = d.marks_[static_cast<std::size_t>(record - 1)];
    countMark(slot, static_cast<Mark>(m), -1);
    m = mark;
    countMark(slot, mark, 1);
}

void DocTable::reverseRecords(int slot)
{
    DocSlot& d = (*this)[slot];
    d.lines_.reverse();
    std::reverse(d.marks_.begin(), d.marks_.end());
}

bool IsLinkLive(const DocTable& docs, int resultSlot, int line)
{
    const DocSlot& r = docs[resultSlot];
    // The link vectors are filled separately from the records, so their length is checked too.
    if (line < 1 || line > r.lineCount() || static_cast<std::size_t>(line) > r.linkSlot.size()) return false;
    const int src = r.linkSlot[static_cast<std::size_t>(line - 1)];
    const int rec = r.linkLine[static_cast<std::size_t>(line - 1)];
    if (!IsDataSlot(src)) return false;
    const DocSlot& d = docs[src];
    if (!d.occupied() || rec < 1 || rec > d.lineCount()) return false;
    // Comparing the text catches records that moved or were edited after linking: an insertion
    // above the source kills the link unless an equal record now stands at that place.
    return d.lines()[rec - 1] == sj::Mid(r.lines()[line - 1], 17);
}

double RecordNumber(std::string_view text)
{
    const std::string_view head = sj::Left(text, 5);
    int k = 0;
    // Stopping at four leaves at least the fifth character to read. With two 0xA5 bytes before
    // "125", k ends at 2 and reading starts at character 3, giving 125.
    while (k < 4 && k < static_cast<int>(head.size()) &&
           static_cast<unsigned char>(head[static_cast<std::size_t>(k)]) == 0xA5)
        ++k;
    return sj::NumberOf(sj::Mid(head, k + 1));
}

}  // namespace trovel
