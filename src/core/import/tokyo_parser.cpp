// The 東京BBS listing parser: takes the board from the line that names its direct-jump
// address and the board's title from the lines above it, and merges every entry line of the
// board in lookup mode. Existing records are never refreshed; the deletion flag removes them.
#include <array>

#include "core/data/doc_table.h"
#include "core/import/log_parsers.h"
#include "core/import/merge.h"
#include "core/text/codec.h"
#include "core/text/line_reader.h"
#include "core/text/sjis.h"

namespace trovel {

namespace {

struct Texts {
    std::string topTitle = Sj("―――― TOKYO  BBS ――――");
    std::string topPrompt = "TOK:\\>";
};

const Texts& T()
{
    static const Texts t;
    return t;
}

// A line framing the board's title: "-----", "=====", "|----" or "|====" after leading blanks.
bool IsSeparator(std::string_view l)
{
    const std::string_view head = sj::Trim(l).substr(0, 5);
    return head == "-----" || head == "=====" || head == "|----" || head == "|====";
}

// The board identifier of a "Direct-Jump" line: the 8 characters after its first "@",
// trimmed; false when the line is none.
bool BoardAddress(std::string_view l, std::string& id)
{
    if (l.find('@') == std::string_view::npos || l.find("Direct-Jump") == std::string_view::npos) return false;
    // Both must begin on a character boundary ("@" and the letters can be trail bytes).
    if (sj::InStr(l, "Direct-Jump") == 0) return false;
    const int at = sj::InStr(l, "@");
    if (at == 0) return false;
    id.assign(sj::Trim(sj::Mid(l, at + 1, 8)));
    return true;
}

// An entry line: blanks at 6..7, "-" at 10 and 13 in the date, a blank at 16, ":" at 19 in the
// time, blanks at 25 and 34..35 (number 1..5 filled with "･", deletion flag at 24, ID 26..33,
// title from 36).
bool IsEntryLine(std::string_view l)
{
    std::array<char, 36> c{};
    std::size_t i = 0;
    for (int pos = 1; pos <= 35; ++pos) {
        if (i >= l.size()) return false;
        const std::size_t w = sj::CharBytes(l, i);
        c[static_cast<std::size_t>(pos)] = w == 1 ? l[i] : '\0';
        i += w;
    }
    return c[6] == ' ' && c[7] == ' ' && c[10] == '-' && c[13] == '-' && c[16] == ' ' && c[19] == ':' && c[25] == ' ' &&
           c[34] == ' ' && c[35] == ' ';
}

// The last five lines, recent(0) the latest.
class RecentLines {
public:
    const std::string& operator()(int k) const { return lines_[static_cast<std::size_t>((head_ + k) % 5)]; }
    void push(std::string_view l)
    {
        head_ = (head_ + 4) % 5;
        lines_[static_cast<std::size_t>(head_)].assign(l);
    }

private:
    std::array<std::string, 5> lines_;
    int head_ = 0;
};

}  // namespace

void ParseTokyoLog(ImportRun& run)
{
    LineReader reader(run.logPath);
    if (!reader.ok()) {
        run.errors.note(reader.error());
        return;
    }
    const Texts& t = T();
    const MergeParams& params = MergeParamsOf(5);
    std::string boardId, title1, title2;
    RecentLines recent;
    Progress progress;
    long long bytes = 0;
    std::string_view l;
    std::string address;
    while (reader.next(l)) {
        bytes += static_cast<long long>(l.size());
        // A piece of an overlong line means nothing to the parser.
        if (reader.piece()) {
            progress.count(bytes, reader.size());
            continue;
        }
        // 1. The board's direct-jump address, with its title block above it.
        if (BoardAddress(l, address)) {
            boardId = address;
            title1 = recent(2);
            title2.clear();
            if (IsSeparator(recent(2))) {
                if (IsSeparator(recent(4))) {
                    title1 = recent(3);
                } else {
                    title1 = recent(4);
                    title2 = recent(3);
                }
            }
        }
        // 2. The top menu leaves the board.
        if (l == t.topTitle || l == t.topPrompt) boardId.clear();
        // 3. Remember the line.
        recent.push(l);
        // 4. Entries of the board.
        if (!boardId.empty() && sj::Trim(l).size() > 35 && IsEntryLine(l)) {
            // A slot holds the board when its trimmed command names it without regard to ASCII
            // case: the reader upper-cases the command of a file saved as the log spells it.
            const auto isBoard = [&](int slot) { return sj::EqualsNoCase(sj::Trim(DocTable[slot].command), boardId); };
            if (run.targetSlot == 0 || DocTable[run.targetSlot].netIndex != 5 || !isBoard(run.targetSlot)) {
                const SlotProposal proposal{boardId, title1, title2, boardId + ".DAT"};
                FindTargetSlot(run, 5, boardId, isBoard, proposal);
                if (run.targetSlot == 0) boardId.clear();
            }
            if (run.targetSlot > 0) {
                DocSlot& d = DocTable[run.targetSlot];
                d.msg1 = title1;
                d.msg2 = title2;
                MergeEntry(run, l, params);
            }
        }
        // 5. Progress.
        progress.count(bytes, reader.size());
    }
    if (!reader.error().empty()) run.errors.note(reader.error());
}

}  // namespace trovel
