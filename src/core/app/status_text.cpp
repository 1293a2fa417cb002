#include "core/app/status_text.h"

#include "core/app/globals.h"
#include "core/app/toolbar_table.h"
#include "core/data/doc_table.h"
#include "core/text/sjis.h"

namespace trovel {

std::string CounterText(long long a, long long b) { return sj::PadNumber(a, 5) + "/" + sj::PadNumber(b, 5); }

namespace {

bool CurrentOpen() { return Docs.currentSlot() != 0 && Docs[Docs.currentSlot()].occupied(); }

std::string MarkCounter(int (DocSlot::*count)() const, int DocTotals::*total)
{
    if (!CurrentOpen()) return kEmptyCounter;
    if (IsResultSlot(Docs.currentSlot())) return "    ?/" + sj::PadNumber(Docs.totals().*total, 5);
    return CounterText((Docs[Docs.currentSlot()].*count)(), Docs.totals().*total);
}

}  // namespace

std::string RowCounterText()
{
    if (!CurrentOpen()) return kEmptyCounter;
    const DocSlot& d = Docs[Docs.currentSlot()];
    return CounterText(d.topLine + d.selRow, d.lineCount());
}

std::string SavedMarkCounterText() { return MarkCounter(&DocSlot::savedMarkCount, &DocTotals::savedMarkCount); }
std::string NewMarkCounterText() { return MarkCounter(&DocSlot::newMarkCount, &DocTotals::newMarkCount); }

std::string InsertIndicatorText() { return InsertMode ? "挿入" : "上書"; }

std::string HelpOverInsertIndicator()
{
    return InsertMode ? "ここをｸｲｯｸするか「INS」を押すと 上書 に変わります。"
                      : "ここをｸｲｯｸするか「INS」を押すと 挿入 に変わります。";
}

std::string MenuOpenHelp(int menu)
{
    switch (menu) {
    case 0: return ToolButtons[0].help;
    case 1: return ToolButtons[15].help;
    case 2: return "ツールバーの表示有無";
    case 3: return ToolButtons[28].help;
    case 4: return ToolButtons[33].help;
    case 5: return ToolButtons[38].help;
    default: return {};
    }
}

}  // namespace trovel
