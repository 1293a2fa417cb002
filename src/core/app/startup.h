// Start-up: the single-instance rule with the hand-over of a file name to the running
// instance, the reopening of the last run's files and the logo window's hand-shake.
#pragma once

#include <string>
#include <vector>

#include "core/app/program_state.h"

namespace trovel {

// The command line as one file specification: a single argument as it stands; several
// arguments as their folder followed by the names. Relative paths are made absolute.
std::string CommandLineSpec(const std::vector<std::string>& args);

// True when the file specification names at least one existing file (a pattern: when it matches).
bool SpecNamesAFile(const std::string& spec);

enum class SecondInstance { Run, HandedOver, Refused };

// Step 4 of the load handler, for an instance that found another one running while
// SecondStart is 0: a command line naming a file is handed over through key "Command" and
// this instance ends silently; otherwise "chord.wav" sounds (when sounds are on), the refusal
// is shown and this instance ends. Returns what the caller must do.
SecondInstance HandleSecondInstance(const Paths& paths, const SoundPlayer& sounds, const std::string& commandLine);

// The hand-over timer's poll: the key "Command", cleared before it is returned ("" = none, and
// also when it cannot be cleared).
std::string TakeHandedOverCommand(const Paths& paths);

// Reopens the command-line file and, with EndFileOpen 1, the data files of the last run with
// their window states. Errors are reported once at the end.
void ReopenAtStart(ProgramState& state, const std::string& commandLine);

// The hand-shake of the title logo window's two timers, owned by the logo window.
class LogoHandshake {
public:
    // A timer is done: the second call returns true (close the logo and finish the start-up);
    // the first only notes that one of them is done, and any later call returns false.
    bool done();

private:
    // LogoReady: 0 neither timer done, 1 one of them done, 2 both done (the start-up was
    // finished; a further call changes nothing).
    int LogoReady = 0;
};

// Enables the menus, restores the pointer and plays the start sound, through the front end.
inline const char* const kRefusalText = "このプログラムは複数起動できない設定になっています！";

}  // namespace trovel
