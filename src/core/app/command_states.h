// Which commands are enabled: D = with an open data window, A = with any open window, R = as
// the recent-file list says (buttons 9..13), and the rest always.
#pragma once

#include "core/app/commands.h"

namespace trovel {

// The menu item of a command.
bool MenuEnabled(Cmd command);
// Toolbar button n (0..38). Buttons 9..13 follow the recent-file list.
bool ButtonEnabled(int n);

// Tells the front end to apply the states (menus, toolbar, and the counters reset when no
// window is open).
void UpdateCommandStates();

}  // namespace trovel
