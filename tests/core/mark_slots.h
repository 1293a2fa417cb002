// Documents built in memory for the tests of marks and download lists: data windows with
// records in given mark states, and result windows linked to their records.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/data/doc_table.h"
#include "core/text/codec.h"
#include "core/text/sjis.h"
#include "support/open_slot.h"

namespace trovel::test {

struct Rec {
    std::string text;  // UTF-8
    Mark mark = kUnmarked;
};

// Occupies a data slot as a window with caption "<net> [<file>]" and the records.
inline void OpenData(DocTable& docs, int slot, const std::string& net, const std::string& file,
                     const std::string& command, const std::vector<Rec>& records, int netIndex = 1)
{
    DocSlot& d = OpenSlot(docs, slot, Sj(net + " [" + file + "]"), netIndex);
    d.command = Sj(command);
    for (const Rec& r : records) docs.appendRecord(slot, Sj(r.text), r.mark);
}

// A NIFTY-Serve style record line numbered n.
inline std::string Line(int n, const std::string& name = "FILE.LZH")
{
    return sj::PadNumber(n, 5) + " ABC01234 96/05/03   12345   12   " + name + " データ";
}

// Occupies a result slot whose lines come from (data slot, record) pairs, linked to them.
inline void OpenResult(DocTable& docs, int slot, const std::vector<std::pair<int, int>>& sources)
{
    DocSlot& r = OpenSlot(docs, slot, Sj("NIFTY-Serve [検索結果]"), 1);
    r.changed = true;
    for (const auto& [src, rec] : sources) {
        const DocSlot& d = docs[src];
        std::string prefix = d.command.substr(0, 16);
        prefix.resize(16, ' ');
        prefix.append(d.lines()[rec - 1]);
        docs.appendRecord(slot, prefix);
        r.linkSlot.push_back(src);
        r.linkLine.push_back(rec);
    }
}

inline Mark MarkOf(const DocTable& docs, int slot, int record)
{
    return static_cast<Mark>(docs[slot].marks()[static_cast<std::size_t>(record - 1)]);
}

}  // namespace trovel::test
