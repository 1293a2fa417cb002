/*
 * Keeps a working copy of the event sounds while the dialog edits them, and writes it to the
 * settings on accept. The constructor splits each stored name into folder and file; clickEntry,
 * openEntry and browsed change the selected event's pair, and accept joins the pairs again. The
 * file list is shared by the events, so the folder shown can differ from the selected event's own.
 * fill rebuilds that list without setting the selection, so its callers do that afterwards. For
 * playback, beginPlay sets the pressed state, play starts the sound, and endPlay clears the state.
 */
#include "core/prefs/sound_setup.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <unistd.h>

#include "core/platform/file_io.h"
#include "core/platform/filespec.h"
#include "core/platform/host.h"
#include "core/platform/profile.h"
#include "core/prefs/wave_length.h"
#include "core/text/sjis.h"

namespace trovel {

namespace {

// A folder as the label and chdir take it: without its final "/", except for the root.
std::string WithoutSlash(std::string dir)
{
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

// The wave files of a folder: regular files (links followed) matching "*.wav" in any case,
// hidden ones left out, in the order of the folder lists.
std::vector<std::string> WaveFiles(const std::string& dir)
{
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    std::error_code ec;
    // A folder that cannot be opened gives an empty list, and an error on the way ends the loop
    // with the names found so far.
    for (fs::directory_iterator it(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // A separate error code, so that a file whose type cannot be read is skipped without
        // ending the listing.
        std::error_code fec;
        if (!name.empty() && name.front() != '.' && MatchWildcard("*.wav", name) && it->is_regular_file(fec))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end(), NameBefore);
    return names;
}

bool LeadsElsewhere(SoundSetupModel::EntryKind kind)
{
    using K = SoundSetupModel::EntryKind;
    return kind == K::Parent || kind == K::Folder || kind == K::Drive;
}

}  // namespace

SoundChoice SplitStoredWave(const std::string& wave, const std::string& windowsDir)
{
    if (sj::EqualsNoCase(wave, "not")) return {windowsDir, ""};
    if (IsFullPath(wave)) {
        // The folder keeps its "/": "/a/b.wav" becomes "/a/" and "b.wav".
        const std::size_t slash = wave.rfind('/');
        return {wave.substr(0, slash + 1), wave.substr(slash + 1)};
    }
    // A name relative to WindowsDir: its first folder joins the folder, the rest is the file.
    const std::size_t slash = wave.find('/');
    // With WindowsDir "/w/", "media/x/y.wav" becomes "/w/media/" and "x/y.wav"; joining the two
    // gives the whole path again.
    if (slash == std::string::npos) return {windowsDir, wave};
    return {windowsDir + wave.substr(0, slash + 1), wave.substr(slash + 1)};
}

std::string StoredWave(const SoundChoice& choice, const std::string& windowsDir)
{
    // A file in a sub-folder of WindowsDir is stored with its full path, even if it was read as a
    // relative name. A choice without a file leaves only the folder, whose final "/" turns it into
    // "not".
    const std::string stored = choice.dir == windowsDir ? choice.file : choice.dir + choice.file;
    if (stored.empty() || stored.back() == '/') return "not";
    return stored;
}

SoundSetupModel::SoundSetupModel(Style style, const Settings& settings, const Paths& paths, DriveDirectories& lastDirs,
                                 std::vector<std::string> drives)
    : style_(style), paths_(paths), lastDirs_(lastDirs), soundsOn_(settings.SoundVis)
{
    for (std::string& d : drives) {
        // Slashes are trimmed before the comparison, so "/mnt/" and "/mnt" count as one drive.
        // drives_ must be complete before VolumeOf uses it below.
        d = WithoutSlash(std::move(d));
        if (IsFullPath(d) && std::find(drives_.begin(), drives_.end(), d) == drives_.end()) drives_.push_back(d);
    }
    if (std::find(drives_.begin(), drives_.end(), "/") == drives_.end()) drives_.insert(drives_.begin(), "/");

    for (int n = 0; n < kSoundEventCount; ++n)
        choices_[static_cast<std::size_t>(n)] =
            SplitStoredWave(settings.SoundWaves[static_cast<std::size_t>(n)], paths_.WindowsDir);
    const std::string start = WithoutSlash(choices_[0].dir);
    // The folder is remembered for its drive only when the change of directory worked.
    if (::chdir(start.c_str()) != 0) loadError_ = SystemErrorText(errno, start);
    else lastDirs_[VolumeOf(start, drives_)] = start;
    selectEvent(0);
}

std::string SoundSetupModel::dirLabel() const { return WithoutSlash(shownDir_); }

// `dir` must end in "/", because sub-folder paths are built by appending to it. Entry 0 is the
// no-sound entry in both styles, which selectFile and selectEvent rely on.
void SoundSetupModel::fill(const std::string& dir)
{
    entries_.clear();
    shownDir_ = dir;
    entries_.push_back({kNoSoundEntry, EntryKind::None, {}});
    for (const std::string& name : WaveFiles(dir)) entries_.push_back({name, EntryKind::Wave, {}});
    if (style_ == Style::Tabbed) return;
    std::vector<std::string> subdirs;
    // When the sub-folders cannot be read, the parent and folder entries are missing but the
    // drives are still offered, so the user can get away from there.
    const bool listed = ListSubdirectories(WithoutSlash(dir), &subdirs, nullptr);
    if (listed && WithoutSlash(dir) != "/")
        entries_.push_back({"[..]", EntryKind::Parent, WithSlash(DirectoryPart(WithoutSlash(dir)))});
    for (const std::string& name : subdirs) entries_.push_back({"[" + name + "]", EntryKind::Folder, dir + name + "/"});
    for (const std::string& mount : drives_) entries_.push_back({"[-" + mount + "-]", EntryKind::Drive, mount});
}

void SoundSetupModel::selectFile()
{
    const std::string& file = choice(event_).file;
    // Entry 0 is the fallback when no wave entry has exactly this name, upper and lower case
    // included.
    selected_ = 0;
    for (std::size_t i = 1; i < entries_.size(); ++i)
        if (entries_[i].kind == EntryKind::Wave && entries_[i].text == file) selected_ = static_cast<int>(i);
}

void SoundSetupModel::selectEvent(int event)
{
    if (event < 0 || event >= kSoundEventCount) return;
    event_ = event;
    playing_ = false;
    const SoundChoice& c = choice(event);
    // Judged by the old selection, before fill replaces the entries it points into. If "[..]" is
    // selected, an event without a file still gets its own folder listed.
    const bool onFolder = selected_ >= 0 && selected_ < static_cast<int>(entries_.size()) &&
                          LeadsElsewhere(entries_[static_cast<std::size_t>(selected_)].kind);
    if (!entries_.empty() && c.file.empty() && !onFolder) {
        selected_ = 0;
        return;
    }
    if (c.dir != shownDir_) fill(c.dir);
    selectFile();
}

void SoundSetupModel::clickEntry(int index)
{
    if (index < 0 || index >= static_cast<int>(entries_.size())) return;
    selected_ = index;
    SoundChoice& c = choices_[static_cast<std::size_t>(event_)];
    const Entry& e = entries_[static_cast<std::size_t>(index)];
    if (e.kind == EntryKind::None) {
        c.file.clear();
        // In the list style the event keeps its folder, so selecting it again can return there;
        // both styles store "not".
        if (style_ == Style::Tabbed) c.dir = paths_.WindowsDir;
        playing_ = false;
    } else if (e.kind == EntryKind::Wave) {
        // The file lies in the folder the list shows, which is the event's own folder except
        // after an event without a file was selected over another event's list.
        c = {shownDir_, e.text};
        playing_ = false;
    }
}

bool SoundSetupModel::enter(const std::string& dir, std::string* error)
{
    std::vector<std::string> subdirs;
    // The listing serves as a test before anything changes, so a failure leaves the choice, the
    // list and the selection as they were. fill reads the folder again for the entries.
    if (!ListSubdirectories(WithoutSlash(dir), &subdirs, error)) return false;
    choices_[static_cast<std::size_t>(event_)] = {WithSlash(dir), ""};
    fill(WithSlash(dir));
    selected_ = 0;
    return true;
}

bool SoundSetupModel::openEntry(int index)
{
    if (style_ != Style::List || index < 0 || index >= static_cast<int>(entries_.size())) return false;
    // A copy, because enter calls fill, which clears entries_ while the path is still needed.
    const Entry e = entries_[static_cast<std::size_t>(index)];
    std::string error;
    switch (e.kind) {
    case EntryKind::None: return false;
    case EntryKind::Wave: test(); return false;
    case EntryKind::Parent:
    case EntryKind::Folder:
        if (enter(e.path, &error)) return true;
        host().message(error);
        return false;
    case EntryKind::Drive: {
        // The drive's last directory while it is still there, else its root.
        std::vector<std::string> tries;
        const auto last = lastDirs_.find(e.path);
        // A remembered directory is tried only if it differs from the mount path, which is tried
        // anyway, and still belongs to this drive among the current mounts.
        if (last != lastDirs_.end() && last->second != e.path && VolumeOf(last->second, drives_) == e.path)
            tries.push_back(last->second);
        tries.push_back(e.path);
        for (const std::string& dir : tries)
            if (enter(dir, &error)) return true;
        // The text is that of the last try, the mount path itself.
        host().message(error, Buttons::Ok, Icon::Critical);
        return false;
    }
    }
    return false;
}

void SoundSetupModel::test() const
{
    const SoundChoice& c = choice(event_);
    if (!c.file.empty()) host().playSound(c.dir + c.file);
}

void SoundSetupModel::browsed(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    // A path without a folder or without a file name is ignored and the current choice stays.
    if (slash == std::string::npos || slash + 1 == path.size()) return;
    choices_[static_cast<std::size_t>(event_)] = {path.substr(0, slash + 1), path.substr(slash + 1)};
    playing_ = false;
    // Listed even if the folder is already shown, so that files added since then appear.
    fill(path.substr(0, slash + 1));
    selectFile();
}

bool SoundSetupModel::beginPlay()
{
    if (choice(event_).file.empty()) return false;
    playing_ = true;
    return true;
}

std::optional<long long> SoundSetupModel::play() const
{
    const SoundChoice& c = choice(event_);
    if (c.file.empty()) return std::nullopt;
    host().playSound(c.dir + c.file);
    // An empty result means either that there is no file or that the length is unknown; the sound
    // has been started in the second case.
    return WaveMilliseconds(c.dir + c.file);
}

std::optional<std::string> SoundSetupModel::accept(Settings& settings, const std::string& iniPath) const
{
    // The tabbed style leaves SoundVis as it was.
    if (style_ == Style::List) settings.SoundVis = soundsOn_;
    for (int n = 0; n < kSoundEventCount; ++n)
        settings.SoundWaves[static_cast<std::size_t>(n)] =
            StoredWave(choices_[static_cast<std::size_t>(n)], paths_.WindowsDir);
    // The settings are already changed here, so the new sounds hold for this run even if saving
    // fails. The file is loaded first so that the new keys go into its present contents.
    ProfileFile ini = ProfileFile::Load(iniPath);
    StoreSettingKeys(settings, ini, "Sounds");
    std::string error;
    if (!ini.save(&error)) return error;
    return std::nullopt;
}

}  // namespace trovel
