// Reading and writing the settings files QX.INI and win.ini.
#pragma once

#include "core/net/network_table.h"
#include "core/platform/paths.h"
#include "core/prefs/settings.h"

namespace trovel {

// Reads every setting of QX.INI and win.ini into `settings` and the networks of section
// "UseNet" into `nets`, once per run, over the defaults. Positions are checked against the
// Host's screen size. The front end then applies the main window's placement, the display flags
// and the toolbar layout.
void LoadSettings(const Paths& paths, Settings& settings, NetworkTable& nets);

// Writes the window positions (subject to PosMemory), the recent files, the display flags and
// the directories, at exit (the keys that SettingKeys() saves). The main window's placement
// comes from the Host.
void SaveSettings(const Paths& paths, Settings& settings);

}  // namespace trovel
