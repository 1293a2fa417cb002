#include "core/app/startup.h"

#include "core/app/globals.h"
#include "core/data/doc_table.h"
#include "core/data/file_commands.h"
#include "core/platform/file_io.h"
#include "core/platform/filespec.h"
#include "core/platform/host.h"
#include "core/platform/paths.h"
#include "core/platform/profile.h"
#include "core/app/settings.h"
#include "core/prefs/sound_events.h"
#include "core/text/sjis.h"

namespace trovel {

std::string CommandLineSpec(const std::vector<std::string>& args)
{
    // One argument is a file specification as it stands (a file, a pattern, or a folder with
    // names). Several arguments are files: the folder of the first, then each name, a file of
    // another folder by its full path.
    if (args.empty()) return {};
    if (args.size() == 1) return IsRegularFile(args.front()) ? FormatFileSpec(args.front()) : args.front();
    const std::string dir = DirectoryPart(args.front());
    std::vector<std::string> names;
    for (const std::string& a : args) names.push_back(DirectoryPart(a) == dir ? std::string(FileNamePart(a)) : a);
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

SecondInstance HandleSecondInstance(const std::string& commandLine)
{
    if (!commandLine.empty() && SpecNamesAFile(commandLine)) {
        WriteProfileString(IniPath, "Settei", "Command", PathToProfile(commandLine).value_or(""));
        return SecondInstance::HandedOver;
    }
    PlayWaveFile("chord.wav");
    host().message(kRefusalText, Buttons::Ok, Icon::Critical);
    return SecondInstance::Refused;
}

std::string TakeHandedOverCommand()
{
    const std::string value = ReadProfileString(IniPath, "Settei", "Command");
    if (value.empty()) return {};
    WriteProfileString(IniPath, "Settei", "Command", "");
    return PathFromProfile(value);
}

void ReopenAtStart(const std::string& commandLine)
{
    OpenAbort = 0;
    if (!commandLine.empty() && SpecNamesAFile(commandLine)) OpenFileSpec(commandLine);
    if (EndFileOpen == 1 && OpenAbort == 0) {
        BatchMode = 1;
        for (int n = 1; n <= kMaxDataSlot; ++n) {
            const ProfileFile ini = ProfileFile::Load(IniPath);
            const std::string file = PathFromProfile(ini.get("EndFiles", "File" + std::to_string(n)));
            if (file.empty() || !IsRegularFile(file)) continue;
            const auto first = ReadFirstLine(file);
            if (!first || !sj::StartsWithNoCase(*first, "NETNAME=")) continue;
            OpenFileSpec(FormatFileSpec(file));
            if (OpenAbort == 1) break;
            const int state = sj::WholeNumberOf(ini.get("EndFiles", "WindowState" + std::to_string(n)));
            if ((state == 1 || state == 2) && CurrentSlot != 0 && DocTable[CurrentSlot].occupied())
                host().viewSetWindowState(CurrentSlot, state);
        }
    }
    BatchMode = 0;
    OpenAbort = 0;
}

bool LogoHandshake()
{
    if (LogoReady == 1) return true;
    LogoReady = 1;
    return false;
}

}  // namespace trovel
