// The sounds dialog without widgets: a working copy of each sound event's wave file as a folder
// and a file name, the list of the files of one folder to choose from, and what the dialog's
// controls do to them. It has two styles: a list style whose file list also offers the parent
// folder, the sub-folders and the drives (mounted volumes) to browse, and a tabbed style whose
// drop-down list holds the wave files of one folder, with a browse button and a play and stop
// button.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/platform/paths.h"
#include "core/prefs/dir_picker.h"
#include "core/prefs/settings.h"
#include "core/prefs/sound_table.h"

namespace trovel {

// An event's wave file as the dialog edits it: a folder ending in "/" and a file name in it,
// "" for no sound.
struct SoundChoice {
    std::string dir;
    std::string file;
};

// A stored wave file ("not", a full path, or a name relative to WindowsDir) as folder and file.
SoundChoice SplitStoredWave(const std::string& wave, const std::string& windowsDir);
// The value stored for a choice: the file name alone for a file in WindowsDir (compared
// exactly), else the folder and the file; "not" when that is empty or names a folder.
std::string StoredWave(const SoundChoice& choice, const std::string& windowsDir);

// The entry of the file list that stands for no sound.
inline constexpr const char* kNoSoundEntry = "<なし>";

class SoundSetupModel {
public:
    enum class Style { List, Tabbed };
    enum class EntryKind { None, Wave, Parent, Folder, Drive };
    struct Entry {
        std::string text;  // as the list shows it: "<なし>", a file name, "[..]", "[name]", "[-/mnt-]"
        EntryKind kind;
        std::string path;  // the folder a Parent, Folder or Drive entry leads to (a drive: its mount path)
    };

    // Loads the dialog: every event's wave file split into folder and file, the process's
    // current directory set to event 0's folder, event 0 selected and its folder listed.
    // `drives` are the mount paths of the ready volumes ("/" is added when missing);
    // `lastDirs` the last directory the process used on each of them.
    SoundSetupModel(Style style, const Settings& settings, const Paths& paths, DriveDirectories& lastDirs,
                    std::vector<std::string> drives = {"/"});

    Style style() const { return style_; }
    // The error of the load (the current directory could not be set), shown once by the caller.
    const std::optional<std::string>& loadError() const { return loadError_; }

    const SoundChoice& choice(int event) const { return choices_[static_cast<std::size_t>(event)]; }
    int event() const { return event_; }
    // Selecting an event shows its file in the list: the list is kept when it holds entries,
    // the event has no file and the selected entry is no folder or drive (only "<なし>" is
    // selected then); otherwise the event's folder is listed when it is not the one shown, and
    // its file is selected when the list holds it, else "<なし>".
    void selectEvent(int event);

    // The file list (List2) or the drop-down list (Combo1), and its selected entry (-1: none).
    const std::vector<Entry>& entries() const { return entries_; }
    int selectedEntry() const { return selected_; }
    // The folder the list shows, with its final "/"; as the label shows it (no final "/" except
    // for the root).
    const std::string& shownDir() const { return shownDir_; }
    std::string dirLabel() const;

    // A click on an entry of the list, or a choice in the drop-down list: "<なし>" leaves the
    // event without a file (in the tabbed style its folder becomes WindowsDir), a wave file
    // becomes the event's file in the folder shown, and a folder or drive entry changes nothing
    // but the selection.
    void clickEntry(int index);
    // A double click or Enter on an entry of the list style: "[..]", a sub-folder or a drive
    // (its last directory, else its root) is listed and the event is left without a file; a
    // wave file is played; "<なし>" does nothing. A folder that cannot be listed is reported
    // (a drive with the critical-stop icon) and nothing changes. True when the list changed.
    bool openEntry(int index);

    // "ﾃｽﾄ(&T)", a double click or Enter on an event: plays the event's file, whether or not
    // event sounds are on.
    void test() const;

    // The list style's "設定を有効にする(&N)".
    bool soundsOn() const { return soundsOn_; }
    void setSoundsOn(bool on) { soundsOn_ = on; }

    // The tabbed style's "参照(&B)...": the chosen path becomes the event's folder and file and
    // that folder is listed again.
    void browsed(const std::string& path);

    // The tabbed style's preview picture and its play and stop buttons.
    bool previewShown() const { return !choice(event_).file.empty(); }
    bool playEnabled() const { return previewShown(); }
    bool playPressed() const { return playing_; }
    bool stopEnabled() const { return playing_; }
    // Play: when the event has a file the play button goes down and stop is enabled; true then,
    // and the caller calls play() once that is drawn.
    bool beginPlay();
    // Plays the event's file; the milliseconds it lasts when its header tells.
    std::optional<long long> play() const;
    // The sound ended, or stop was pressed: play enabled, stop disabled.
    void endPlay() { playing_ = false; }

    // OK: in the list style SoundVis becomes the check box's state (the caller sets the menu's
    // check item by it); every event's stored wave file goes to the settings and to section
    // "Sounds" of QX.INI at `iniPath`. A path that Shift-JIS cannot hold plays for the rest of
    // the run but is written empty, which the next start reads as the event's default. The
    // error text when the file could not be written.
    std::optional<std::string> accept(Settings& settings, const std::string& iniPath) const;

private:
    Style style_;
    const Paths& paths_;
    DriveDirectories& lastDirs_;
    std::vector<std::string> drives_;
    std::array<SoundChoice, kSoundEventCount> choices_;
    std::optional<std::string> loadError_;
    int event_ = 0;
    std::vector<Entry> entries_;
    int selected_ = -1;
    std::string shownDir_;
    bool soundsOn_ = true;
    bool playing_ = false;

    void fill(const std::string& dir);
    void selectFile();
    // Lists `dir` for the event, which is left without a file; false (nothing changed) with the
    // error text in *error when it cannot be listed.
    bool enter(const std::string& dir, std::string* error);
};

}  // namespace trovel
