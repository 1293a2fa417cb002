/*
 * Builds the counter and help strings straight from the document table and the button table,
 * keeping no state of its own. The two mark counters share one helper and differ only in the
 * members they pass to it; the row counter applies the same test for an open window.
 */
#include "core/app/status_text.h"

#include "core/text/sjis.h"

namespace trovel {

std::string CounterText(long long a, long long b) { return sj::PadNumber(a, 5) + "/" + sj::PadNumber(b, 5); }

namespace {

bool CurrentOpen(const DocTable& docs) { return docs.currentSlot() != 0 && docs[docs.currentSlot()].occupied(); }

// The member pointers choose which per-slot count is paired with which total, so both mark
// counters follow the same rules for empty and result slots.
std::string MarkCounter(const DocTable& docs, int (DocSlot::*count)() const, int DocTotals::*total)
{
    if (!CurrentOpen(docs)) return kEmptyCounter;
    if (IsResultSlot(docs.currentSlot())) return "    ?/" + sj::PadNumber(docs.totals().*total, 5);
    return CounterText((docs[docs.currentSlot()].*count)(), docs.totals().*total);
}

}  // namespace

std::string RowCounterText(const DocTable& docs)
{
    if (!CurrentOpen(docs)) return kEmptyCounter;
    const DocSlot& d = docs[docs.currentSlot()];
    // topLine counts from 1 and selRow from 0, so their sum is the record number: topLine 10 with
    // selRow 3 gives 13.
    return CounterText(d.topLine + d.selRow, d.lineCount());
}

std::string SavedMarkCounterText(const DocTable& docs)
{
    return MarkCounter(docs, &DocSlot::savedMarkCount, &DocTotals::savedMarkCount);
}
std::string NewMarkCounterText(const DocTable& docs)
{
    return MarkCounter(docs, &DocSlot::newMarkCount, &DocTotals::newMarkCount);
}

std::string InsertIndicatorText(bool insertMode) { return insertMode ? "挿入" : "上書"; }

std::string HelpOverInsertIndicator(bool insertMode)
{
    return insertMode ? "ここをｸｲｯｸするか「INS」を押すと 上書 に変わります。"
                      : "ここをｸｲｯｸするか「INS」を押すと 挿入 に変わります。";
}

std::string MenuOpenHelp(const ToolButtonTable& buttons, int menu)
{
    // The numbers are positions in the rows of MakeToolButtons, such as 28 for the first Options
    // command; reordering those rows changes these texts.
    switch (menu) {
    case 0: return buttons[0].help;
    case 1: return buttons[15].help;
    case 2: return "ツールバーの表示有無";
    case 3: return buttons[28].help;
    case 4: return buttons[33].help;
    case 5: return buttons[38].help;
    default: return {};
    }
}

}  // namespace trovel
