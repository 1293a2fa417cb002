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

std::string Lower(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return s;
}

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
    Docs[slot].path = *chosen;
    if (SaveFileMemory != 1) AddRecentFile(FormatFileSpec(*chosen));
    return true;
}

std::string ProposalOf(const DocSlot& d) { return d.neverSaved() ? d.proposedName : d.path; }

// Saves a slot, asking for a name when it was never saved. False when not saved.
bool SaveSlot(int slot)
{
    DocSlot& d = Docs[slot];
    if (d.neverSaved() && !AskSaveName(slot, ProposalOf(d))) return false;
    return SaveDocument(slot);
}

// Frees a slot whose window goes away, with the record of open files at exit.
void ReleaseDocument(int slot)
{
    DocSlot& d = Docs[slot];
    if (IsDataSlot(slot)) {
        if (BatchMode == 1 && EndFileOpen == 1) {
            ProfileFile ini = ProfileFile::Load(IniPath);
            // A document never saved is recorded by its proposed name behind a "*", which no
            // file is called, so that the next start passes it over.
            const std::string recorded = d.neverSaved() && !d.proposedName.empty() ? "*" + d.proposedName : d.path;
            ini.set("EndFiles", "File" + std::to_string(slot), PathToProfile(recorded).value_or(""));
            ini.set("EndFiles", "WindowState" + std::to_string(slot), std::to_string(host().viewWindowState(slot)));
            std::string error;
            if (!ini.save(&error)) host().message(error);
        }
    }
    Docs.release(slot);
    host().viewClose(slot);
}

// The single-file rule: a name that is not a full path is taken inside the prefix folder.
void OpenNamed(const std::string& name, const std::string& prefix, OpenedFiles& opened)
{
    const std::string path = IsFullPath(name) ? name : prefix + name;
    if (!IsRegularFile(path)) {
        PlayEventSound(kSoundSearchEnd);
        host().message("「" + path + "」\nファイルが見つかりません。", Buttons::Ok, Icon::Critical);
        return;
    }
    OpenOneFile(path, opened);
}

}  // namespace

ExtensionVerdict CheckExtension(const std::string& path)
{
    ExtensionVerdict v;
    const std::string last4 = Lower(std::string(Utf8Right(path, 4)));
    const std::size_t dot = last4.find('.');
    v.extension = (dot != std::string::npos && dot != 0) ? last4.substr(dot) : last4;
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
    if (!path.empty() && path.back() == '_') {
        v.verdict = ExtensionVerdict::Doubtful;
        v.kind = "圧縮ファイル";
    }
    return v;
}

void mnuFileOpen_Click()
{
    if (Docs.dataWindowCount() >= kMaxDataSlot) {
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

OpenedFiles OpenFileSpec(const std::string& spec)
{
    WaitCursor wait;
    OpenedFiles opened;
    const FileSpec f = ParseFileSpec(spec, IsRegularFile);
    switch (f.kind) {
    case FileSpec::Kind::Empty: break;
    case FileSpec::Kind::Single:
        DatDir = DirectoryPart(f.path);
        OpenNamed(f.path, "", opened);
        break;
    case FileSpec::Kind::Pattern:
        DatDir = DirectoryPart(f.path);
        for (const std::string& path : ExpandPattern(f.path)) {
            if (opened.stopped) break;
            OpenOneFile(path, opened);
        }
        break;
    case FileSpec::Kind::Multiple: {
        std::string dir = f.dir;
        while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
        DatDir = dir;
        const std::string prefix = WithSlash(dir);
        for (const std::string& name : f.names) {
            if (opened.stopped) break;
            OpenNamed(name, prefix, opened);
        }
        break;
    }
    }
    if (opened.handled > 0) {
        if (BatchMode == 0 && OpenFileMemory == 0) AddRecentFile(spec);
        UpdateCommandStates();
    }
    return opened;
}

void OpenOneFile(const std::string& path, OpenedFiles& opened)
{
    const ExtensionVerdict ext = CheckExtension(path);
    if (ext.verdict == ExtensionVerdict::Refused) {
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
        if (Docs[s].occupied() && Docs[s].path == path) {
            if (host().message("「" + path + "」は既に開かれています。\nもう一つ開きますか？", Buttons::YesNo,
                               Icon::Question, 2) != Answer::Yes)
                return;
            break;
        }
    }

    const auto first = ReadFirstLine(path);
    const bool result = first && IsSearchTagLine(*first);
    int slot;
    if (result) {
        if (Docs.resultWindowCount() >= -kMinResultSlot) {
            ShowLimitMessage(7);
            opened.stopped = true;
            return;
        }
        slot = Docs.firstFreeResultSlot();
    } else {
        if (Docs.dataWindowCount() >= kMaxDataSlot) {
            ShowLimitMessage(5);
            opened.stopped = true;
            return;
        }
        slot = Docs.firstFreeDataSlot();
    }
    if (slot == 0) return;

    // While the library information dialog asks for the network, its slot is the current one.
    const auto chooseNetwork = [](int s) {
        const int previous = Docs.currentSlot();
        Docs.setCurrentSlot(s);
        const bool chosen = host().libraryInfo(s);
        Docs.setCurrentSlot(previous);
        return chosen;
    };
    switch (OpenDocument(slot, path, chooseNetwork)) {
    case LoadResult::Failed: return;
    case LoadResult::NoNetwork: ++opened.handled; return;
    case LoadResult::Opened: break;
    }
    Docs.setCurrentSlot(slot);
    if (!host().viewCreate(slot)) {
        host().message("メモリが足りません。このファイルを閉じます。", Buttons::Ok, Icon::Critical);
        ReleaseDocument(slot);
        return;
    }
    host().viewRedraw(slot);
    // A network chosen in the dialog is a change of the document.
    if (Docs[slot].changed) host().viewTitleChanged(slot);
    host().countersChanged();
    ++opened.handled;
    opened.windows.push_back(slot);
}

bool CloseDocument(int slot)
{
    DocSlot& d = Docs[slot];
    if (!d.occupied()) return true;
    while (d.changed) {
        const Answer a = host().message("「" + Shown(d.caption()) + "」\nデータが変更されています。保存しますか？",
                                        Buttons::YesNoCancel, Icon::Question);
        if (a == Answer::No) break;
        if (a == Answer::Cancel) {
            OpenAbort = 1;
            return false;
        }
        if (d.neverSaved() && !AskSaveName(slot, ProposalOf(d))) continue;  // asked again
        if (SaveDocument(slot)) break;
        // A failed save keeps the window and its changes.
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
    if (Docs.currentSlot() != 0) CloseDocument(Docs.currentSlot());
}

namespace {

// Closes every window, slots -25..50, each with its prompt, until a prompt is cancelled
// (OpenAbort 1); the current slot is restored when its window is still open.
void CloseEveryWindow()
{
    OpenAbort = 0;
    const int remembered = Docs.currentSlot();
    for (int s = kMinResultSlot; s <= kMaxDataSlot; ++s) {
        if (s == 0 || !Docs[s].occupied()) continue;
        Docs.setCurrentSlot(s);
        CloseDocument(s);
        if (OpenAbort == 1) break;
    }
    Docs.setCurrentSlot(Docs[remembered].occupied() ? remembered : 0);
}

}  // namespace

void mnuFileCloseAll_Click()
{
    CloseEveryWindow();
    OpenAbort = 0;
}

bool mnuFileSave_Click()
{
    if (Docs.currentSlot() == 0 || !Docs[Docs.currentSlot()].occupied()) return false;
    return SaveSlot(Docs.currentSlot());
}

bool mnuFileSaveAs_Click()
{
    if (Docs.currentSlot() == 0 || !Docs[Docs.currentSlot()].occupied()) return false;
    std::string proposal = ProposalOf(Docs[Docs.currentSlot()]);
    if (!proposal.empty() && DirectoryPart(proposal) == DatDir) proposal = std::string(FileNamePart(proposal));
    if (!AskSaveName(Docs.currentSlot(), proposal)) return false;
    return SaveDocument(Docs.currentSlot());
}

void mnuFileSaveAll_Click()
{
    const int remembered = Docs.currentSlot();
    for (int s = kMinResultSlot; s <= kMaxDataSlot; ++s) {
        if (s == 0 || !Docs[s].occupied() || !Docs[s].changed) continue;
        Docs.setCurrentSlot(s);
        if (Docs[s].neverSaved() && !AskSaveName(s, ProposalOf(Docs[s]))) break;
        SaveDocument(s);
    }
    Docs.setCurrentSlot(remembered);
}

bool ExitSequence()
{
    {
        WaitCursor wait;
        if (EndFileOpen == 1) {
            ProfileFile ini = ProfileFile::Load(IniPath);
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
        for (int i = 5; i > 1; --i) r[static_cast<std::size_t>(i)] = r[static_cast<std::size_t>(i - 1)];
        r[1] = spec;
    }
    RefreshRecentMenu();
}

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
    if (!home.empty() && text.rfind(home, 0) == 0) text = text.substr(home.size());
    return text;
}

void RefreshRecentMenu()
{
    for (int n = 1; n <= 5; ++n) {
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
