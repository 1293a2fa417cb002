// Which commands are enabled: D = with an open data window, A = with any open window, R = as
// the recent-file list says (buttons 9..13), and the rest always.
#pragma once

#include "core/app/commands.h"
#include "core/app/program_state.h"

namespace trovel {

// The menu item of a command.
bool MenuEnabled(const DocTable& docs, Cmd command);
// Toolbar button n (0..38). Buttons 9..13 follow the recent-file list.
bool ButtonEnabled(const ProgramState& state, int n);

// Tells the front end to apply the states (menus, toolbar, and the counters reset when no
// window is open).
void UpdateCommandStates();

}  // namespace trovel
