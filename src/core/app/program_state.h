// The state of one run of the program, created by the front end's main and handed to the code
// that uses it: the folders, the settings, the network table, the open documents, the event
// sounds, the toolbar's buttons and the flags of the session.
#pragma once

#include <functional>

#include "core/app/toolbar_table.h"
#include "core/data/doc_table.h"
#include "core/net/network_table.h"
#include "core/platform/paths.h"
#include "core/prefs/dir_picker.h"
#include "core/prefs/settings.h"
#include "core/prefs/sound_events.h"

namespace trovel {

// What lasts for the run without being a setting.
struct Session {
    // 1 while files are opened or closed as a batch: while the data files of the last run are
    // reopened and while all windows are closed at exit. Files opened then are not added to the
    // recent-file list.
    int BatchMode = 0;
    // Set to 1 by a cancelled save prompt while windows are closed; closing a batch of windows
    // stops at the next window.
    int OpenAbort = 0;
    // The insert/overwrite mode of the status bar and the text boxes: true = insert ("挿入").
    bool InsertMode = true;
    // Called after every switch of InsertMode, so that the front end can show the mode.
    std::function<void()> onInsertModeChanged;
    // The directory picker's last directory on each drive.
    DriveDirectories LastDirectories;
};

class ProgramState {
public:
    // Every setting at its default, the built-in networks and no open document, in the folders
    // of `paths`; the download lists' default folder is created.
    explicit ProgramState(Paths paths);
    // The same in the folders the environment gives (see platform/paths.h).
    ProgramState() : ProgramState(Paths::Resolve()) { }
    ProgramState(const ProgramState&) = delete;
    ProgramState& operator=(const ProgramState&) = delete;

    Paths paths;
    Settings settings;
    NetworkTable networks;
    DocTable docs;
    Session session;
    // Plays the event sounds by `settings` and `paths`.
    SoundPlayer sounds;
    // The toolbar's buttons, whose buttons 9..13 name the recent files.
    ToolButtonTable toolButtons = MakeToolButtons();
};

}  // namespace trovel
