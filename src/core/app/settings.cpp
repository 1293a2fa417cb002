#include "core/app/settings.h"

#include <algorithm>
#include <vector>

#include "core/platform/host.h"
#include "core/platform/profile.h"
#include "core/text/codec.h"
#include "core/text/sjis.h"

namespace trovel {

namespace {

// Flags that only the numeric value 1 switches on.
int Flag(const ProfileFile& ini, const char* key) { return sj::NumberOf(ini.get("Settei", key)) == 1 ? 1 : 0; }

// Only the exact value "0" switches a display flag off.
bool Shown(const ProfileFile& ini, const char* key) { return ini.get("Settei", key) != "0"; }

int Whole(const std::string& v) { return sj::WholeNumberOf(v); }

struct FontFields {
    std::string& name;
    int& size;
    bool &bold, &italic, &strikethru, &underline;
    Colour& color;
};

void ReadFont(const ProfileFile& ini, const std::string& prefix, FontFields font)
{
    const std::string name = ToUtf8(sj::Trim(ini.get("Font", prefix + "FontName")));
    if (!name.empty()) font.name = name;
    const double size = sj::NumberOf(ini.get("Font", prefix + "FontSize"));
    if (size > 0) font.size = static_cast<int>(std::min<long long>(sj::RoundHalfEven(size), 32767));
    auto flag = [&](const char* key, bool& v) {
        if (sj::NumberOf(ini.get("Font", prefix + key)) == 1) v = true;
    };
    flag("FontBold", font.bold);
    flag("FontItalic", font.italic);
    flag("FontStrikethru", font.strikethru);
    flag("FontUnderline", font.underline);
    const double colour = sj::NumberOf(ini.get("Font", prefix + "Color"));
    if (colour > 0 && colour <= 4294967295.0) font.color = static_cast<Colour>(static_cast<std::uint32_t>(colour));
}

// A value of section "Dir", trimmed, as native text.
std::string DirValue(const ProfileFile& ini, const char* key)
{
    return PathFromProfile(std::string(sj::Trim(ini.get("Dir", key))));
}

void ReadPositions(const ProfileFile& ini, Settings& s)
{
    const Placement screen = host().screenTwips();
    auto get = [&](const char* key) { return ini.get("Position", key); };
    s.MainTop = Whole(get("MainTop"));
    if (!(s.MainTop > 0 && s.MainTop < screen.height)) s.MainTop = 0;
    s.MainLeft = Whole(get("MainLeft"));
    if (!(s.MainLeft > 0 && s.MainLeft < screen.width)) s.MainLeft = 0;
    const std::string w = get("MainWidth");
    s.MainWidth = w.empty() ? 9600 : Whole(w);
    if (!(s.MainWidth > 0 && s.MainWidth < screen.width - s.MainLeft)) s.MainWidth = screen.width - s.MainLeft;
    const std::string h = get("MainHeight");
    s.MainHeight = h.empty() ? 6000 : Whole(h);
    if (!(s.MainHeight > 0 && s.MainHeight < screen.height - s.MainTop)) s.MainHeight = screen.height - s.MainTop;
    const int state = Whole(get("MainWindowState"));
    s.MainWindowState = (state == 1 || state == 2) ? state : 0;

    const std::string st = get("SelectTop");
    s.SelectTop = st.empty() ? -1 : Whole(st);
    if (s.SelectTop < 0 || s.SelectTop > screen.height)
        s.SelectTop = static_cast<int>(sj::RoundHalfEven(s.MainTop + s.MainHeight / 2.0 - 1121));
    const std::string sl = get("SelectLeft");
    s.SelectLeft = sl.empty() ? -1 : Whole(sl);
    if (s.SelectLeft < 0 || s.SelectLeft > screen.width)
        s.SelectLeft = static_cast<int>(sj::RoundHalfEven(s.MainLeft + s.MainWidth / 2.0 - 2375));
    s.SelectWindowState = Whole(get("SelectWindowState")) == 1 ? 1 : 0;
}

}  // namespace

std::optional<std::string> PathToProfile(const std::string& path) { return TryToSjis(path); }

std::string PathFromProfile(const std::string& value) { return ToUtf8(value); }

void LoadSettings(const Paths& paths, Settings& s, NetworkTable& nets)
{
    const ProfileFile ini = ProfileFile::Load(paths.IniPath);

    ReadPositions(ini, s);

    for (int n = 1; n <= 5; ++n) s.RecentFiles[static_cast<std::size_t>(n)].clear();
    for (int n = 1; n <= 5; ++n) {
        const std::string v = ini.get("Files", "File" + std::to_string(n));
        if (v.empty()) break;
        s.RecentFiles[static_cast<std::size_t>(n)] = PathFromProfile(v);
    }

    s.ToolVis = Shown(ini, "ToolVis");
    s.StatasVis = Shown(ini, "StatasVis");
    s.SoundVis = Shown(ini, "SoundVis");
    s.PosMemory = Flag(ini, "PosMemory");
    s.TitleLogo = Flag(ini, "TitleLogo");
    s.EndFileOpen = Flag(ini, "EndFileOpen");
    s.BackFile = Flag(ini, "BackFile");
    s.SaveChange = Flag(ini, "SaveChange");
    s.WavPro = Flag(ini, "WavPro");
    s.ChildWindow = Flag(ini, "ChildWindow");
    s.OpenFileMemory = Flag(ini, "OpenFileMemory");
    s.SaveFileMemory = Flag(ini, "SaveFileMemory");
    s.BotanVis = Flag(ini, "BotanVis");
    s.SecondStart = Whole(ini.get("Settei", "SecondStart"));
    ParseToolbarLayout(ini.get("Settei", "ToolBar"), s.ToolbarLayout);

    for (int n = 0; n < kSoundEventCount; ++n) {
        const std::string v = ini.get("Sounds", SoundEvents()[static_cast<std::size_t>(n)].key);
        if (v.empty()) continue;
        s.SoundWaves[static_cast<std::size_t>(n)] = sj::EqualsNoCase(v, "not") ? "not" : PathFromProfile(v);
    }

    ReadFont(ini, "Child",
             {s.ChildFontName, s.ChildFontSize, s.ChildFontBold, s.ChildFontItalic, s.ChildFontStrikethru,
              s.ChildFontUnderline, s.ChildColor});
    ReadFont(ini, "Print",
             {s.PrintFontName, s.PrintFontSize, s.PrintFontBold, s.PrintFontItalic, s.PrintFontStrikethru,
              s.PrintFontUnderline, s.PrintColor});

    s.DatDir = DirValue(ini, "DatDir");
    if (std::string v = DirValue(ini, "LogDir"); !v.empty()) s.LogDir = v;
    if (std::string v = DirValue(ini, "HedDir"); !v.empty()) s.HedDir = v;
    if (std::string v = DirValue(ini, "HedName"); !v.empty()) s.HedName = v;

    LoadNetworks(nets, ini);

    const std::string macro =
        PathFromProfile(std::string(sj::Trim(ReadProfileString(paths.WinIniPath(), "Pomerand Tool", "MacroDir"))));
    if (!macro.empty()) s.MacroDir = macro;
}

void SaveSettings(const Paths& paths, const Settings& s)
{
    ProfileFile ini = ProfileFile::Load(paths.IniPath);
    auto putDir = [&](ProfileFile& p, const char* section, const char* key, const std::string& dir) {
        p.set(section, key, PathToProfile(std::string(sj::Trim(dir))).value_or(""));
    };

    if (s.PosMemory == 0) {
        const Placement m = host().mainPlacement();
        if (m.state == 0) {
            ini.set("Position", "MainTop", std::to_string(m.top));
            ini.set("Position", "MainLeft", std::to_string(m.left));
            ini.set("Position", "MainWidth", std::to_string(m.width));
            ini.set("Position", "MainHeight", std::to_string(m.height));
        }
        ini.set("Position", "MainWindowState", std::to_string(m.state));
        ini.set("Position", "SelectTop", std::to_string(s.SelectTop));
        ini.set("Position", "SelectLeft", std::to_string(s.SelectLeft));
        ini.set("Position", "SelectWindowState", std::to_string(s.SelectWindowState));
    }

    // Entries that Shift-JIS cannot hold are left out; the others move up so that the list
    // keeps no gap (reading stops at the first empty entry).
    std::vector<std::string> files;
    for (int n = 1; n <= 5; ++n)
        if (auto v = PathToProfile(s.RecentFiles[static_cast<std::size_t>(n)]); v && !v->empty()) files.push_back(*v);
    for (int n = 1; n <= 5; ++n)
        ini.set("Files", "File" + std::to_string(n),
                n <= static_cast<int>(files.size()) ? files[static_cast<std::size_t>(n - 1)] : "");

    ini.set("Settei", "ToolVis", s.ToolVis ? "1" : "0");
    ini.set("Settei", "StatasVis", s.StatasVis ? "1" : "0");
    ini.set("Settei", "SoundVis", s.SoundVis ? "1" : "0");
    putDir(ini, "Dir", "DatDir", s.DatDir);
    putDir(ini, "Dir", "LogDir", s.LogDir);
    putDir(ini, "Dir", "MacroDir", s.MacroDir);

    ErrorTrap errors;
    std::string error;
    if (!ini.save(&error)) errors.note(error);
    ProfileFile win = ProfileFile::Load(paths.WinIniPath());
    putDir(win, "Pomerand Tool", "MacroDir", s.MacroDir);
    if (!win.save(&error)) errors.note(error);
    errors.report();
}

}  // namespace trovel
