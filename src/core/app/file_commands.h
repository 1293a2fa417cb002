// The file commands: opening files into windows, saving, closing, the recent-file list and the
// exit sequence.
#pragma once

#include <string>
#include <vector>

#include "core/app/program_state.h"

namespace trovel {

class ReadAhead;

// What the extension of a path says about opening it.
struct ExtensionVerdict {
    enum Kind { Fine, Refused, Doubtful } verdict = Fine;
    std::string extension;  // as found, e.g. ".exe"
    std::string kind;       // for a doubtful one, e.g. "圧縮ファイル" (UTF-8)
};
ExtensionVerdict CheckExtension(const std::string& path);

// What an open request did.
struct OpenedFiles {
    int handled = 0;           // files taken to the end of the opening, also one whose network was not chosen
    std::vector<int> windows;  // the slots of the windows it opened, in order
    bool stopped = false;      // a window limit stopped it
};

// The open command: the limit check, the dialog, then OpenFileSpec.
void OpenFilesCommand(ProgramState& state);
// Opens every file a specification names (one file, a pattern, or a folder with names).
OpenedFiles OpenFileSpec(ProgramState& state, const std::string& spec);
// Opens one file into a new window and notes it in `opened`; a window limit sets
// opened.stopped. The file is taken from `ahead` when it was read there.
void OpenOneFile(ProgramState& state, const std::string& path, OpenedFiles& opened, ReadAhead* ahead = nullptr);

// Closes the window of a slot with its save prompt. False when it stays open (Cancel, or the
// save failed); OpenAbort is then 1.
bool CloseDocument(ProgramState& state, int slot);
void CloseCurrentDocument(ProgramState& state);
void CloseAllDocuments(ProgramState& state);

// Save, save as and save all. False when the document was not saved (cancelled or failed).
bool SaveCurrentDocument(ProgramState& state);
bool SaveCurrentDocumentAs(ProgramState& state);
void SaveAllDocuments(ProgramState& state);

// The exit sequence: records and closes every window; false when a prompt was cancelled and
// the program must keep running.
bool ExitSequence(ProgramState& state);

// The recent-file list.
void AddRecentFile(ProgramState& state, const std::string& spec);
// Buttons 9..13 take the names of the entries; the front end refreshes its items.
void RefreshRecentMenu(ProgramState& state);
// The menu text of entry n (1..5) without its "&n " access key.
std::string RecentDisplayText(const ProgramState& state, int n);
void OpenRecentFile(ProgramState& state, int n);

}  // namespace trovel
