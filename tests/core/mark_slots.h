// Documents built in memory for the tests of marks and download lists: data windows with
// records in given mark states, and result windows linked to their records.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/data/doc_table.h"
#include "core/text/codec.h"
#include "core/text/sjis.h"

namespace trovel::test {

struct Rec {
    std::string text;  // UTF-8
    Mark mark = kUnmarked;
};

// Occupies a data slot as a window with caption "<net> [<file>]" and the records.
inline void OpenData(int slot, const std::string& net, const std::string& file, const std::string& command,
                     const std::vector<Rec>& records, int netIndex = 1)
{
    DocSlot& d = DocTable[slot];
    d.caption = Sj(net + " [" + file + "]");
    d.title = d.caption;
    d.netIndex = netIndex;
    d.command = Sj(command);
    for (const Rec& r : records) AppendRecord(slot, Sj(r.text), r.mark);
    ++dataWindowCount;
}

// A NIFTY-Serve style record line numbered n.
inline std::string Line(int n, const std::string& name = "FILE.LZH")
{
    return sj::PadNumber(n, 5) + " ABC01234 96/05/03   12345   12   " + name + " データ";
}

// Occupies a result slot whose lines come from (data slot, record) pairs, linked to them.
inline void OpenResult(int slot, const std::vector<std::pair<int, int>>& sources)
{
    DocSlot& r = DocTable[slot];
    r.caption = Sj("NIFTY-Serve [検索結果]");
    r.title = "*" + r.caption;
    r.netIndex = 1;
    for (const auto& [src, rec] : sources) {
        const DocSlot& d = DocTable[src];
        std::string prefix = d.command.substr(0, 16);
        prefix.resize(16, ' ');
        prefix.append(d.lines[rec - 1]);
        AppendRecord(slot, prefix);
        r.linkSlot.push_back(src);
        r.linkLine.push_back(rec);
    }
    ++resultWindowCount;
}

inline Mark MarkOf(int slot, int record)
{
    return static_cast<Mark>(DocTable[slot].marks[static_cast<std::size_t>(record - 1)]);
}

}  // namespace trovel::test
