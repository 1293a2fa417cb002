#include "core/data/doc_table.h"

#include <utility>

#include "core/text/sjis.h"

namespace trovel {

namespace {

void CountMark(int slot, Mark mark, int delta)
{
    DocSlot& d = DocTable[slot];
    if (mark == kNewMark) {
        d.newMarkCount += delta;
        DocTable.totals.newMarkCount += delta;
    } else if (mark == kSavedMark) {
        d.savedMarkCount += delta;
        DocTable.totals.savedMarkCount += delta;
    }
}

}  // namespace

void AppendRecord(int slot, std::string_view text, Mark mark)
{
    DocTable[slot].lines.push_back(text);
    CountAppended(slot, mark);
}

void CountAppended(int slot, Mark mark)
{
    DocSlot& d = DocTable[slot];
    if (IsDataSlot(slot)) {
        d.marks.push_back(mark);
        ++DocTable.totals.lineCount;
        CountMark(slot, mark, 1);
    }
}

void SetMark(int slot, int record, Mark mark)
{
    DocSlot& d = DocTable[slot];
    if (!IsDataSlot(slot) || record < 1 || record > d.lineCount()) return;
    std::uint8_t& m = d.marks[static_cast<std::size_t>(record - 1)];
    CountMark(slot, static_cast<Mark>(m), -1);
    m = mark;
    CountMark(slot, mark, 1);
}

void ReleaseSlot(int slot)
{
    DocSlot& d = DocTable[slot];
    if (IsDataSlot(slot)) {
        DocTable.totals.lineCount -= d.lineCount();
        DocTable.totals.newMarkCount -= d.newMarkCount;
        DocTable.totals.savedMarkCount -= d.savedMarkCount;
    }
    // Swapped out rather than assigned, so that the old buffers are really given back (a
    // string assigned an empty one keeps its storage).
    DocSlot old;
    std::swap(d, old);
}

void MarkChanged(int slot)
{
    DocSlot& d = DocTable[slot];
    d.title = "*" + d.caption;
}

bool IsLinkLive(int resultSlot, int line)
{
    const DocSlot& r = DocTable[resultSlot];
    if (line < 1 || line > r.lineCount() || static_cast<std::size_t>(line) > r.linkSlot.size()) return false;
    const int src = r.linkSlot[static_cast<std::size_t>(line - 1)];
    const int rec = r.linkLine[static_cast<std::size_t>(line - 1)];
    if (!IsDataSlot(src)) return false;
    const DocSlot& d = DocTable[src];
    if (!d.occupied() || rec < 1 || rec > d.lineCount()) return false;
    return d.lines[rec - 1] == sj::Mid(r.lines[line - 1], 17);
}

double RecordNumber(std::string_view text)
{
    const std::string_view head = sj::Left(text, 5);
    int k = 0;
    while (k < 4 && k < static_cast<int>(head.size()) &&
           static_cast<unsigned char>(head[static_cast<std::size_t>(k)]) == 0xA5)
        ++k;
    return sj::NumberOf(sj::Mid(head, k + 1));
}

}  // namespace trovel
