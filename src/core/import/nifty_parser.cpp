#include "core/import/nifty_parser.h"

#include <array>

#include "core/data/doc_table.h"
#include "core/import/merge.h"
#include "core/text/codec.h"
#include "core/text/columns.h"
#include "core/text/line_reader.h"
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
    Texts()
    {
        for (const char* t :
             {"ファイルファインダー    FILEFIND", "FGAL File Finder    FGALFF", "Windows File Finder    WINFF",
              "Graphics File Finder    GRAPHFF", "IBM File Finder    IBMFF", "NEC/EPSON File Finder    NECFF",
              "Macintosh File Finder    MACFF", "SHARP File Finder    SHARPFF", "FUJITSU File Finder    FJFF",
              "電子メール（1:受信　2:送信　3:送信簿　0:その他　E:終了）"})
            leaving.push_back(Sj(t));
    }
};

const Texts& T()
{
    static const Texts t;
    return t;
}

// A forum's title line: begins with "＜" and holds "＞".
bool IsForumLine(std::string_view l, const Texts& t) { return sj::StartsWith(l, t.open) && sj::InStr(l, t.close) > 0; }

int Whole(std::string_view s) { return sj::WholeNumberOf(s); }

// The entry line of a library listing: a number in characters 1..4 and blanks at 5, 6, 15,
// 24, 32, 37 and 39.
bool IsEntryLine(const Columns& c)
{
    if (!(sj::NumberOfFirst(c.line(), 4) > 0)) return false;
    for (int pos : {5, 6, 15, 24, 32, 37, 39})
        if (c.at(pos) != " ") return false;
    return true;
}

struct State {
    std::string forumLine;
    int menuChoice = 0;
    int libraryNo = 0;
    std::array<std::string, 31> libraryLines;
    std::string prevLine;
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
    const std::string& libraryKey()
    {
        if (keyNo != libraryNo) {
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

// An entry line of the library being listed: into the library's slot, found or created first.
void MergeNiftyEntry(ImportRun& run, State& s, std::string_view l)
{
    const std::string& key = s.libraryKey();
    // The current slot must be this library's: of this network and with this key.
    if (run.targetSlot == 0 || (run.targetSlot != s.keySlot && (DocTable[run.targetSlot].netIndex != 1 ||
                                                                sj::Upper(DocTable[run.targetSlot].command) != key))) {
        SlotProposal proposal;
        proposal.command = key;
        proposal.msg1 = s.forumLine;
        proposal.msg2 = s.libraryLine();
        proposal.fileName = s.command + "." + (s.libraryNo < 10 ? "0" : "") + std::to_string(s.libraryNo);
        FindTargetSlot(
            run, 1, key, [&](int slot) { return sj::Upper(DocTable[slot].command) == key; }, proposal);
        if (run.targetSlot == 0) s.libraryNo = 0;
    }
    s.keySlot = run.targetSlot;
    if (run.targetSlot > 0) {
        if (run.inRun == 0) {
            DocTable[run.targetSlot].msg1 = s.forumLine;
            // A library without a kept name line leaves the name line of its file as it is.
            if (State::HasLibraryLine(s.libraryNo)) DocTable[run.targetSlot].msg2 = s.libraryLine();
        }
        MergeEntry(run, l, MergeParamsOf(1));
    }
}

}  // namespace

void ParseNiftyLog(ImportRun& run)
{
    LineReader reader(run.logPath);
    if (!reader.ok()) {
        run.errors.note(reader.error());
        return;
    }
    const Texts& t = T();
    State s;
    Progress progress;
    long long bytes = 0;
    std::string_view l;
    while (reader.next(l)) {
        bytes += static_cast<long long>(l.size());
        // A piece of an overlong line means nothing to the screen rules; as a long line that
        // is no entry, it ends a listing block.
        if (reader.piece()) {
            if (!s.forumLine.empty() && s.menuChoice == 4 && s.libraryNo > 0) RestartMerge(run);
            progress.count(bytes, reader.size());
            continue;
        }
        const Columns c(l);
        const bool entry = IsEntryLine(c);
        // Most lines of a listing are entry lines, to which none of the screen rules below
        // apply (they begin with a digit or a blank, and the line before them says nothing):
        // they go straight to the merge.
        if (entry && !s.prevForum && !s.prevHeading && !s.prevDataLibrary) {
            if (!s.forumLine.empty() && s.menuChoice == 4 && s.libraryNo > 0 && c.longerThan(40))
                MergeNiftyEntry(run, s, l);
            progress.count(bytes, reader.size());
            continue;
        }
        // 1. The forum's title line.
        if (IsForumLine(l, t)) s.enter(l);
        // 2. A menu choice right after the forum line.
        if (s.prevForum && sj::AllSingleByte(sj::Right(l, 8))) {
            int choice;
            if (ChoiceIn(l, choice)) {
                s.menuChoice = choice;
                s.libraryNo = 0;
            }
        }
        // 3. The forum's library list and the choice below it.
        if (s.prevHeading) {
            const int n = Whole(sj::Left(l, 4));
            int choice;
            if (sj::NumberOfFirst(l, 4) > 0) {
                s.setLibraryLine(n, l);
            } else if (ChoiceIn(l, choice)) {
                s.menuChoice = 4;
                s.libraryNo = choice;
            }
        }
        // 4. The data library menu.
        if (s.prevDataLibrary) s.menuChoice = 4;
        // 5. A library's title line.
        if (sj::StartsWith(l, t.titleStart) && sj::Right(l, 1) == t.dash) {
            s.menuChoice = 4;
            s.libraryNo = Whole(sj::Mid(l, 6, 4));
            s.setLibraryLine(s.libraryNo, l);
        }
        // 6. The file finders and the mail menu leave the forum.
        const std::string_view trimmed = sj::Trim(l);
        if (!trimmed.empty() && trimmed.size() < 80)
            for (const std::string& leaving : t.leaving)
                if (trimmed == leaving) s.leave();
        // 7. Remember the line, unless it looks like an entry.
        if ((l.empty() || l.front() != '*') && sj::NumberOfFirst(l, 4) == 0 &&
            !(sj::StartsWith(l, t.close) && sj::Upper(c.left(4)) == t.set)) {
            s.prevLine.assign(l);
            s.prevForum = IsForumLine(s.prevLine, t);
            s.prevHeading = s.prevLine == t.listHeading;
            s.prevDataLibrary = sj::StartsWith(s.prevLine, t.dataLibrary);
        }
        // 8. Entries of the library being listed. Lines of 40 characters or fewer change
        // nothing; a longer line that is no entry ends the listing block (which changes
        // nothing either while the cursor is at its start, so its length need not be counted).
        if (!s.forumLine.empty() && s.menuChoice == 4 && s.libraryNo > 0) {
            if (entry) {
                if (c.longerThan(40)) MergeNiftyEntry(run, s, l);
            } else if ((run.mergePos != 1 || run.inRun != 0) && c.longerThan(40)) {
                RestartMerge(run);
            }
        }
        // 9. Progress.
        progress.count(bytes, reader.size());
    }
    if (!reader.error().empty()) run.errors.note(reader.error());
}

}  // namespace trovel
