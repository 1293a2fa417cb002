// Reading and writing the settings of QX.INI (and the one key of win.ini).
#pragma once

#include <optional>
#include <string>

namespace trovel {

// Reads every setting into its variable, once per run, after InitGlobals(). Positions are
// checked against the Host's screen size. The front end then applies MainPlacement, the
// display flags and the toolbar layout.
void LoadSettings();

// Writes the window positions (subject to PosMemory), the recent files, the display flags and
// the directories, at exit. The main window's placement comes from the Host.
void SaveSettings();

// The full path of win.ini.
std::string WinIniPath();

// A path as QX.INI stores it (Shift-JIS), or nothing when Shift-JIS cannot hold it; such a
// path is not stored (the key is written empty, a recent-file entry is left out).
std::optional<std::string> PathToProfile(const std::string& path);
// A stored path back to a native path.
std::string PathFromProfile(const std::string& value);

}  // namespace trovel
