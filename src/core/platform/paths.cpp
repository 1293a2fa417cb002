/*
 * Works out the program's folders and offers small helpers for path text. Paths::Resolve() settles
 * the program folder first, since the windows folder by default lies in it and the system folder
 * lies in the windows one. The resolved folders end in "/", so names are appended directly;
 * DirectoryPart() instead leaves the slash off except for the root.
 */
#include "core/platform/paths.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace trovel {

namespace fs = std::filesystem;

namespace {

const char* Env(const char* name)
{
    const char* v = std::getenv(name);
    // A variable set to nothing counts as unset, so the next choice applies.
    return (v && *v) ? v : nullptr;
}

std::string MakeDir(std::string dir)
{
    dir = WithSlash(std::move(dir));
    std::error_code ec;
    fs::create_directories(dir, ec);
    return dir;
}

}  // namespace

std::string WithSlash(std::string dir)
{
    // An empty string stays empty: a slash would turn a relative name into one at the root.
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

std::string ExecutableDir()
{
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || !exe.has_parent_path()) return {};
    return WithSlash(exe.parent_path().string());
}

std::string ResolveProgramDir(const std::string& given)
{
    if (!given.empty()) return MakeDir(given);
    if (const char* home = Env("TROVEL_HOME")) return MakeDir(home);
    std::string exeDir = ExecutableDir();
    std::error_code ec;
    // The executable's folder is chosen only if it already holds QX.INI; otherwise the per-user
    // folders follow, and the temporary one comes last.
    if (!exeDir.empty() && fs::is_regular_file(exeDir + "QX.INI", ec)) return exeDir;
    if (const char* xdg = Env("XDG_DATA_HOME")) return MakeDir(std::string(xdg) + "/trovel");
    if (const char* home = Env("HOME")) return MakeDir(std::string(home) + "/.local/share/trovel");
    return MakeDir(fs::temp_directory_path(ec).string() + "/trovel");
}

std::string ResolveWindowsDir(const std::string& programDir)
{
    if (const char* win = Env("TROVEL_WINDOWS_DIR")) return MakeDir(win);
    return MakeDir(programDir + "windows");
}

std::string ResolveSystemDir(const std::string& windowsDir) { return MakeDir(windowsDir + "system"); }

Paths Paths::Resolve(const std::string& home)
{
    Paths p;
    p.ProgramDir = ResolveProgramDir(home);
    p.WindowsDir = ResolveWindowsDir(p.ProgramDir);
    p.SystemDir = ResolveSystemDir(p.WindowsDir);
    p.IniPath = p.ProgramDir + "QX.INI";
    return p;
}

std::string UniqueOutputName(const std::string& folder, const std::string& wanted,
                             const std::vector<std::string>& alsoTaken)
{
    std::error_code ec;
    auto exists = [&](const std::string& name) {
        return std::find(alsoTaken.begin(), alsoTaken.end(), name) != alsoTaken.end() ||
               fs::exists(fs::path(folder) / name, ec);
    };
    if (!exists(wanted)) return wanted;
    const std::size_t dot = wanted.find('.');
    // Everything after the first dot gives way to the number: "lib3.dat" and "lib3" both lead to
    // "lib3.1", then "lib3.2", and "a.b.dat" to "a.1".
    const std::string stem = dot == std::string::npos ? wanted + "." : wanted.substr(0, dot + 1);
    for (long k = 1;; ++k) {
        std::string name = stem + std::to_string(k);
        if (!exists(name)) return name;
    }
}

std::string_view FileNamePart(std::string_view path)
{
    const std::size_t p = path.rfind('/');
    return p == std::string_view::npos ? path : path.substr(p + 1);
}

std::string DirectoryPart(std::string_view path)
{
    const std::size_t p = path.rfind('/');
    if (p == std::string_view::npos) return {};
    // For "/a.dat" the text before the slash is empty, which would read as no directory at all.
    if (p == 0) return "/";
    return std::string(path.substr(0, p));
}

}  // namespace trovel
