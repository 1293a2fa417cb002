// The ゆいNET listing parser: remembers the last library header line (number and board
// command) and merges every entry line under it in lookup mode; the listing's deletion flag
// removes records.
#include <cmath>
#include <cstdio>

#include "core/data/doc_table.h"
#include "core/import/log_loop.h"
#include "core/import/log_parsers.h"
#include "core/import/merge.h"
#include "core/text/char_offsets.h"
#include "core/text/sjis.h"

namespace trovel {

namespace {

// A numbered line: a number in characters 1..4 followed by ": ". A library header also has
// "F" at 7 and a number in 8..9 (0050: F50 and the library's title); the value is its number.
bool IsNumberedLine(std::string_view l, std::size_t single, bool& header, double& number)
{
    CharOffsets<6> c;
    if (l.size() < 6 || SingleAt(l, single, 5) != ':' || !c.read(l, single)) return false;
    if (c.single(5) != ':' || c.single(6) != ' ') return false;
    number = sj::NumberOf(c.mid(1, 4));
    if (!(number > 0)) return false;
    const std::string_view rest = c.from(7);
    header = false;
    if (!rest.empty() && rest.front() == 'F') header = sj::NumberOf(sj::Left(rest.substr(1), 2)) > 0;
    return true;
}

// An entry line: a number in 1..3 and ":" at 4, "K" at 21 after the size, blanks at 26 and
// 35, and "/" at 29 and 32 in the date; `number` is the entry's number.
bool IsEntryLine(std::string_view l, std::size_t single, double& number)
{
    CharOffsets<35> c;
    if (SingleAt(l, single, 4) != ':' || !c.read(l, single)) return false;
    if (c.direct) {  // every column at its byte offset: bytes 20, 25, 28, 31, 34 (and 3, seen above)
        const char* b = l.data();
        if (!(Matches(b + 20, PatternOf("K____ ")) && Matches(b + 27, PatternOf("_/__/__ ")))) return false;
    } else if (!(c.single(4) == ':' && c.single(21) == 'K' && c.single(26) == ' ' && c.single(35) == ' ' &&
                 c.single(29) == '/' && c.single(32) == '/')) {
        return false;
    }
    number = c.direct ? sj::NumberOfFirst(l, 3) : sj::NumberOfField(c.mid(1, 3));
    return number > 0;
}

// The parser of one log: the last library header and its number.
class YuiParser {
public:
    explicit YuiParser(ImportRun& run) : run_(run), params_(MergeParamsOf(4)) { }
    // Its entry lines are told by their length in characters, counted on the reader's thread.
    static constexpr bool kCountChars = true;

    void line(std::string_view l, LogLines& lines)
    {
        const LineFacts& facts = lines.facts();
        // 1. A numbered line: a library header starts a library, any other ends it.
        bool header = false;
        double number = 0;
        if (IsNumberedLine(l, facts.single, header, number)) {
            if (header) {
                libHeader_.assign(l);
                libNumber_ = number;
            } else {
                libHeader_.clear();
            }
            headedSlot_ = 0;
        }
        // 2. The prompts of the main menu and of the message boards.
        if (sj::StartsWith(l, "MAIN (") || sj::StartsWith(l, "READ (")) {
            libHeader_.clear();
            headedSlot_ = 0;
        }
        // 3. Entries of the library.
        double entry = 0;
        if (!libHeader_.empty() && facts.longerThan(l, 43) && IsEntryLine(l, facts.single, entry))
            mergeEntry(l, entry, facts.single);
    }
    // A piece of an overlong line means nothing to the parser.
    void overlong() { }

private:
    ImportRun& run_;
    const MergeParams& params_;
    std::string libHeader_;
    double libNumber_ = 0;
    // The slot last found to be the library of number checkedNumber_.
    int checkedSlot_ = 0;
    double checkedNumber_ = 0;
    // The slot whose title line was made libHeader_ last; 0 once it or the slots may have
    // changed since.
    int headedSlot_ = 0;

    void mergeEntry(std::string_view l, double number, std::size_t single)
    {
        const int target = run_.targetSlot;
        // A slot found to be this library's stays so while the library is the same.
        const bool known = target != 0 && target == checkedSlot_ && checkedNumber_ == libNumber_;
        if (!known &&
            (target == 0 || run_.docs[target].netIndex != 4 || sj::NumberOf(run_.docs[target].command) != libNumber_)) {
            const std::string key = sj::NumberText(libNumber_);
            const SlotProposal proposal{key, libHeader_, "", "F" + key + ".DAT"};
            headedSlot_ = 0;
            FindTargetSlot(
                run_, 4, key, [&](int slot) { return sj::NumberOf(run_.docs[slot].command) == libNumber_; }, proposal);
            if (run_.targetSlot == 0) libHeader_.clear();
        }
        if (run_.targetSlot == 0) return;
        if (!known) {
            const DocSlot& d = run_.docs[run_.targetSlot];
            if (d.netIndex == 4 && sj::NumberOf(d.command) == libNumber_) {
                checkedSlot_ = run_.targetSlot;
                checkedNumber_ = libNumber_;
            }
        }
        if (headedSlot_ != run_.targetSlot) {
            std::string& msg1 = run_.docs[run_.targetSlot].msg1;
            if (msg1 != libHeader_) msg1 = libHeader_;
            headedSlot_ = run_.targetSlot;
        }
        MergeEntry(run_, l, number, params_, single);
    }
};

}  // namespace

void ParseYuiLog(ImportRun& run)
{
    YuiParser parser(run);
    ReadLog(run, parser);
    ApplyRemovals(run);
}

}  // namespace trovel
