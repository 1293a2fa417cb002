// The program's directories. Each ends with "/".
//
// ProgramDir: $TROVEL_HOME when set; else the executable's directory when it holds QX.INI (a
//   portable install); else $XDG_DATA_HOME/trovel/ (default ~/.local/share/trovel/), created
//   when missing.
// WindowsDir: $TROVEL_WINDOWS_DIR when set, else ProgramDir + "windows/". Holds win.ini and
//   the wave files that bare sound names refer to.
// SystemDir: WindowsDir + "system/".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace trovel {

// The directory of the running executable, with a final "/" ("" when unknown).
std::string ExecutableDir();

// ProgramDir as described above; `home`, when given, takes the place of $TROVEL_HOME.
std::string ResolveProgramDir(const std::string& home = {});
std::string ResolveWindowsDir(const std::string& programDir);
std::string ResolveSystemDir(const std::string& windowsDir);

// The program's folders and files, resolved once at start.
struct Paths {
    std::string ProgramDir;
    std::string IniPath;  // ProgramDir + "QX.INI"
    std::string WinIniName = "win.ini";
    std::string HelpName = "QX16.HLP";
    std::string WindowsDir;
    std::string SystemDir;

    // The folders as the environment gives them (`home` in place of $TROVEL_HOME when given),
    // created when missing.
    static Paths Resolve(const std::string& home = {});
    // The full path of win.ini.
    std::string WinIniPath() const { return WindowsDir + WinIniName; }
};

// Appends "/" unless the text already ends with one (or is empty).
std::string WithSlash(std::string dir);

// The file-name part of a path: the text after its last "/".
std::string_view FileNamePart(std::string_view path);
// The directory part of a path as the dialogs keep it: the path up to its last "/" without
// that "/", except that a file in the root gives "/".
std::string DirectoryPart(std::string_view path);

// A name for a new file in `folder`: `wanted` when no such file exists and `alsoTaken` does not
// hold it, else `wanted` cut after its first "." (or with "." appended) followed by the smallest
// free number 1, 2, ...
std::string UniqueOutputName(const std::string& folder, const std::string& wanted,
                             const std::vector<std::string>& alsoTaken = {});

// True for an absolute path.
inline bool IsFullPath(std::string_view path) { return !path.empty() && path.front() == '/'; }

}  // namespace trovel
