#include "core/import/nifty_parser.h"

#include <algorithm>
#include <array>

#include "core/data/doc_table.h"
#include "core/import/log_loop.h"
#include "core/import/merge.h"
#include "core/text/codec.h"
#include "core/text/columns.h"
#include "core/text/sjis.h"

namespace trovel {

namespace {

struct Texts {
    std::string open = Sj("＜"), close = Sj("＞"), gt = ">";
    std::string listHeading = Sj("番号　総数　登録済　最新　　ライブラリ名");
    std::string dataLibrary = Sj("データライブラリ");
    std::string titleStart = Sj("－ LIB"), dash = Sj("－");
    std::string set = Sj("＞SET");
    std::vector<std::string> leaving;
    std::size_t shortestLeaving = 0, longestLeaving = 0;  // their lengths in bytes
    // The first bytes of the lines the screen rules look for at the start of a line.
    std::array<bool, 256> ruleStart{};
    Texts()
    {
        for (const std::string* t : {&open, &close, &titleStart, &listHeading, &dataLibrary, &set})
            ruleStart[static_cast<unsigned char>(t->front())] = true;
        for (const char* t :
             {"ファイルファインダー    FILEFIND", "FGAL File Finder    FGALFF", "Windows File Finder    WINFF",
              "Graphics File Finder    GRAPHFF", "IBM File Finder    IBMFF", "NEC/EPSON File Finder    NECFF",
              "Macintosh File Finder    MACFF", "SHARP File Finder    SHARPFF", "FUJITSU File Finder    FJFF",
              "電子メール（1:受信　2:送信　3:送信簿　0:その他　E:終了）"})
            leaving.push_back(Sj(t));
        shortestLeaving = leaving.front().size();
        for (const std::string& l : leaving) {
            shortestLeaving = std::min(shortestLeaving, l.size());
            longestLeaving = std::max(longestLeaving, l.size());
        }
    }
};

const Texts& T()
{
    static const Texts t;
    return t;
}

// A line that none of the screen rules acts on, when the line before it said nothing either:
// it begins with none of the texts they look for at the start, and it is shorter or longer than
// every line that leaves the forum (even without the blanks around it).
bool PlainText(std::string_view l, const Texts& t)
{
    if (l.empty() || t.ruleStart[static_cast<unsigned char>(l.front())]) return false;
    if (l.size() < t.shortestLeaving) return true;
    return l.size() > t.longestLeaving && l.front() != ' ' && l.back() != ' ';
}

// A forum's title line: begins with "＜" and holds "＞".
bool IsForumLine(std::string_view l, const Texts& t) { return sj::StartsWith(l, t.open) && sj::InStr(l, t.close) > 0; }

int Whole(std::string_view s) { return sj::WholeNumberOf(s); }

// A line as the entry rule sees it: whether it is the entry line of a library listing (a
// number in characters 1..4 and blanks at 5, 6, 15, 24, 32, 37 and 39), and the entry's number.
struct EntryCheck {
    bool entry = false;
    double number = 0;
};

EntryCheck CheckEntry(std::string_view l, const LineFacts& facts)
{
    EntryCheck e;
    e.number = sj::NumberOfFirst(l, 4);
    if (!(e.number > 0)) return e;
    // A line whose first 38 characters are single bytes has its columns at their byte offsets.
    if (facts.single >= 38) {
        e.entry = l.size() >= 39 && l[4] == ' ' && l[5] == ' ' && l[14] == ' ' && l[23] == ' ' && l[31] == ' ' &&
                  l[36] == ' ' && l[38] == ' ';
        return e;
    }
    const Columns c(l);
    e.entry = true;
    for (int pos : {5, 6, 15, 24, 32, 37, 39})
        if (c.at(pos) != " ") e.entry = false;
    return e;
}

struct State {
    std::string forumLine;
    int menuChoice = 0;
    int libraryNo = 0;
    std::array<std::string, 31> libraryLines;
    // What the screen rules need to know of the last line that was not entry-like (the line
    // itself is not kept): a forum line, the library list's heading, the data library menu.
    bool prevForum = false, prevHeading = false, prevDataLibrary = false;
    std::string command;  // of the forum line
    // The library key and the slot it was last found in, kept until the library changes.
    std::string key;
    int keyNo = -1;
    int keySlot = 0;

    void enter(std::string_view line)
    {
        leave();
        forumLine = std::string(line);
        command = sj::Upper(sj::Trim(sj::Right(forumLine, 8)));
    }
    // Whether key and keySlot are those of the library being listed.
    bool keyCurrent() const { return keyNo == libraryNo; }
    const std::string& libraryKey()
    {
        if (!keyCurrent()) {
            key = command + "/" + std::to_string(libraryNo);
            keyNo = libraryNo;
            keySlot = 0;
        }
        return key;
    }
    void leave()
    {
        command.clear();
        keyNo = -1;
        forumLine.clear();
        menuChoice = 0;
        libraryNo = 0;
        for (std::string& l : libraryLines) l.clear();
    }
    // Name lines are kept for libraries 0..30 only.
    static bool HasLibraryLine(int n) { return n >= 0 && n <= 30; }
    void setLibraryLine(int n, std::string_view l)
    {
        if (HasLibraryLine(n)) libraryLines[static_cast<std::size_t>(n)] = std::string(l);
    }
    std::string libraryLine() const
    {
        return HasLibraryLine(libraryNo) ? libraryLines[static_cast<std::size_t>(libraryNo)] : std::string();
    }
};

// The library number after the first ">" of a line, or from its second character when it
// begins with "＞"; false when it has neither.
bool ChoiceIn(std::string_view l, int& value)
{
    if (sj::StartsWith(l, T().close)) {
        value = Whole(sj::Mid(l, 2));
        return true;
    }
    const int gt = sj::InStr(l, T().gt);
    if (gt > 0) {
        value = Whole(sj::Mid(l, gt + 1));
        return true;
    }
    return false;
}

// The parser of one log: the state above and a step for each rule of the screens.
class NiftyParser {
public:
    explicit NiftyParser(ImportRun& run) : run_(run), t_(T()), params_(MergeParamsOf(1)) { }
    // Its entry lines are told by their length in characters, counted on the reader's thread.
    static constexpr bool kCountChars = true;

    void line(std::string_view l, LogLines& lines)
    {
        const LineFacts& facts = lines.facts();
        const EntryCheck e = CheckEntry(l, facts);
        // Most lines of a listing are entry lines, to which none of the screen rules apply
        // (they begin with a digit or a blank, and the line before them says nothing): they go
        // straight to the merge.
        if (!s_.prevForum && !s_.prevHeading && !s_.prevDataLibrary) {
            if (e.entry) {
                if (inLibrary() && facts.longerThan(l, 40)) mergeEntry(l, e.number);
                return;
            }
            // So do the lines of other text, such as most of a forum's screens; as any line,
            // they may end a listing block.
            if (PlainText(l, t_)) {
                entries(l, e, facts);
                return;
            }
        }
        const bool forum = IsForumLine(l, t_);
        if (forum) s_.enter(l);     // 1
        menuChoiceAfterForum(l);    // 2
        libraryList(l);             // 3
        dataLibraryMenu();          // 4
        libraryTitle(l);            // 5
        leavingForum(l);            // 6
        rememberLine(l, e, forum);  // 7
        entries(l, e, facts);       // 8
    }

    // A piece of an overlong line means nothing to the screen rules; as a long line that is no
    // entry, it ends a listing block.
    void overlong()
    {
        if (inLibrary()) RestartMerge(run_);
    }

private:
    ImportRun& run_;
    const Texts& t_;
    const MergeParams& params_;
    State s_;

    bool inLibrary() const { return !s_.forumLine.empty() && s_.menuChoice == 4 && s_.libraryNo > 0; }

    // 1 is in line(): the forum's title line.
    // 2. A menu choice right after the forum line.
    void menuChoiceAfterForum(std::string_view l)
    {
        if (!s_.prevForum || !sj::AllSingleByte(sj::Right(l, 8))) return;
        int choice;
        if (ChoiceIn(l, choice)) {
            s_.menuChoice = choice;
            s_.libraryNo = 0;
        }
    }
    // 3. The forum's library list and the choice below it.
    void libraryList(std::string_view l)
    {
        if (!s_.prevHeading) return;
        const int n = Whole(sj::Left(l, 4));
        int choice;
        if (sj::NumberOfFirst(l, 4) > 0) {
            s_.setLibraryLine(n, l);
        } else if (ChoiceIn(l, choice)) {
            s_.menuChoice = 4;
            s_.libraryNo = choice;
        }
    }
    // 4. The data library menu.
    void dataLibraryMenu()
    {
        if (s_.prevDataLibrary) s_.menuChoice = 4;
    }
    // 5. A library's title line.
    void libraryTitle(std::string_view l)
    {
        if (!sj::StartsWith(l, t_.titleStart) || sj::Right(l, 1) != t_.dash) return;
        s_.menuChoice = 4;
        s_.libraryNo = Whole(sj::Mid(l, 6, 4));
        s_.setLibraryLine(s_.libraryNo, l);
    }
    // 6. The file finders and the mail menu leave the forum.
    void leavingForum(std::string_view l)
    {
        const std::string_view trimmed = sj::Trim(l);
        if (trimmed.size() < t_.shortestLeaving || trimmed.size() > t_.longestLeaving) return;
        for (const std::string& leaving : t_.leaving)
            if (trimmed == leaving) s_.leave();
    }
    // 7. Remember the line, unless it looks like an entry.
    void rememberLine(std::string_view l, const EntryCheck& e, bool forum)
    {
        if ((!l.empty() && l.front() == '*') || e.number != 0 ||
            (sj::StartsWith(l, t_.close) && sj::Upper(sj::Left(l, 4)) == t_.set))
            return;
        s_.prevForum = forum;
        s_.prevHeading = l == t_.listHeading;
        s_.prevDataLibrary = sj::StartsWith(l, t_.dataLibrary);
    }
    // 8. Entries of the library being listed. Lines of 40 characters or fewer change nothing;
    // a longer line that is no entry ends the listing block (which changes nothing either while
    // the cursor is at its start, so its length need not be counted).
    void entries(std::string_view l, const EntryCheck& e, const LineFacts& facts)
    {
        if (!inLibrary()) return;
        if (e.entry) {
            if (facts.longerThan(l, 40)) mergeEntry(l, e.number);
        } else if ((run_.mergePos != 1 || run_.inRun != 0) && facts.longerThan(l, 40)) {
            RestartMerge(run_);
        }
    }
    // An entry line of the library being listed: into the library's slot, found or created
    // first. Within a block of the slot found last for this library, nothing but the merge is
    // left to do.
    void mergeEntry(std::string_view l, double number)
    {
        if (run_.targetSlot != 0 && run_.targetSlot == s_.keySlot && s_.keyCurrent() && run_.inRun != 0) {
            MergeEntry(run_, l, number, params_);
            return;
        }
        enterEntry(l, number);
    }
    [[gnu::noinline]] void enterEntry(std::string_view l, double number)
    {
        const std::string& key = s_.libraryKey();
        // The target slot must be this library's: of this network and with this key.
        const int target = run_.targetSlot;
        if (target == 0 || (target != s_.keySlot &&
                            (run_.docs[target].netIndex != 1 || sj::Upper(run_.docs[target].command) != key))) {
            SlotProposal proposal;
            proposal.command = key;
            proposal.msg1 = s_.forumLine;
            proposal.msg2 = s_.libraryLine();
            proposal.fileName = s_.command + "." + (s_.libraryNo < 10 ? "0" : "") + std::to_string(s_.libraryNo);
            FindTargetSlot(
                run_, 1, key, [&](int slot) { return sj::Upper(run_.docs[slot].command) == key; }, proposal);
            if (run_.targetSlot == 0) s_.libraryNo = 0;
        }
        s_.keySlot = run_.targetSlot;
        if (run_.targetSlot == 0) return;
        if (run_.inRun == 0) {
            DocSlot& d = run_.docs[run_.targetSlot];
            d.msg1 = s_.forumLine;
            // A library without a kept name line leaves the name line of its file as it is.
            if (State::HasLibraryLine(s_.libraryNo)) d.msg2 = s_.libraryLine();
        }
        MergeEntry(run_, l, number, params_);
    }
};

}  // namespace

void ParseNiftyLog(ImportRun& run)
{
    NiftyParser parser(run);
    ReadLog(run, parser);
}

}  // namespace trovel
