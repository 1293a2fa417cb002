// Reading and writing the settings of QX.INI (and the one key of win.ini).
#pragma once

#include <optional>
#include <string>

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
// the directories, at exit. The main window's placement comes from the Host.
void SaveSettings(const Paths& paths, const Settings& settings);

// A path as QX.INI stores it (Shift-JIS), or nothing when Shift-JIS cannot hold it; such a
// path is not stored (the key is written empty, a recent-file entry is left out).
std::optional<std::string> PathToProfile(const std::string& path);
// A stored path back to a native path.
std::string PathFromProfile(const std::string& value);

}  // namespace trovel
