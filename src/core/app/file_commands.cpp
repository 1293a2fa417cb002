/*
 * Carries out the file commands: opening, saving, closing, the recent-file list and the program's
 * exit. Opening turns a spec into paths and brings each to OpenOneFile, which checks it, picks a
 * slot by its first line and creates the window; an OpenedFiles carries the count and the stop
 * flag from file to file. Saving goes through SaveOverFile and closing through ReleaseDocument.
 * All of them share ProgramState, in which session.OpenAbort tells the loop over all windows, and
 * the exit, that a close was called off.
 */
#include "core/app/file_commands.h"

#include <algorithm>
#include <array>
#include <optional>

#include "core/app/command_states.h"
#include "core/app/settings.h"
#include "core/data/data_file.h"
#include "core/data/limit_messages.h"
#include "core/data/read_ahead.h"
#include "core/platform/file_io.h"
#include "core/platform/filespec.h"
#include "core/platform/host.h"
#include "core/platform/paths.h"
#include "core/platform/profile.h"
#include "core/text/codec.h"
#include "core/text/sjis.h"

namespace trovel {

namespace {

std::string Lower(std::string s)
{
    // Only ASCII letters change; the bytes of multibyte UTF-8 characters lie above this range.
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return s;
}

// The caption as people read it.
std::string Shown(const std::string& sjis) { return ToUtf8(sjis); }

// Asks for a file name to save under; nothing when cancelled. A chosen name becomes the
// document's path and state.settings.DatDir becomes its folder.
bool AskSaveName(ProgramState& state, int slot, const std::string& proposal)
{
    FileDialogRequest request;
    request.filterIndex = 6;
    request.initialDir = state.settings.DatDir;
    request.fileName = proposal;
    const auto chosen = host().saveFile(request);
    if (!chosen || chosen->empty()) return false;
    // The folder is remembered even if the save that follows fails.
    state.settings.DatDir = DirectoryPart(*chosen);
    // The path changes before anything is written, because SaveOverFile saves under the slot's
    // path.
    state.docs[slot].path = *chosen;
    // The recent list holds specs as OpenFileSpec parses them, not bare paths, hence
    // FormatFileSpec.
    if (state.settings.SaveFileMemory != 1) AddRecentFile(state, FormatFileSpec(*chosen));
    return true;
}

std::string ProposalOf(const DocSlot& d) { return d.neverSaved() ? d.proposedName : d.path; }

// The proposal of the save-as dialog: the path (or the proposed name of a document never
// saved), shortened to the bare file name when the file lies in DatDir.
std::string SaveAsProposal(const ProgramState& state, const DocSlot& d)
{
    std::string proposal = ProposalOf(d);
    // DatDir is also the folder in which the save dialog starts, so the bare name still means the
    // same file there.
    if (!proposal.empty() && DirectoryPart(proposal) == state.settings.DatDir)
        proposal = std::string(FileNamePart(proposal));
    return proposal;
}

// Failed and Cancelled are kept apart because SaveAllDocuments goes on to the next document after
// a failure but ends at a cancel.
enum class Saving { Saved, Failed, Cancelled };

// Saves a slot under its path. When the file there was changed by someone else since it was
// read or saved, asks first: Yes replaces it, No keeps it and saves under another name chosen
// in the save dialog, Cancel saves nothing.
Saving SaveOverFile(ProgramState& state, int slot)
{
    SaveOptions options;
    // Each round tries the save again with what the last answer changed: the permission to replace
    // after Yes, the path after No. The break for ChangedOnDisk leaves only the switch and so
    // leads to the question.
    for (;;) {
        switch (TrySaveDocument(state.docs, slot, state.networks, state.settings, options)) {
        case SaveResult::Saved: return Saving::Saved;
        case SaveResult::Failed: return Saving::Failed;
        case SaveResult::ChangedOnDisk: break;
        }
        const Answer a = host().message("「" + state.docs[slot].path +
                                            "」\n開いた後に他のプログラムで変更されています。上書きしますか？\n"
                                            "「いいえ」を選ぶとこのファイルを残して別の名前で保存します。",
                                        Buttons::YesNoCancel, Icon::Question, 2);
        if (a == Answer::Yes) {
            options.replaceChanged = true;
        } else if (a == Answer::No) {
            if (!AskSaveName(state, slot, SaveAsProposal(state, state.docs[slot]))) return Saving::Cancelled;
            // The file of the new name gets a check of its own: a Yes given for the earlier path
            // does not cover it.
            options.replaceChanged = false;
        } else {
            return Saving::Cancelled;
        }
    }
}

// Saves a slot, asking for a name when it was never saved. False when not saved.
bool SaveSlot(ProgramState& state, int slot)
{
    DocSlot& d = state.docs[slot];
    if (d.neverSaved() && !AskSaveName(state, slot, ProposalOf(d))) return false;
    return SaveOverFile(state, slot) == Saving::Saved;
}

// Frees a slot whose window goes away, with the record of open files at exit.
void ReleaseDocument(ProgramState& state, int slot)
{
    DocSlot& d = state.docs[slot];
    if (IsDataSlot(slot)) {
        // BatchMode is 1 only while ExitSequence closes the windows, so closing a single window in
        // normal use records nothing. Result slots are not recorded at all.
        if (state.session.BatchMode == 1 && state.settings.EndFileOpen == 1) {
            ProfileFile ini = ProfileFile::Load(state.paths.IniPath);
            // A document never saved is recorded by its proposed name behind a "*", which no
            // file is called, so that the next start passes it over.
            const std::string recorded = d.neverSaved() && !d.proposedName.empty() ? "*" + d.proposedName : d.path;
            // A path that PathToProfile cannot convert is recorded as empty, which ExitSequence
            // treats as no entry.
            ini.set("EndFiles", "File" + std::to_string(slot), PathToProfile(recorded).value_or(""));
            // The window state has to be asked for before viewClose takes the window away.
            ini.set("EndFiles", "WindowState" + std::to_string(slot), std::to_string(host().viewWindowState(slot)));
            std::string error;
            if (!ini.save(&error)) host().message(error);
        }
    }
    // This comes after the recording, which still reads the slot's path and proposed name through
    // d.
    state.docs.release(slot);
    host().viewClose(slot);
}

// The single-file rule: a name that is not a full path is taken inside the prefix folder.
std::string NamedPath(const std::string& name, const std::string& prefix)
{
    // With the prefix "/log/", "a.txt" becomes "/log/a.txt", while "/old/a.txt" stays as it is.
    return IsFullPath(name) ? name : prefix + name;
}

void OpenNamed(ProgramState& state, const std::string& name, const std::string& prefix, OpenedFiles& opened,
               ReadAhead* ahead)
{
    const std::string path = NamedPath(name, prefix);
    // A missing file is reported and passed over; opened.stopped stays unset, so the next name of
    // the request is still tried.
    if (!IsRegularFile(path)) {
        state.sounds.playEvent(kSoundSearchEnd);
        host().message("「" + path + "」\nファイルが見つかりません。", Buttons::Ok, Icon::Critical);
        return;
    }
    OpenOneFile(state, path, opened, ahead);
}

// Reads ahead the files of a request that will be opened without a question: those of an
// extension that is neither refused nor doubtful and not open already. Nothing for one file.
std::optional<ReadAhead> ReadAheadOf(const ProgramState& state, const std::vector<std::string>& paths)
{
    std::vector<std::string> plain;
    for (const std::string& path : paths) {
        // OpenOneFile refuses these files or asks about them first, so their contents may never be
        // wanted.
        if (CheckExtension(path).verdict != ExtensionVerdict::Fine) continue;
        bool open = false;
        // The same comparison of paths as in OpenOneFile, which asks before opening a file a
        // second time.
        for (int s = 1; s <= kMaxDataSlot && !open; ++s) open = state.docs[s].occupied() && state.docs[s].path == path;
        if (!open) plain.push_back(path);
    }
    // A single file would be wanted at once, so there is nothing to read ahead of.
    if (plain.size() < 2) return std::nullopt;
    return std::optional<ReadAhead>(std::in_place, std::move(plain), state.networks);
}

}  // namespace

// Judges by the end of the name alone; the file is not opened. The refused list is searched first,
// then the doubtful one, then a trailing underscore is looked for.
ExtensionVerdict CheckExtension(const std::string& path)
{
    ExtensionVerdict v;
    const std::string last4 = Lower(std::string(Utf8Right(path, 4)));
    const std::size_t dot = last4.find('.');
    // Four characters hold a dot and three letters; a shorter extension is cut free at its dot.
    // "photo.GIF" gives ".gif", "a.pi" gives ".pi" from "a.pi", and "x.jpeg" leaves "jpeg", which
    // matches no entry.
    v.extension = (dot != std::string::npos && dot != 0) ? last4.substr(dot) : last4;
    // Entries here and in the doubtful table must be lower case and at most four characters long,
    // dot included, or they can never match.
    static const char* const refused[] = {".exe", ".dll", ".com", ".hlp", ".ico", ".bmp", ".dib",
                                          ".msp", ".pcx", ".wmf", ".wav", ".avi", ".mid"};
    struct Doubt {
        std::initializer_list<const char*> extensions;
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
    // Catches names such as "setup.ex_", whose ".ex_" is in neither table.
    if (!path.empty() && path.back() == '_') {
        v.verdict = ExtensionVerdict::Doubtful;
        v.kind = "圧縮ファイル";
    }
    return v;
}

void OpenFilesCommand(ProgramState& state)
{
    // With every data slot taken the dialog is not shown at all. OpenOneFile checks again for each
    // file, since one request can bring more files than there are free slots.
    if (state.docs.dataWindowCount() >= kMaxDataSlot) {
        ShowLimitMessage(state.sounds, 5);
        return;
    }
    FileDialogRequest request;
    request.filterIndex = 6;
    request.initialDir = state.settings.DatDir;
    request.multiSelect = true;
    const auto spec = host().openFiles(request);
    if (spec && !spec->empty()) OpenFileSpec(state, *spec);
}

OpenedFiles OpenFileSpec(ProgramState& state, const std::string& spec)
{
    WaitCursor wait;
    OpenedFiles opened;
    const FileSpec f = ParseFileSpec(spec, IsRegularFile);
    switch (f.kind) {
    case FileSpec::Kind::Empty: break;
    case FileSpec::Kind::Single:
        // The folder is taken over before the file is tried, so it is remembered even when the
        // file is missing or refused.
        state.settings.DatDir = DirectoryPart(f.path);
        OpenNamed(state, f.path, "", opened, nullptr);
        break;
    case FileSpec::Kind::Pattern: {
        state.settings.DatDir = DirectoryPart(f.path);
        const std::vector<std::string> paths = ExpandPattern(f.path);
        // Declared outside the loop because each OpenOneFile call uses it through a pointer. It is
        // empty when fewer than two files qualify, and the files are then opened without it.
        std::optional<ReadAhead> ahead = ReadAheadOf(state, paths);
        for (const std::string& path : paths) {
            // Set by OpenOneFile when the window limit is reached; going on could show the same
            // limit message for each remaining file.
            if (opened.stopped) break;
            OpenOneFile(state, path, opened, ahead ? &*ahead : nullptr);
        }
        break;
    }
    case FileSpec::Kind::Multiple: {
        // Trailing slashes go but a lone "/" stays: "/log//" becomes "/log". WithSlash below then
        // gives the prefix its slash.
        std::string dir = f.dir;
        while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
        state.settings.DatDir = dir;
        const std::string prefix = WithSlash(dir);
        std::vector<std::string> paths;
        for (const std::string& name : f.names) paths.push_back(NamedPath(name, prefix));
        std::optional<ReadAhead> ahead = ReadAheadOf(state, paths);
        // OpenNamed builds the path again with NamedPath and the same prefix, so it asks for the
        // same path that was given to the read-ahead.
        for (const std::string& name : f.names) {
            if (opened.stopped) break;
            OpenNamed(state, name, prefix, opened, ahead ? &*ahead : nullptr);
        }
        break;
    }
    }
    // A request in which no file was handled leaves the recent list and the command states alone.
    // Otherwise the whole spec becomes one entry, however many files it names.
    if (opened.handled > 0) {
        if (state.session.BatchMode == 0 && state.settings.OpenFileMemory == 0) AddRecentFile(state, spec);
        UpdateCommandStates();
    }
    return opened;
}

void OpenOneFile(ProgramState& state, const std::string& path, OpenedFiles& opened, ReadAhead* ahead)
{
    const ExtensionVerdict ext = CheckExtension(path);
    if (ext.verdict == ExtensionVerdict::Refused) {
        // Refused comes only from the table, whose entries all begin with a dot, so dropping one
        // character is right: ".exe" is shown as "EXE".
        std::string upper = ext.extension.substr(1);
        for (char& c : upper)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        host().message(path + "\n拡張子が「" + upper + "」のファイルは開けません。", Buttons::Ok, Icon::Critical);
        return;
    }
    // Any answer but Yes skips this file only; the rest of the request goes on.
    if (ext.verdict == ExtensionVerdict::Doubtful &&
        host().message(path + "\n" + ext.kind + "の可能性があります。開きますか？", Buttons::YesNo, Icon::Question,
                       2) != Answer::Yes)
        return;
    // Only data slots are compared. The break after a Yes keeps the question from coming again
    // when several windows show the same path.
    for (int s = 1; s <= kMaxDataSlot; ++s) {
        if (state.docs[s].occupied() && state.docs[s].path == path) {
            if (host().message("「" + path + "」は既に開かれています。\nもう一つ開きますか？", Buttons::YesNo,
                               Icon::Question, 2) != Answer::Yes)
                return;
            break;
        }
    }

    // The content, not the name, decides between a result window and a data window. A file whose
    // first line cannot be read counts as data and is left to OpenDocument.
    const auto first = ReadFirstLine(path);
    const bool result = first && IsSearchTagLine(*first);
    int slot;
    if (result) {
        // Result slots run from kMinResultSlot up to -1, so the negated bound is their number: -25
        // gives 25.
        if (state.docs.resultWindowCount() >= -kMinResultSlot) {
            ShowLimitMessage(state.sounds, 7);
            opened.stopped = true;
            return;
        }
        slot = state.docs.firstFreeResultSlot();
    } else {
        if (state.docs.dataWindowCount() >= kMaxDataSlot) {
            ShowLimitMessage(state.sounds, 5);
            opened.stopped = true;
            return;
        }
        slot = state.docs.firstFreeDataSlot();
    }
    // Slot 0 never holds a document and stands here for no free slot.
    if (slot == 0) return;

    // While the library information dialog asks for the network, its slot is the current one.
    const auto chooseNetwork = [&state](int s) {
        // The earlier slot is put back whatever the answer, because the load can still fail and
        // the window before it then has to remain the current one.
        const int previous = state.docs.currentSlot();
        state.docs.setCurrentSlot(s);
        const bool chosen = host().libraryInfo(s);
        state.docs.setCurrentSlot(previous);
        return chosen;
    };
    switch (OpenDocument(state.docs, slot, path, state.networks, state.sounds, chooseNetwork, ahead)) {
    case LoadResult::Failed: return;
    // Counted as handled although no window opens, so the request can still enter the recent list;
    // a failed load is not counted.
    case LoadResult::NoNetwork: ++opened.handled; return;
    case LoadResult::Opened: break;
    }
    state.docs.setCurrentSlot(slot);
    if (!host().viewCreate(slot)) {
        host().message("メモリが足りません。このファイルを閉じます。", Buttons::Ok, Icon::Critical);
        // The document is loaded by now; without this the slot would stay occupied with no window
        // to close it by.
        ReleaseDocument(state, slot);
        return;
    }
    host().viewRedraw(slot);
    // A network chosen in the dialog is a change of the document.
    if (state.docs[slot].changed) host().viewTitleChanged(slot);
    host().countersChanged();
    ++opened.handled;
    opened.windows.push_back(slot);
}

// True when the slot is empty or its window has gone, false when the window stays with its
// changes.
bool CloseDocument(ProgramState& state, int slot)
{
    DocSlot& d = state.docs[slot];
    if (!d.occupied()) return true;
    // Comes round again only when the name dialog of a document never saved is cancelled, so that
    // the user can still pick No or Cancel. No and a finished save leave the loop, and everything
    // else returns.
    while (d.changed) {
        const Answer a = host().message("「" + Shown(d.caption()) + "」\nデータが変更されています。保存しますか？",
                                        Buttons::YesNoCancel, Icon::Question);
        if (a == Answer::No) break;
        if (a == Answer::Cancel) {
            // CloseEveryWindow does not look at the return value; this flag is what stops it.
            state.session.OpenAbort = 1;
            return false;
        }
        if (d.neverSaved() && !AskSaveName(state, slot, ProposalOf(d))) continue;  // asked again
        if (SaveOverFile(state, slot) == Saving::Saved) break;
        // A failed or cancelled save keeps the window and its changes.
        state.session.OpenAbort = 1;
        return false;
    }
    ReleaseDocument(state, slot);
    // After the release, so that the window counts behind the command states no longer include
    // this window.
    UpdateCommandStates();
    host().countersChanged();
    return true;
}

void CloseCurrentDocument(ProgramState& state)
{
    // Slot 0 means that no document is current.
    if (state.docs.currentSlot() != 0) CloseDocument(state, state.docs.currentSlot());
}

namespace {

// Closes every window, slots -25..50, each with its prompt, until a prompt is cancelled
// (state.session.OpenAbort 1); the current slot is restored when its window is still open.
void CloseEveryWindow(ProgramState& state)
{
    // A cancelled close of a single window leaves the flag at 1, which would end this loop after
    // its first window.
    state.session.OpenAbort = 0;
    const int remembered = state.docs.currentSlot();
    for (int s = kMinResultSlot; s <= kMaxDataSlot; ++s) {
        if (s == 0 || !state.docs[s].occupied()) continue;
        // The window being asked about is the current one while its prompt is shown.
        state.docs.setCurrentSlot(s);
        CloseDocument(state, s);
        if (state.session.OpenAbort == 1) break;
    }
    // Falls back to 0 when the remembered window was among those closed.
    state.docs.setCurrentSlot(state.docs[remembered].occupied() ? remembered : 0);
}

}  // namespace

void CloseAllDocuments(ProgramState& state)
{
    CloseEveryWindow(state);
    // Nothing after this command asks whether it was cancelled, so the flag is cleared here;
    // ExitSequence reads it before clearing it.
    state.session.OpenAbort = 0;
}

bool SaveCurrentDocument(ProgramState& state)
{
    if (state.docs.currentSlot() == 0 || !state.docs[state.docs.currentSlot()].occupied()) return false;
    return SaveSlot(state, state.docs.currentSlot());
}

bool SaveCurrentDocumentAs(ProgramState& state)
{
    if (state.docs.currentSlot() == 0 || !state.docs[state.docs.currentSlot()].occupied()) return false;
    const int slot = state.docs.currentSlot();
    // Asks for a name even when the document has one, which is the difference from
    // SaveCurrentDocument.
    if (!AskSaveName(state, slot, SaveAsProposal(state, state.docs[slot]))) return false;
    return SaveOverFile(state, slot) == Saving::Saved;
}

void SaveAllDocuments(ProgramState& state)
{
    const int remembered = state.docs.currentSlot();
    for (int s = kMinResultSlot; s <= kMaxDataSlot; ++s) {
        // Unchanged documents are skipped, so they raise neither a name dialog nor a question
        // about overwriting.
        if (s == 0 || !state.docs[s].occupied() || !state.docs[s].changed) continue;
        state.docs.setCurrentSlot(s);
        if (state.docs[s].neverSaved() && !AskSaveName(state, s, ProposalOf(state.docs[s]))) break;
        if (SaveOverFile(state, s) == Saving::Cancelled) break;  // as a cancelled dialog, it ends the command
    }
    state.docs.setCurrentSlot(remembered);
}

bool ExitSequence(ProgramState& state)
{
    {
        WaitCursor wait;
        if (state.settings.EndFileOpen == 1) {
            ProfileFile ini = ProfileFile::Load(state.paths.IniPath);
            // Entries of the last exit are emptied before any window closes, because
            // ReleaseDocument writes only the slots open now; a slot not in use this time would
            // otherwise keep its old file.
            for (int n = 1; n <= kMaxDataSlot; ++n) {
                if (ini.get("EndFiles", "File" + std::to_string(n)).empty()) continue;
                ini.set("EndFiles", "File" + std::to_string(n), "");
                ini.set("EndFiles", "WindowState" + std::to_string(n), "");
            }
            std::string error;
            if (!ini.save(&error)) host().message(error);
        }
        // Makes ReleaseDocument record each data window as it closes. It goes back to 0 even after
        // a cancel, or later closes would be recorded too.
        state.session.BatchMode = 1;
        CloseEveryWindow(state);
        state.session.BatchMode = 0;
    }
    // A cancelled prompt calls off the exit before the settings are saved or the sound is played.
    // Windows closed before it stay closed.
    if (state.session.OpenAbort == 1) {
        state.session.OpenAbort = 0;
        return false;
    }
    // After the closing, since a name chosen in a save dialog on the way can still change DatDir
    // and the recent list.
    SaveSettings(state.paths, state.settings);
    state.sounds.playEvent(kSoundProgEnd);
    return true;
}

void AddRecentFile(ProgramState& state, const std::string& spec)
{
    // Entries are counted from 1 to 5 as in the menu; index 0 is not used here.
    auto& r = state.settings.RecentFiles;
    if (spec == r[1]) {
        // already on top
    } else if (spec == r[2]) {
        std::swap(r[1], r[2]);
    } else if (spec == r[3] || spec == r[4]) {
        const int at = spec == r[3] ? 3 : 4;
        for (int i = at; i > 1; --i) r[static_cast<std::size_t>(i)] = r[static_cast<std::size_t>(i - 1)];
        r[1] = spec;
    } else {
        for (int i = 5; i > 1; --i) r[static_cast<std::size_t>(i)] = r[static_cast<std::size_t>(i - 1)];
        r[1] = spec;
    }
    RefreshRecentMenu(state);
}

// Turns a stored spec into a shorter text for the menu; the entry itself is not changed.
std::string RecentDisplayText(const ProgramState& state, int n)
{
    const std::string& entry = state.settings.RecentFiles[static_cast<std::size_t>(n)];
    const FileSpec f = ParseFileSpec(entry, IsRegularFile);
    std::string text;
    if (f.kind == FileSpec::Kind::Multiple) {
        // Names chosen in the program's own folder are shown without that folder.
        if (WithSlash(f.dir) != state.paths.ProgramDir) text = f.dir;
        // The names "a" and "b" in "/log" give /log "a" "b"; without the folder the first quote
        // starts the text, with no space before it.
        for (const std::string& name : f.names) text += (text.empty() ? "\"" : " \"") + name + "\"";
    } else {
        // An entry that parses to nothing is shown as it is stored.
        text = f.kind == FileSpec::Kind::Empty ? entry : f.path;
    }
    const std::string home = state.paths.ProgramDir;  // ends with "/"
    // The slash at the end of home makes this match whole folder names only: with "/trovel/",
    // "/trovel/d/a.txt" becomes "d/a.txt", while "/trovel2/a.txt" stays.
    if (!home.empty() && text.rfind(home, 0) == 0) text = text.substr(home.size());
    return text;
}

void RefreshRecentMenu(ProgramState& state)
{
    for (int n = 1; n <= 5; ++n) {
        // Entries 1 to 5 belong to buttons 9 to 13, the same ones that ButtonEnabled checks
        // against the list.
        ToolButton& b = state.toolButtons[static_cast<std::size_t>(8 + n)];
        b.caption = state.settings.RecentFiles[static_cast<std::size_t>(n)].empty()
                        ? "&" + std::to_string(n) + " (ﾅｼ)"
                        : "&" + std::to_string(n) + " " + RecentDisplayText(state, n);
        // Built from the caption, so it has to follow it.
        b.help = "「" + b.caption + "」を開きます。";
    }
    host().recentFilesChanged();
}

// Does nothing for an n outside 1 to 5 or for an empty entry; the range is tested before n is used
// as an index.
void OpenRecentFile(ProgramState& state, int n)
{
    if (n >= 1 && n <= 5 && !state.settings.RecentFiles[static_cast<std::size_t>(n)].empty())
        OpenFileSpec(state, state.settings.RecentFiles[static_cast<std::size_t>(n)]);
}

}  // namespace trovel
