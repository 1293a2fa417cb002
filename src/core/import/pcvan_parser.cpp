// The PC-VAN listing parser: follows the SIG title line and the menu path the user typed,
// rebuilds every listed entry (wider gaps, a document line for .DOC entries, a comment on a
// line of its own) into the record layout of the data files, and merges it in sequence mode.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/data/doc_table.h"
#include "core/import/log_loop.h"
#include "core/import/log_parsers.h"
#include "core/import/merge.h"
#include "core/prefs/sound_events.h"
#include "core/text/char_offsets.h"
#include "core/text/codec.h"
#include "core/text/sjis.h"

namespace trovel {

namespace {

struct Texts {
    std::string menuPrompt = Sj("番号またはコマンド");
    std::string osl = Sj("ＯＳＬ");
};

const Texts& T()
{
    static const Texts t;
    return t;
}

using EntryColumns = CharOffsets<51>;

// The columns of a listing line from the file name on: blanks at 18..20, 29..30, 39..41 and
// 49..51, "/" at 33 and 36 (file name 6..17, ID 21..28, date 31..38, size 42..48, reference
// count and comment from 52).
inline bool HasEntryFields(const EntryColumns& c)
{
    if (c.direct) {  // every column at its byte offset: bytes 17..19, 28, 29, 32, 35, 38..40, 48..50
        const char* l = c.line.data();
        return Matches(l + 17, PatternOf("   ")) && Matches(l + 28, PatternOf("  __/__/")) &&
               Matches(l + 38, PatternOf("   ")) && Matches(l + 43, PatternOf("_____   "));
    }
    return c.blanks(18, 20) && c.blanks(29, 30) && c.single(33) == '/' && c.single(36) == '/' && c.blanks(39, 41) &&
           c.blanks(49, 51);
}

// An entry line: a number in characters 1..4, "." at 5 and the field columns; `number` is the
// number in characters 1..4. `single` is the line's leading single-byte part as the reader
// measured it.
bool IsEntryLine(std::string_view l, std::size_t single, EntryColumns& c, double& number)
{
    if (l.size() < 51 || SingleAt(l, single, 5) != '.' || !c.read(l, single) || !HasEntryFields(c)) return false;
    number = c.direct ? sj::NumberOfFirst(l, 4) : sj::NumberOfField(c.mid(1, 4));
    return number > 0;
}

// The record of the data file: number and file name 1..17, ID 19..26, date 28..35, size
// 37..43, reference count and comment from 45. `head` gives characters 1..5, `fields` the rest.
// Written into r, whose room is used again from entry to entry.
void Rebuild(std::string& r, std::string_view head, const EntryColumns& fields)
{
    if (fields.direct) {
        // The fields at their byte offsets, of fixed widths: 6..17, 21..28, 31..38, 42..48.
        const std::string_view l = fields.line;
        const std::size_t rest = l.size() - 51;
        r.resize(head.size() + 12 + 1 + 8 + 1 + 8 + 1 + 7 + 1 + rest);
        char* out = r.data();
        if (head.size() == 5) std::memcpy(out, head.data(), 5);  // the usual head: a copy of fixed size
        else std::memcpy(out, head.data(), head.size());
        out += head.size();
        std::memcpy(out, l.data() + 5, 12);
        out[12] = ' ';
        std::memcpy(out + 13, l.data() + 20, 8);
        out[21] = ' ';
        std::memcpy(out + 22, l.data() + 30, 8);
        out[30] = ' ';
        std::memcpy(out + 31, l.data() + 41, 7);
        out[38] = ' ';
        std::memcpy(out + 39, l.data() + 51, rest);
        return;
    }
    const std::string_view parts[] = {
        head, fields.mid(6, 17), fields.mid(21, 28), fields.mid(31, 38), fields.mid(42, 48), fields.from(52)};
    std::size_t size = 4;  // the blanks between the last five
    for (std::string_view p : parts) size += p.size();
    r.resize(size);
    char* out = r.data();
    for (std::size_t k = 0; k < std::size(parts); ++k) {
        if (k >= 2) *out++ = ' ';
        std::memcpy(out, parts[k].data(), parts[k].size());
        out += parts[k].size();
    }
}

// True when the upper-cased line holds ".DOC" starting on a character boundary.
bool HasDocName(std::string_view l)
{
    std::size_t cur = 0;
    for (std::size_t p = l.find('.'); p != std::string_view::npos; p = l.find('.', p + 1)) {
        if (p + 4 > l.size()) return false;
        if ((l[p + 1] | 0x20) != 'd' || (l[p + 2] | 0x20) != 'o' || (l[p + 3] | 0x20) != 'c') continue;
        while (cur < p) cur += sj::CharBytes(l, cur);
        if (cur == p) return true;
    }
    return false;
}

// HasDocName of an entry line whose first characters are single bytes, with "." at byte 4: the
// search for the next "." starts after it.
bool EntryHasDocName(std::string_view l, const EntryColumns& c)
{
    if (!c.direct) return HasDocName(l);
    if ((l[5] | 0x20) == 'd' && (l[6] | 0x20) == 'o' && (l[7] | 0x20) == 'c') return true;
    // Bytes 0..50 are single-byte characters: a "." up to byte 51 starts a character. Past it,
    // the line is walked from its start.
    for (std::size_t p = l.find('.', 5); p != std::string_view::npos; p = l.find('.', p + 1)) {
        if (p + 4 > l.size()) return false;
        if ((l[p + 1] | 0x20) != 'd' || (l[p + 2] | 0x20) != 'o' || (l[p + 3] | 0x20) != 'c') continue;
        return p <= 51 || HasDocName(l);
    }
    return false;
}

// What the reading thread finds of a line (LineFacts::kind): no entry line (kRead alone), or an
// entry line whose columns are at their byte offsets, with its number when that is a whole number
// below 2^14 (the usual entry line), and whether it names a ".DOC" file; 0 for any other line.
constexpr std::uint32_t kRead = 1, kDirectEntry = 2, kDocEntry = 4;
constexpr int kNumberShift = 3;

std::uint32_t ClassifyLine(std::string_view l, std::size_t single)
{
    EntryColumns c;
    double number;
    if (!IsEntryLine(l, single, c, number)) return kRead;
    if (!c.direct || !(number < (1 << 14))) return 0;
    const auto whole = static_cast<std::uint32_t>(number);  // number > 0
    if (whole != number) return 0;
    return kRead | kDirectEntry | (EntryHasDocName(l, c) ? kDocEntry : 0) | whole << kNumberShift;
}

// The characters that never stand in a SIG title line.
constexpr bool Forbidden(char c)
{
    switch (c) {
    case '/':
    case '@':
    case '?':
    case '+':
    case ',':
    case ';':
    case '_':
    case '^':
    case '.': return true;
    default: return false;
    }
}

// A SIG's title line: ends with its identifier in parentheses, holds no number at its start
// and none of the characters of paths, mail addresses and prompts.
bool IsSigTitle(std::string_view l)
{
    if (l.empty() || l.back() != ')' || l.front() == ' ') return false;
    std::size_t open = std::string_view::npos, close = std::string_view::npos;
    for (std::size_t i = 0; i < l.size();) {
        const std::size_t w = sj::CharBytes(l, i);
        if (w == 1) {
            const char c = l[i];
            if (Forbidden(c)) return false;
            if (c == '(' && open == std::string_view::npos) open = i;
            else if (c == ')' && open != std::string_view::npos && close == std::string_view::npos) close = i;
        }
        i += w;
    }
    if (close != l.size() - 1 || sj::NumberOf(l) != 0) return false;
    const std::string_view id = l.substr(open + 1, close - open - 1);
    if (id.find(' ') != std::string_view::npos) return false;
    if (sj::NumberOf(id) != 0 || sj::NumberOf(sj::Mid(id, 3)) != 0) return false;
    for (const char* own : {"MAIN", "OSLDIR", "MAIL", "READ", "TOROKU"})
        if (id == own) return false;
    return true;
}

// The identifier between the first "(" and the next ")" of a title line.
std::string_view Identifier(std::string_view title)
{
    const int open = sj::InStr(title, "(");
    if (open == 0) return {};
    const int close = sj::InStr(title, ")", open + 1);
    return close == 0 ? sj::Mid(title, open + 1) : sj::Mid(title, open + 1, close - open - 1);
}

// The number a line gives after its first "=", or the whole line's when it has none.
double NumberAfterEquals(std::string_view l)
{
    const int eq = sj::InStr(l, "=");
    return sj::NumberOf(eq > 0 ? sj::Mid(l, eq + 1) : l);
}

// The proposed file name of a library: the path's first part (at most 8 characters), ".",
// and up to 3 characters of the steps between it and the final step: SIGX/1/4/2 gives SIGX.14.
std::string NewFileName(std::string_view path)
{
    const int first = sj::InStr(path, "/");
    if (first == 0) return std::string(sj::Left(path, 8)) + ".DAT";
    const int last = sj::InStrRev(path, "/");
    const std::string_view between = sj::Mid(path, first + 1, last - first - 1);
    std::string steps;
    for (std::size_t i = 0; i < between.size();) {
        const std::size_t w = sj::CharBytes(between, i);
        if (!(w == 1 && between[i] == '/')) steps.append(between.substr(i, w));
        i += w;
    }
    return std::string(sj::Left(path, std::min(first, 9) - 1)) + "." + std::string(sj::Left(steps, 3));
}

struct State {
    std::string sigLine;
    std::string menuPath;

    // The library key: the path without its last step, upper-cased (SIGX/3/2 gives SIGX/3).
    std::string key() const { return sj::Upper(sj::Left(menuPath, sj::Len(menuPath) - 2)); }
};

bool IsSlotOf(const DocTable& docs, int slot, std::string_view key)
{
    const DocSlot& d = docs[slot];
    return d.occupied() && d.netIndex == 2 && sj::Upper(d.command) == key;
}

int SlotOf(const DocTable& docs, std::string_view key)
{
    for (int s = 1; s <= kMaxDataSlot; ++s)
        if (IsSlotOf(docs, s, key)) return s;
    return 0;
}

// Finds the slot of a library or asks for it. The question is a text box that offers the key
// for correction: an empty answer declines, a corrected key that names an open PC-VAN library
// merges into that one.
void FindPcvanSlot(ImportRun& run, State& s, const std::string& key)
{
    RestartMerge(run);
    if (const int found = SlotOf(run.docs, key)) {
        run.targetSlot = found;
        return;
    }
    const int free = FirstFreeDataSlot(run);
    run.sounds.playEvent(kSoundDatAddMsg);
    const std::string logName = ToUtf8(sj::Upper(ToSjis(run.logFileName)));
    run.targetSlot = 0;
    if (free == 0) {
        host().message("「" + logName + "」に「" + ToUtf8(key) +
                           "」のデータが見つかりましたが、\nこれ以上フォームを表示できないため追加しません。",
                       Buttons::Ok, Icon::Information);
        ++run.librariesWithoutSlot;
        s.menuPath.clear();
        return;
    }
    const auto answer =
        host().inputBox("「" + logName + "」にデータが見つかりました。\n追加しますか？(ｺﾏﾝﾄﾞを修正してください)",
                        "Trovel for Windows", ToUtf8(key));
    const std::string corrected = answer ? sj::Upper(sj::Trim(ToSjis(*answer))) : std::string();
    if (corrected.empty()) {
        s.menuPath.clear();
        return;
    }
    s.menuPath = corrected + "/2";
    if (const int found = SlotOf(run.docs, corrected)) {
        run.targetSlot = found;
        return;
    }
    PrepareNewSlot(run, free, 2, SlotProposal{corrected, s.sigLine, corrected, NewFileName(s.menuPath)});
    run.targetSlot = free;
}

// Lines that the comment look-ahead gives back to the main loop instead of consuming them:
// those that mean something to it, so that no entry and no step of the path is lost when an
// entry has no comment line.
bool MeansSomething(std::string_view l, std::size_t single)
{
    EntryColumns c;
    double number;
    return IsEntryLine(l, single, c, number) || IsSigTitle(l) || sj::StartsWith(l, T().menuPrompt) || l == T().osl;
}

// The parser of one log: the state above and a step for each rule of the screens.
class PcvanParser {
public:
    explicit PcvanParser(ImportRun& run) : run_(run), t_(T()), params_(MergeParamsOf(2)) { }
    static std::uint32_t Classify(std::string_view l, std::size_t single) { return ClassifyLine(l, single); }

    void line(std::string_view l, LogLines& lines)
    {
        sigTitle(l);             // 1
        menuStep(l);             // 2
        enterLibrary(l, lines);  // 3
        rememberLine(l, lines);  // 4
        entries(l, lines);       // 5
    }

    // A piece of an overlong line means nothing to the screen rules; as a long line that is no
    // entry, it ends a listing block.
    void overlong()
    {
        if (!s_.sigLine.empty() && !s_.menuPath.empty()) RestartMerge(run_);
    }

private:
    ImportRun& run_;
    const Texts& t_;
    const MergeParams& params_;
    State s_;
    std::string record_;         // the rebuilt record of the entry being merged
    std::string keyPath_, key_;  // the key, and the path it was made of
    bool keyKnown_ = false;
    int keySlot_ = 0;  // the slot found to be the key's library, 0 for none yet
    // Where the log's lines keep the last line that is not blank.
    static constexpr std::size_t kPrevLine = 0;

    // 1. A SIG's title line empties the path.
    void sigTitle(std::string_view l)
    {
        if (l.empty() || l.back() != ')' || !IsSigTitle(l)) return;  // most lines end otherwise
        s_.sigLine.assign(l);
        s_.menuPath.clear();
    }
    // 2. A menu step: "E" goes back, a number 1..19 goes down.
    void menuStep(std::string_view l)
    {
        if (!sj::StartsWith(l, t_.menuPrompt) || sj::InStr(s_.menuPath, "/") == 0) return;
        const int eq = sj::InStr(l, "=");
        if (eq == 0) return;
        const std::string_view answer = sj::Mid(l, eq + 1);
        if (sj::Upper(answer) == "E") {
            const int slash = sj::InStrRev(s_.menuPath, "/");
            if (slash > 1) s_.menuPath.assign(sj::Left(s_.menuPath, slash - 1));
        } else {
            const double step = sj::NumberOf(answer);
            if (step >= 1 && step <= 19) s_.menuPath += "/" + sj::NumberText(step);
        }
    }
    // 3. Entering the SIG's library by the number chosen on the line before.
    void enterLibrary(std::string_view l, const LogLines& lines)
    {
        if (l != t_.osl) return;
        const double choice = NumberAfterEquals(lines.kept(kPrevLine));
        if (choice > 0) s_.menuPath = std::string(Identifier(s_.sigLine)) + "/" + sj::NumberText(choice);
    }
    // 4. Remember the line.
    void rememberLine(std::string_view l, LogLines& lines)
    {
        if (l.find_first_not_of(' ') != std::string_view::npos) lines.keep(kPrevLine, l);
    }
    // 5. Entries of the library; any other long line ends the listing block.
    void entries(std::string_view l, LogLines& lines)
    {
        if (s_.sigLine.empty() || s_.menuPath.empty() || l.size() <= 50) return;
        EntryColumns c;
        double number;
        bool doc;
        const LineFacts& facts = lines.facts();
        if (facts.kind & kDirectEntry) {  // the usual entry line, read on the reading thread
            c.read(l, facts.single);
            number = facts.kind >> kNumberShift;
            doc = (facts.kind & kDocEntry) != 0;
        } else if (!(facts.kind & kRead) && IsEntryLine(l, facts.single, c, number)) {
            doc = EntryHasDocName(l, c);
        } else {
            RestartMerge(run_);
            return;
        }
        // The record's number is that of the entry line: its first five characters are the
        // record's. When they are single bytes, it is the number read already.
        if (!c.direct) number = sj::NumberOfFirst(l, 4);
        if (!rebuild(c, doc, lines, record_)) return;
        appendComment(lines, record_);
        mergeRecord(record_, number);
    }
    // 5.1 The record of an entry line, in the layout of the data files. The entry of a ".DOC"
    // line (doc) stands on the next line; false when that line is none (the document line is passed
    // over, the line goes back to the main loop) or the log ends.
    bool rebuild(const EntryColumns& c, bool doc, LogLines& lines, std::string& record)
    {
        if (!doc) {
            Rebuild(record, c.mid(1, 5), c);
            return true;
        }
        // The line read ahead may take the place of this one in the reader's buffer.
        const std::string head(c.mid(1, 5));
        std::string_view n;
        EntryColumns nc;
        if (!lines.readAhead(n)) return false;
        if (lines.piece() || n.size() < 51 || !nc.read(n, lines.facts().single) || !HasEntryFields(nc)) {
            lines.giveBack(n);
            return false;
        }
        Rebuild(record, head, nc);
        return true;
    }
    // 5.2 The comment: the next line that is not empty, when it stands in parentheses. Another
    // line that means something to the main loop goes back to it; any other is used up.
    void appendComment(LogLines& lines, std::string& record)
    {
        std::string_view next;
        while (lines.readAhead(next)) {
            if (next.empty()) continue;
            if (lines.piece()) {  // no comment: the main loop passes it over
                lines.giveBack(next);
                return;
            }
            const std::string_view trimmed = sj::Trim(next);
            if (!trimmed.empty() && trimmed.front() == '(') {
                record += ' ';
                record.append(trimmed);
            } else if (MeansSomething(next, lines.facts().single)) {
                lines.giveBack(next);
            }
            return;
        }
    }
    // The library key of the path, worked out again only when the path changed.
    const std::string& key()
    {
        if (!keyKnown_ || keyPath_ != s_.menuPath) {
            key_ = s_.key();
            keyPath_ = s_.menuPath;
            keyKnown_ = true;
            keySlot_ = 0;
        }
        return key_;
    }
    // 5.4 and 5.5 The library's slot, found or asked for, then the merge.
    void mergeRecord(const std::string& record, double number)
    {
        // The target slot must be this library's; once it was found so, it stays so until the
        // key or the target changes.
        const std::string& current = key();  // first, so that a key changed since forgets its slot
        bool asked = false;                  // the slot was looked for, which may change the path
        if (run_.targetSlot == 0 || (run_.targetSlot != keySlot_ && !IsSlotOf(run_.docs, run_.targetSlot, current))) {
            FindPcvanSlot(run_, s_, current);
            asked = true;
        }
        if (run_.targetSlot == 0) return;
        const std::string& k = asked ? key() : current;
        if (keySlot_ != run_.targetSlot && IsSlotOf(run_.docs, run_.targetSlot, k)) keySlot_ = run_.targetSlot;
        if (run_.inRun == 0) {
            DocSlot& d = run_.docs[run_.targetSlot];
            d.msg1 = s_.sigLine;
            d.msg2 = k;
        }
        MergeEntry(run_, record, number, params_);
    }
};

}  // namespace

void ParsePcvanLog(ImportRun& run)
{
    PcvanParser parser(run);
    ReadLog(run, parser);
}

}  // namespace trovel
