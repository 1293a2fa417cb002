#include "core/app/startup.h"

#include <filesystem>

#include "core/app/file_commands.h"
#include "core/platform/file_io.h"
#include "core/platform/filespec.h"
#include "core/platform/host.h"
#include "core/platform/paths.h"
#include "core/platform/profile.h"
#include "core/app/settings.h"
#include "core/text/sjis.h"

namespace trovel {

namespace {

// A relative path made absolute: the files are opened later, perhaps by the instance that is
// already running, whose current directory is another one, and they are remembered in the
// recent-file list and the record of open files.
std::string Absolute(const std::string& path)
{
    if (path.empty() || IsFullPath(path)) return path;
    std::error_code ec;
    const std::filesystem::path p = std::filesystem::absolute(path, ec);
    return ec ? path : p.lexically_normal().string();
}

}  // namespace

std::string CommandLineSpec(const std::vector<std::string>& args)
{
    // One argument is a file specification as it stands (a file, a pattern, or a folder with
    // names). Several arguments are files: the folder of the first, then each name, a file of
    // another folder by its full path.
    if (args.empty()) return {};
    if (args.size() == 1) {
        const std::string& a = args.front();
        if (IsRegularFile(a)) return FormatFileSpec(Absolute(a));
        // A single path or pattern; a specification with blanks or quotes stays as it is.
        return a.find_first_of(" \"") == std::string::npos ? Absolute(a) : a;
    }
    std::vector<std::string> files;
    files.reserve(args.size());
    for (const std::string& a : args) files.push_back(Absolute(a));
    const std::string dir = DirectoryPart(files.front());
    std::vector<std::string> names;
    names.reserve(files.size());
    for (const std::string& a : files) names.push_back(DirectoryPart(a) == dir ? std::string(FileNamePart(a)) : a);
    return FormatFileSpec(dir.empty() ? "." : dir, names);
}

bool SpecNamesAFile(const std::string& spec)
{
    const FileSpec f = ParseFileSpec(spec, IsRegularFile);
    switch (f.kind) {
    case FileSpec::Kind::Single: return IsRegularFile(f.path);
    case FileSpec::Kind::Pattern: return !ExpandPattern(f.path).empty();
    case FileSpec::Kind::Multiple:
        for (const std::string& n : f.names)
            if (IsRegularFile(IsFullPath(n) ? n : WithSlash(f.dir) + n)) return true;
        return false;
    case FileSpec::Kind::Empty: break;
    }
    return false;
}

SecondInstance HandleSecondInstance(const Paths& paths, const SoundPlayer& sounds, const std::string& commandLine)
{
    if (!commandLine.empty() && SpecNamesAFile(commandLine)) {
        // A specification that QX.INI cannot hold, or cannot take, would be lost without a
        // word: this instance then says why it does not run instead.
        const auto stored = PathToProfile(commandLine);
        if (stored && WriteProfileString(paths.IniPath, "Settei", "Command", *stored))
            return SecondInstance::HandedOver;
    }
    sounds.playWave("chord.wav");
    host().message(kRefusalText, Buttons::Ok, Icon::Critical);
    return SecondInstance::Refused;
}

std::string TakeHandedOverCommand(const Paths& paths)
{
    const std::string value = ReadProfileString(paths.IniPath, "Settei", "Command");
    if (value.empty()) return {};
    // A value that cannot be cleared would be taken again at every poll, opening the same
    // files once a second: it is not taken at all.
    if (!WriteProfileString(paths.IniPath, "Settei", "Command", "")) return {};
    return PathFromProfile(value);
}

void ReopenAtStart(ProgramState& state, const std::string& commandLine)
{
    Session& session = state.session;
    session.OpenAbort = 0;
    bool stopped = false;
    if (!commandLine.empty() && SpecNamesAFile(commandLine)) stopped = OpenFileSpec(state, commandLine).stopped;
    if (state.settings.EndFileOpen == 1 && !stopped) {
        session.BatchMode = 1;
        for (int n = 1; n <= kMaxDataSlot; ++n) {
            const ProfileFile ini = ProfileFile::Load(state.paths.IniPath);
            const std::string file = PathFromProfile(ini.get("EndFiles", "File" + std::to_string(n)));
            if (file.empty() || !IsRegularFile(file)) continue;
            const auto first = ReadFirstLine(file);
            if (!first || !sj::StartsWithNoCase(*first, "NETNAME=")) continue;
            const OpenedFiles opened = OpenFileSpec(state, FormatFileSpec(file));
            // A window limit ends the restore at this file.
            if (opened.stopped) break;
            // The state goes only to a window this file opened (it may have stayed closed).
            const int windowState = sj::WholeNumberOf(ini.get("EndFiles", "WindowState" + std::to_string(n)));
            if ((windowState == 1 || windowState == 2) && !opened.windows.empty())
                host().viewSetWindowState(opened.windows.back(), windowState);
        }
    }
    session.BatchMode = 0;
    session.OpenAbort = 0;
    // The start sound; FinishStartup plays it once more, which restarts it.
    state.sounds.playEvent(kSoundProgStart);
}

bool LogoHandshake::done()
{
    if (LogoReady == 0) {
        LogoReady = 1;
        return false;
    }
    if (LogoReady == 1) {
        LogoReady = 2;
        return true;
    }
    return false;
}

}  // namespace trovel
