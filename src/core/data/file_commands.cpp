/*
 * Opens, saves and closes documents, each held in a slot of DocTable: positive slots for data
 * files, negative ones for search results. Opening runs from a file spec through OpenOneFile,
 * which picks a slot, loads the file, settles its network and creates the view. Saving runs
 * through SaveOverFile, and closing ends in ReleaseDocument, which gives back what OpenOneFile
 * took. The loops over several files or windows share OpenAbort: a reached window limit or a
 * prompt that did not end in closing sets it to 1, the loops stop on it, and the outer command
 * clears it. The rest keeps the list of recent files and its menu.
 */
#include "core/data/file_commands.h"

#include <algorithm>
#include <array>

#include "core/app/command_states.h"
#include "core/app/globals.h"
#include "core/app/settings.h"
#include "core/app/toolbar_table.h"
#include "core/data/data_file.h"
#include "core/data/doc_table.h"
#include "core/data/library_info.h"
#include "core/data/limit_messages.h"
#include "core/net/network_table.h"
#include "core/platform/file_io.h"
#include "core/platform/filespec.h"
#include "core/platform/host.h"
#include "core/platform/paths.h"
#include "core/platform/profile.h"
#include "core/prefs/sound_events.h"
#include "core/text/codec.h"
#include "core/text/sjis.h"

namespace trovel {

namespace {

// Changes A to Z only. The bytes of multi-byte UTF-8 characters lie outside that range, so they
// pass through untouched.
std::string Lower(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return s;
}

// A leading "*" marks a path that is only a suggested name, with no file behind it yet. The empty
// test comes first because front() must not be called on an empty string.
bool NeverSaved(const DocSlot& d) { return d.path.empty() || d.path.front() == '*'; }

// The caption as people read it.
std::string Shown(const std::string& sjis) { return ToUtf8(sjis); }

// Asks for a file name to save under; nothing when cancelled. A chosen name becomes the
// document's path and DatDir becomes its folder.
bool AskSaveName(int slot, const std::string& proposal)
{
    FileDialogRequest request;
    request.filterIndex = 6;
    request.initialDir = DatDir;
    request.fileName = proposal;
    const auto chosen = host().saveFile(request);
    if (!chosen || chosen->empty()) return false;
    DatDir = DirectoryPart(*chosen);
    // The new path goes into the slot before anything is written, because TrySaveDocument is given
    // only the slot and no name.
    DocTable[slot].path = *chosen;
    if (SaveFileMemory != 1) AddRecentFile(FormatFileSpec(*chosen));
    return true;
}

// "*memo.dat" gives "memo.dat", a path without the star comes back whole, and an empty path gives
// an empty proposal.
std::string ProposalOf(const DocSlot& d)
{
    return d.path.empty() ? std::string() : d.path.substr(d.path.front() == '*' ? 1 : 0);
}

// The proposal of the save-as dialog: the path without a leading "*", shortened to the bare
// file name when the file lies in DatDir.
std::string SaveAsProposal(const DocSlot& d)
{
    std::string proposal = ProposalOf(d);
    // The folders are compared as plain strings, so another spelling of the same folder leaves the
    // full path in the proposal.
    if (!proposal.empty() && DirectoryPart(proposal) == DatDir) proposal = std::string(FileNamePart(proposal));
    return proposal;
}

// Failed and Cancelled are kept apart for mnuFileSaveAll_Click, which ends at a cancelled save but
// goes on to the next slot after a failed one.
enum class Saving { Saved, Failed, Cancelled };

// Saves a slot under its path. When the file there was changed by someone else since it was
// read or saved, asks first: Yes replaces it, No keeps it and saves under another name chosen
// in the save dialog, Cancel saves nothing.
Saving SaveOverFile(int slot)
{
    SaveOptions options;
    // Each answer that does not cancel changes the options or the path and then tries the save
    // again. ChangedOnDisk leaves only the switch, so control reaches the question below it.
    for (;;) {
        switch (TrySaveDocument(slot, options)) {
        case SaveResult::Saved: return Saving::Saved;
        case SaveResult::Failed: return Saving::Failed;
        case SaveResult::ChangedOnDisk: break;
        }
        const Answer a = host().message("「" + DocTable[slot].path +
                                            "」\n開いた後に他のプログラムで変更されています。上書きしますか？\n"
                                            "「いいえ」を選ぶとこのファイルを残して別の名前で保存します。",
                                        Buttons::YesNoCancel, Icon::Question, 2);
        if (a == Answer::Yes) {
            options.replaceChanged = true;
        } else if (a == Answer::No) {
            if (!AskSaveName(slot, SaveAsProposal(DocTable[slot]))) return Saving::Cancelled;
            // Consent to replace holds for one path only: under the new name a changed file has to
            // be asked about again.
            options.replaceChanged = false;
        } else {
            return Saving::Cancelled;
        }
    }
}

// Saves a slot, asking for a name when it was never saved. False when not saved.
bool SaveSlot(int slot)
{
    DocSlot& d = DocTable[slot];
    if (NeverSaved(d) && !AskSaveName(slot, ProposalOf(d))) return false;
    return SaveOverFile(slot) == Saving::Saved;
}

// Frees a slot whose window goes away, with the record of open files at exit.
void ReleaseDocument(int slot)
{
    DocSlot& d = DocTable[slot];
    if (IsDataSlot(slot)) {
        // BatchMode is 1 while ExitSequence closes the windows, so an ordinary close records
        // nothing. The path and the window state must be read here, before the slot is released
        // and its view closed.
        if (BatchMode == 1 && EndFileOpen == 1) {
            ProfileFile ini = ProfileFile::Load(IniPath);
            // The profile is loaded and saved afresh for each slot, which keeps the entries
            // written for the slots closed before. When PathToProfile gives nothing, an empty
            // entry is stored.
            ini.set("EndFiles", "File" + std::to_string(slot), PathToProfile(d.path).value_or(""));
            ini.set("EndFiles", "WindowState" + std::to_string(slot), std::to_string(host().viewWindowState(slot)));
            std::string error;
            if (!ini.save(&error)) host().message(error);
        }
        --dataWindowCount;
    } else {
        --resultWindowCount;
    }
    ReleaseSlot(slot);
    // CurrentSlot 0 stands for no current document, and the menu commands test for it.
    if (CurrentSlot == slot) CurrentSlot = 0;
    host().viewClose(slot);
}

// Returns the lowest free slot of the range, or 0 when all are taken. 0 can serve as the failure
// value because the ranges searched, below 0 and above 0, leave it out.
int FreeSlot(int from, int to)
{
    for (int s = from; s <= to; ++s)
        if (!DocTable[s].occupied()) return s;
    return 0;
}

// The single-file rule: a name that is not a full path is taken inside the prefix folder.
void OpenNamed(const std::string& name, const std::string& prefix)
{
    // With the prefix "/data/", "a.dat" becomes "/data/a.dat", while "/tmp/a.dat" stays as it is.
    // A missing file does not set OpenAbort, so the other names of a multiple choice are still
    // tried.
    const std::string path = IsFullPath(name) ? name : prefix + name;
    if (!IsRegularFile(path)) {
        PlayEventSound(kSoundSearchEnd);
        host().message("「" + path + "」\nファイルが見つかりません。", Buttons::Ok, Icon::Critical);
        return;
    }
    OpenOneFile(path);
}

}  // namespace

// Judges a path by its last four characters in lower case; the file itself is not opened. The
// refused list is searched first, then the doubtful groups, then the trailing underscore.
ExtensionVerdict CheckExtension(const std::string& path)
{
    ExtensionVerdict v;
    const std::string last4 = Lower(std::string(Utf8Right(path, 4)));
    const std::size_t dot = last4.find('.');
    // Short extensions are cut at the dot: "a.q4" gives ".q4". For "photo.jpeg" the last four
    // characters are "jpeg", without a dot, and match nothing, since each listed extension begins
    // with one.
    v.extension = (dot != std::string::npos && dot != 0) ? last4.substr(dot) : last4;
    static const char* const refused[] = {".exe", ".dll", ".com", ".hlp", ".ico", ".bmp", ".dib",
                                          ".msp", ".pcx", ".wmf", ".wav", ".avi", ".mid"};
    struct Doubt {
        std::initializer_list<const char*> extensions;
        // Goes into the question OpenOneFile asks before it opens such a file.
        const char* kind;
    };
    static const Doubt doubtful[] = {
        {{".lzh", ".zip", ".zoo", ".tar"}, "圧縮ファイル"},
        {{".bdf", ".ldf", ".lzd", ".wup"}, "差分ファイル"},
        {{".rcp", ".sng", ".bal"}, "サウンドファイル"},
        {{".frx"}, "VB4の画像ファイル"},
        {{".mag", ".mki", ".q4", ".jpg", ".gif", ".pic", ".pi", ".tif", ".pcd", ".q0", ".xbm", ".x"}, "画像ファイル"},
    };
    for (const char* e : refused)
        if (v.extension == e) {
            v.verdict = ExtensionVerdict::Refused;
            return v;
        }
    for (const Doubt& d : doubtful)
        for (const char* e : d.extensions)
            if (v.extension == e) {
                v.verdict = ExtensionVerdict::Doubtful;
                v.kind = d.kind;
                return v;
            }
    // Catches names such as "setup.ex_", whose ending is in neither list.
    if (!path.empty() && path.back() == '_') {
        v.verdict = ExtensionVerdict::Doubtful;
        v.kind = "圧縮ファイル";
    }
    return v;
}

void mnuFileOpen_Click()
{
    // Tested before the dialog to spare a useless choice. OpenOneFile tests again for each file,
    // since several may be chosen at once.
    if (dataWindowCount >= kMaxDataSlot) {
        ShowLimitMessage(5);
        return;
    }
    FileDialogRequest request;
    request.filterIndex = 6;
    request.initialDir = DatDir;
    request.multiSelect = true;
    const auto spec = host().openFiles(request);
    if (spec && !spec->empty()) OpenFileSpec(*spec);
}

// Opens what a spec names: one path, a pattern, or several names in one folder. The result is
// false only when OpenAbort ended up as 1; a missing or refused file does not make it false.
bool OpenFileSpec(const std::string& spec)
{
    WaitCursor wait;
    OpenedFileCount = 0;
    OpenAbort = 0;
    const FileSpec f = ParseFileSpec(spec, IsRegularFile);
    switch (f.kind) {
    case FileSpec::Kind::Empty: break;
    case FileSpec::Kind::Single:
        DatDir = DirectoryPart(f.path);
        OpenNamed(f.path, "");
        break;
    case FileSpec::Kind::Pattern:
        DatDir = DirectoryPart(f.path);
        for (const std::string& path : ExpandPattern(f.path)) {
            if (OpenAbort == 1) break;
            OpenOneFile(path);
        }
        break;
    case FileSpec::Kind::Multiple: {
        // Trailing slashes are dropped, so "/data//" becomes "/data", but a lone "/" is kept as
        // the root folder.
        std::string dir = f.dir;
        while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
        DatDir = dir;
        const std::string prefix = WithSlash(dir);
        for (const std::string& name : f.names) {
            if (OpenAbort == 1) break;
            OpenNamed(name, prefix);
        }
        break;
    }
    }
    if (OpenedFileCount > 0) {
        // The whole spec is remembered, not the single paths, so that one recent entry can open a
        // multiple choice again.
        if (BatchMode == 0 && OpenFileMemory == 0) AddRecentFile(spec);
        UpdateCommandStates();
    }
    // The flag is read before it is cleared. Left at 1, it would outlast this command although
    // nothing is being stopped any more.
    const bool stopped = OpenAbort == 1;
    OpenAbort = 0;
    return !stopped;
}

// Runs the checks that need no slot first: the extension, then whether the path is already open,
// then the kind of file and the window limit. Only then is a slot filled, and from there on each
// early exit has to give it back.
void OpenOneFile(const std::string& path)
{
    const ExtensionVerdict ext = CheckExtension(path);
    if (ext.verdict == ExtensionVerdict::Refused) {
        // Each refused extension begins with a dot, so there is always a character to drop: ".exe"
        // is shown as "EXE".
        std::string upper = ext.extension.substr(1);
        for (char& c : upper)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        host().message(path + "\n拡張子が「" + upper + "」のファイルは開けません。", Buttons::Ok, Icon::Critical);
        return;
    }
    if (ext.verdict == ExtensionVerdict::Doubtful &&
        host().message(path + "\n" + ext.kind + "の可能性があります。開きますか？", Buttons::YesNo, Icon::Question,
                       2) != Answer::Yes)
        return;
    for (int s = 1; s <= kMaxDataSlot; ++s) {
        // Only data slots are searched, by exact path. The loop ends at the first match, so a file
        // open in two windows raises the question once.
        if (DocTable[s].occupied() && DocTable[s].path == path) {
            if (host().message("「" + path + "」は既に開かれています。\nもう一つ開きますか？", Buttons::YesNo,
                               Icon::Question, 2) != Answer::Yes)
                return;
            break;
        }
    }

    const auto first = ReadFirstLine(path);
    // The first line alone decides between the two kinds of slot. When it cannot be read, the file
    // is taken for a data file and LoadDocument has the last word.
    const bool result = first && IsSearchTagLine(*first);
    int slot;
    if (result) {
        if (resultWindowCount >= -kMinResultSlot) {
            ShowLimitMessage(7);
            // Also stops the remaining files of a pattern or multiple choice, which would
            // otherwise each run on after the limit was met.
            OpenAbort = 1;
            return;
        }
        slot = FreeSlot(kMinResultSlot, -1);
    } else {
        if (dataWindowCount >= kMaxDataSlot) {
            ShowLimitMessage(5);
            OpenAbort = 1;
            return;
        }
        slot = FreeSlot(1, kMaxDataSlot);
    }
    if (slot == 0) return;

    if (!LoadDocument(path, slot)) return;
    DocSlot& d = DocTable[slot];
    bool chosen = false;
    // Network index 0 means that none is settled. libraryInfo may set one, with CurrentSlot
    // pointing at the new slot while it runs. NetworkChosen is cleared beforehand so that a choice
    // made for an earlier file is not taken for this one.
    if (d.netIndex == 0) {
        d.caption = " [" + sj::Upper(ToSjis(FileNamePart(path))) + "]";
        NetworkChosen = false;
        const int previous = CurrentSlot;
        CurrentSlot = slot;
        host().libraryInfo(slot);
        CurrentSlot = previous;
        if (d.netIndex == 0) {
            // ReleaseSlot and not ReleaseDocument: the window counter has not been raised yet and
            // there is no view to close.
            ReleaseSlot(slot);
            ++OpenedFileCount;
            return;
        }
        chosen = NetworkChosen;
    }
    // The counter goes up before the view is created, because ReleaseDocument lowers it again if
    // viewCreate fails.
    if (result) {
        ++resultWindowCount;
        ResolveLinks(slot);
        d.caption = NetworkTable[static_cast<std::size_t>(d.netIndex)].name + Sj(" [検索結果]");
    } else {
        ++dataWindowCount;
        NormaliseOrder(slot);
        d.caption = DataCaption(d.netIndex, path);
    }
    d.title = d.caption;
    d.topLine = 1;
    d.selRow = 0;
    CurrentSlot = slot;
    if (!host().viewCreate(slot)) {
        host().message("メモリが足りません。このファイルを閉じます。", Buttons::Ok, Icon::Critical);
        ReleaseDocument(slot);
        return;
    }
    host().viewRedraw(slot);
    // A network chosen in libraryInfo did not come from the file, so the document now differs from
    // it and is marked changed.
    if (chosen) {
        MarkChanged(slot);
        host().viewTitleChanged(slot);
    }
    host().countersChanged();
    ++OpenedFileCount;
}

// True means that the slot is empty afterwards, also when it was empty before. False means that
// the window stays open with its changes, and OpenAbort is then 1.
bool CloseDocument(int slot)
{
    DocSlot& d = DocTable[slot];
    if (!d.occupied()) return true;
    while (d.changed()) {
        const Answer a = host().message("「" + Shown(d.caption) + "」\nデータが変更されています。保存しますか？",
                                        Buttons::YesNoCancel, Icon::Question);
        if (a == Answer::No) break;
        if (a == Answer::Cancel) {
            OpenAbort = 1;
            return false;
        }
        // Cancelling the save dialog leads back to the question, where the user can still choose
        // No or Cancel.
        if (NeverSaved(d) && !AskSaveName(slot, ProposalOf(d))) continue;  // asked again
        if (SaveOverFile(slot) == Saving::Saved) break;
        // A failed or cancelled save keeps the window and its changes.
        OpenAbort = 1;
        return false;
    }
    ReleaseDocument(slot);
    UpdateCommandStates();
    host().countersChanged();
    return true;
}

void mnuFileClose_Click()
{
    if (CurrentSlot != 0) CloseDocument(CurrentSlot);
}

namespace {

// Closes every window, slots -25..50, each with its prompt, until a prompt is cancelled
// (OpenAbort 1); the current slot is restored when its window is still open.
void CloseEveryWindow()
{
    // Slots are closed in ascending order, search results before data files. OpenAbort is left as
    // it stands at the end, for ExitSequence to read.
    OpenAbort = 0;
    const int remembered = CurrentSlot;
    for (int s = kMinResultSlot; s <= kMaxDataSlot; ++s) {
        if (s == 0 || !DocTable[s].occupied()) continue;
        CurrentSlot = s;
        CloseDocument(s);
        if (OpenAbort == 1) break;
    }
    // ReleaseDocument sets CurrentSlot to 0, so it has to be set again here. If no slot was
    // current before, both branches give 0.
    CurrentSlot = DocTable[remembered].occupied() ? remembered : 0;
}

}  // namespace

void mnuFileCloseAll_Click()
{
    CloseEveryWindow();
    // Nothing after this command asks whether it was cancelled, so the flag is cleared at once.
    OpenAbort = 0;
}

bool mnuFileSave_Click()
{
    if (CurrentSlot == 0 || !DocTable[CurrentSlot].occupied()) return false;
    return SaveSlot(CurrentSlot);
}

bool mnuFileSaveAs_Click()
{
    if (CurrentSlot == 0 || !DocTable[CurrentSlot].occupied()) return false;
    // On cancel AskSaveName leaves the path alone, so the document keeps its old name.
    if (!AskSaveName(CurrentSlot, SaveAsProposal(DocTable[CurrentSlot]))) return false;
    return SaveOverFile(CurrentSlot) == Saving::Saved;
}

void mnuFileSaveAll_Click()
{
    const int remembered = CurrentSlot;
    for (int s = kMinResultSlot; s <= kMaxDataSlot; ++s) {
        if (s == 0 || !DocTable[s].occupied() || !DocTable[s].changed()) continue;
        CurrentSlot = s;
        // Ends the command without undoing anything: the slots before this one stay saved.
        if (NeverSaved(DocTable[s]) && !AskSaveName(s, ProposalOf(DocTable[s]))) break;
        if (SaveOverFile(s) == Saving::Cancelled) break;  // as a cancelled dialog, it ends the command
    }
    CurrentSlot = remembered;
}

bool ExitSequence()
{
    {
        WaitCursor wait;
        if (EndFileOpen == 1) {
            ProfileFile ini = ProfileFile::Load(IniPath);
            // Old entries are emptied and saved before any window closes. ReleaseDocument then
            // writes the files open now, so slots used in an earlier session but not in this one
            // do not come back. In the opposite order the new entries would be wiped out.
            for (int n = 1; n <= kMaxDataSlot; ++n) {
                if (ini.get("EndFiles", "File" + std::to_string(n)).empty()) continue;
                ini.set("EndFiles", "File" + std::to_string(n), "");
                ini.set("EndFiles", "WindowState" + std::to_string(n), "");
            }
            std::string error;
            if (!ini.save(&error)) host().message(error);
        }
        BatchMode = 1;
        CloseEveryWindow();
        BatchMode = 0;
    }
    // A prompt that was cancelled keeps the program running. Windows closed before it stay closed.
    if (OpenAbort == 1) {
        OpenAbort = 0;
        return false;
    }
    SaveSettings();
    PlayEventSound(kSoundProgEnd);
    return true;
}

void AddRecentFile(const std::string& spec)
{
    auto& r = RecentFiles;
    if (spec == r[1]) {
        // already on top
    } else if (spec == r[2]) {
        std::swap(r[1], r[2]);
    } else if (spec == r[3] || spec == r[4]) {
        const int at = spec == r[3] ? 3 : 4;
        for (int i = at; i > 1; --i) r[static_cast<std::size_t>(i)] = r[static_cast<std::size_t>(i - 1)];
        r[1] = spec;
    } else {
        // Moves from the end towards the front, so that each entry is copied before it is
        // overwritten. Adding X to A B C D E gives X A B C D, and E drops out.
        for (int i = 5; i > 1; --i) r[static_cast<std::size_t>(i)] = r[static_cast<std::size_t>(i - 1)];
        r[1] = spec;
    }
    RefreshRecentMenu();
}

// For the names a.dat and b.dat in "/data" the text is /data "a.dat" "b.dat"; in the program's own
// folder it is "a.dat" "b.dat". An entry that parses as empty is shown as it stands.
std::string RecentDisplayText(int n)
{
    const std::string& entry = RecentFiles[static_cast<std::size_t>(n)];
    const FileSpec f = ParseFileSpec(entry, IsRegularFile);
    std::string text;
    if (f.kind == FileSpec::Kind::Multiple) {
        // Names chosen in the program's own folder are shown without that folder.
        if (WithSlash(f.dir) != ProgramDir) text = f.dir;
        for (const std::string& name : f.names) text += (text.empty() ? "\"" : " \"") + name + "\"";
    } else {
        text = f.kind == FileSpec::Kind::Empty ? entry : f.path;
    }
    const std::string home = ProgramDir;  // ends with "/"
    // rfind with position 0 tests only the start of the text. With the program in "/app/",
    // "/app/x.dat" is shown as "x.dat".
    if (!home.empty() && text.rfind(home, 0) == 0) text = text.substr(home.size());
    return text;
}

void RefreshRecentMenu()
{
    for (int n = 1; n <= 5; ++n) {
        // Recent entries 1 to 5 belong to buttons 9 to 13. An empty entry keeps its button, with a
        // placeholder as caption.
        ToolButton& b = ToolButtons[static_cast<std::size_t>(8 + n)];
        b.caption = RecentFiles[static_cast<std::size_t>(n)].empty()
                        ? "&" + std::to_string(n) + " (ﾅｼ)"
                        : "&" + std::to_string(n) + " " + RecentDisplayText(n);
        b.help = "「" + b.caption + "」を開きます。";
    }
    host().recentFilesChanged();
}

void mnuFileOpenRecent_Click(int n)
{
    if (n >= 1 && n <= 5 && !RecentFiles[static_cast<std::size_t>(n)].empty())
        OpenFileSpec(RecentFiles[static_cast<std::size_t>(n)]);
}

}  // namespace trovel
