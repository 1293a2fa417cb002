// The 東京BBS listing parser: takes the board from the line that names its direct-jump
// address and the board's title from the lines above it, and merges every entry line of the
// board in lookup mode. Existing records are never refreshed; the deletion flag removes them.
#include <array>

#include "core/data/doc_table.h"
#include "core/import/log_loop.h"
#include "core/import/log_parsers.h"
#include "core/import/merge.h"
#include "core/text/char_offsets.h"
#include "core/text/codec.h"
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
// title from 36). `single` is the line's leading single-byte part as the reader measured it.
bool IsEntryLine(std::string_view l, std::size_t single)
{
    CharOffsets<35> c;
    if (SingleAt(l, single, 6) != ' ' || !c.read(l, single)) return false;
    if (c.direct) {  // every column at its byte offset: bytes 5, 6, 9, 12, 15, 18, 24, 33, 34
        const char* b = l.data();
        return Matches(b + 5, PatternOf("  __-__-")) && Matches(b + 15, PatternOf(" __:")) &&
               Matches(b + 24, PatternOf(" ")) && Matches(b + 27, PatternOf("______  "));
    }
    return c.single(6) == ' ' && c.single(7) == ' ' && c.single(10) == '-' && c.single(13) == '-' &&
           c.single(16) == ' ' && c.single(19) == ':' && c.single(25) == ' ' && c.single(34) == ' ' &&
           c.single(35) == ' ';
}

// An entry line that, trimmed, is longer than 35 bytes (a line that begins and ends with other
// than a blank is its own trimmed text).
bool IsLongEntryLine(std::string_view l, std::size_t single)
{
    const bool longEnough = l.size() > 35 && (l.front() != ' ' && l.back() != ' ' ? true : sj::Trim(l).size() > 35);
    return longEnough && IsEntryLine(l, single);
}

// What the reading thread finds of a line (LineFacts::kind): whether it holds "@" (without one it
// names no board), whether it is an entry line, and the entry's number when that is below 2^14
// and whole (the usual entry line).
constexpr std::uint32_t kRead = 1, kHasAt = 2, kEntry = 4, kNumbered = 8;
constexpr int kNumberShift = 4;

std::uint32_t ClassifyLine(std::string_view l, std::size_t single)
{
    std::uint32_t kind = kRead;
    if (l.find('@') != std::string_view::npos) kind |= kHasAt;
    if (!IsLongEntryLine(l, single)) return kind;
    kind |= kEntry;
    const double number = EntryNumber(l, NumberRule::DotFilled);
    if (!(number >= 0 && number < (1 << 14))) return kind;
    const auto whole = static_cast<std::uint32_t>(number);
    return whole == number ? kind | kNumbered | whole << kNumberShift : kind;
}

// The last five lines, recent(0) the latest, kept by the log's lines.
class RecentLines {
public:
    static_assert(LogLines::kKeptLines >= 5);
    std::string_view operator()(const LogLines& lines, int k) const
    {
        return lines.kept(static_cast<std::size_t>((head_ + k) % 5));
    }
    void push(LogLines& lines, std::string_view l)
    {
        head_ = head_ == 0 ? 4 : head_ - 1;
        lines.keep(static_cast<std::size_t>(head_), l);
    }

private:
    int head_ = 0;
};

// The parser of one log: the board being listed, its title lines and the lines before.
class TokyoParser {
public:
    explicit TokyoParser(ImportRun& run) : run_(run), t_(T()), params_(MergeParamsOf(5)) { }
    static std::uint32_t Classify(std::string_view l, std::size_t single) { return ClassifyLine(l, single); }

    void line(std::string_view l, LogLines& lines)
    {
        const LineFacts& facts = lines.facts();
        const bool read = (facts.kind & kRead) != 0;  // as the reading thread found it
        // 1. The board's direct-jump address, with its title block above it.
        if ((!read || (facts.kind & kHasAt)) && BoardAddress(l, address_)) {
            boardId_ = address_;
            titledSlot_ = 0;
            title1_.assign(recent_(lines, 2));
            title2_.clear();
            if (IsSeparator(recent_(lines, 2))) {
                if (IsSeparator(recent_(lines, 4))) {
                    title1_.assign(recent_(lines, 3));
                } else {
                    title1_.assign(recent_(lines, 4));
                    title2_.assign(recent_(lines, 3));
                }
            }
        }
        // 2. The top menu leaves the board.
        if (l == t_.topTitle || l == t_.topPrompt) boardId_.clear();
        // 3. Remember the line.
        recent_.push(lines, l);
        // 4. Entries of the board.
        if (boardId_.empty()) return;
        const std::size_t single = facts.single;
        if (read ? !(facts.kind & kEntry) : !IsLongEntryLine(l, single)) return;
        mergeEntry(l, read && (facts.kind & kNumbered) ? facts.kind >> kNumberShift : EntryNumber(l, params_.number),
                   single);
    }
    // A piece of an overlong line means nothing to the parser.
    void overlong() { }

private:
    ImportRun& run_;
    const Texts& t_;
    const MergeParams& params_;
    std::string boardId_, title1_, title2_;
    RecentLines recent_;
    std::string address_;
    // The slot last found to be the library of board checkedBoard_.
    int checkedSlot_ = 0;
    std::string checkedBoard_;
    // The slot whose title lines were made title1_ and title2_ last; 0 once they or the slots
    // may have changed since.
    int titledSlot_ = 0;

    void mergeEntry(std::string_view l, double number, std::size_t single)
    {
        // A slot holds the board when its trimmed command names it without regard to ASCII
        // case: the reader upper-cases the command of a file saved as the log spells it.
        const auto isBoard = [&](int slot) { return sj::EqualsNoCase(sj::Trim(run_.docs[slot].command), boardId_); };
        const int target = run_.targetSlot;
        // A slot found to be this board's stays so while the board is the same.
        const bool known = target != 0 && target == checkedSlot_ && checkedBoard_ == boardId_;
        if (!known && (target == 0 || run_.docs[target].netIndex != 5 || !isBoard(target))) {
            const SlotProposal proposal{boardId_, title1_, title2_, boardId_ + ".DAT"};
            titledSlot_ = 0;
            FindTargetSlot(run_, 5, boardId_, isBoard, proposal);
            if (run_.targetSlot == 0) boardId_.clear();
        }
        if (run_.targetSlot == 0) return;
        DocSlot& d = run_.docs[run_.targetSlot];
        if (!known && d.netIndex == 5 && isBoard(run_.targetSlot)) {
            checkedSlot_ = run_.targetSlot;
            checkedBoard_ = boardId_;
        }
        if (titledSlot_ != run_.targetSlot) {
            if (d.msg1 != title1_) d.msg1 = title1_;
            if (d.msg2 != title2_) d.msg2 = title2_;
            titledSlot_ = run_.targetSlot;
        }
        MergeEntry(run_, l, number, params_, single);
    }
};

}  // namespace

void ParseTokyoLog(ImportRun& run)
{
    TokyoParser parser(run);
    ReadLog(run, parser);
    ApplyRemovals(run);
}

}  // namespace trovel
