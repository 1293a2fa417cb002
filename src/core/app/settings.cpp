#include "core/app/settings.h"

#include <algorithm>
#include <vector>

#include "core/app/globals.h"
#include "core/app/toolbar_table.h"
#include "core/net/network_table.h"
#include "core/platform/host.h"
#include "core/platform/profile.h"
#include "core/prefs/sound_events.h"
#include "core/text/codec.h"
#include "core/text/sjis.h"

namespace trovel {

namespace {

// Flags that only the numeric value 1 switches on.
int Flag(const ProfileFile& ini, const char* key) { return sj::NumberOf(ini.get("Settei", key)) == 1 ? 1 : 0; }

// Only the exact value "0" switches a display flag off.
bool Shown(const ProfileFile& ini, const char* key) { return ini.get("Settei", key) != "0"; }

int Whole(const std::string& v) { return sj::WholeNumberOf(v); }

void ReadFont(const ProfileFile& ini, const std::string& prefix, FontRecord& font)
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

void ReadPositions(const ProfileFile& ini)
{
    const Placement screen = host().screenTwips();
    auto get = [&](const char* key) { return ini.get("Position", key); };
    Placement& m = MainPlacement;
    m.top = Whole(get("MainTop"));
    if (!(m.top > 0 && m.top < screen.height)) m.top = 0;
    m.left = Whole(get("MainLeft"));
    if (!(m.left > 0 && m.left < screen.width)) m.left = 0;
    const std::string w = get("MainWidth");
    m.width = w.empty() ? 9600 : Whole(w);
    if (!(m.width > 0 && m.width < screen.width - m.left)) m.width = screen.width - m.left;
    const std::string h = get("MainHeight");
    m.height = h.empty() ? 6000 : Whole(h);
    if (!(m.height > 0 && m.height < screen.height - m.top)) m.height = screen.height - m.top;
    const int state = Whole(get("MainWindowState"));
    m.state = (state == 1 || state == 2) ? state : 0;

    const std::string st = get("SelectTop");
    SelectTop = st.empty() ? -1 : Whole(st);
    if (SelectTop < 0 || SelectTop > screen.height)
        SelectTop = static_cast<int>(sj::RoundHalfEven(m.top + m.height / 2.0 - 1121));
    const std::string sl = get("SelectLeft");
    SelectLeft = sl.empty() ? -1 : Whole(sl);
    if (SelectLeft < 0 || SelectLeft > screen.width)
        SelectLeft = static_cast<int>(sj::RoundHalfEven(m.left + m.width / 2.0 - 2375));
    SelectWindowState = Whole(get("SelectWindowState")) == 1 ? 1 : 0;
}

}  // namespace

std::string WinIniPath() { return WindowsDir + WinIniName; }

std::optional<std::string> PathToProfile(const std::string& path) { return TryToSjis(path); }

std::string PathFromProfile(const std::string& value) { return ToUtf8(value); }

void LoadSettings()
{
    const ProfileFile ini = ProfileFile::Load(IniPath);

    ReadPositions(ini);

    for (int n = 1; n <= 5; ++n) RecentFiles[static_cast<std::size_t>(n)].clear();
    for (int n = 1; n <= 5; ++n) {
        const std::string v = ini.get("Files", "File" + std::to_string(n));
        if (v.empty()) break;
        RecentFiles[static_cast<std::size_t>(n)] = PathFromProfile(v);
    }

    ToolVis = Shown(ini, "ToolVis");
    StatasVis = Shown(ini, "StatasVis");
    SoundVis = Shown(ini, "SoundVis");
    PosMemory = Flag(ini, "PosMemory");
    TitleLogo = Flag(ini, "TitleLogo");
    EndFileOpen = Flag(ini, "EndFileOpen");
    BackFile = Flag(ini, "BackFile");
    SaveChange = Flag(ini, "SaveChange");
    WavPro = Flag(ini, "WavPro");
    ChildWindow = Flag(ini, "ChildWindow");
    OpenFileMemory = Flag(ini, "OpenFileMemory");
    SaveFileMemory = Flag(ini, "SaveFileMemory");
    BotanVis = Flag(ini, "BotanVis");
    SecondStart = Whole(ini.get("Settei", "SecondStart"));
    ParseToolbarLayout(ini.get("Settei", "ToolBar"), ToolbarLayout);

    for (SoundEventEntry& e : SoundEvents) {
        const std::string v = ini.get("Sounds", e.key);
        if (v.empty()) continue;
        e.wave = sj::EqualsNoCase(v, "not") ? "not" : PathFromProfile(v);
    }

    ReadFont(ini, "Child", ChildFont);
    ReadFont(ini, "Print", PrintFont);

    DatDir = DirValue(ini, "DatDir");
    if (std::string v = DirValue(ini, "LogDir"); !v.empty()) LogDir = v;
    if (std::string v = DirValue(ini, "HedDir"); !v.empty()) HedDir = v;
    if (std::string v = DirValue(ini, "HedName"); !v.empty()) HedName = v;

    LoadNetworks(ini);

    const std::string macro =
        PathFromProfile(std::string(sj::Trim(ReadProfileString(WinIniPath(), "Pomerand Tool", "MacroDir"))));
    if (!macro.empty()) MacroDir = macro;
}

void SaveSettings()
{
    ProfileFile ini = ProfileFile::Load(IniPath);
    auto putDir = [&](ProfileFile& p, const char* section, const char* key, const std::string& dir) {
        p.set(section, key, PathToProfile(std::string(sj::Trim(dir))).value_or(""));
    };

    if (PosMemory == 0) {
        const Placement m = host().mainPlacement();
        if (m.state == 0) {
            ini.set("Position", "MainTop", std::to_string(m.top));
            ini.set("Position", "MainLeft", std::to_string(m.left));
            ini.set("Position", "MainWidth", std::to_string(m.width));
            ini.set("Position", "MainHeight", std::to_string(m.height));
        }
        ini.set("Position", "MainWindowState", std::to_string(m.state));
        ini.set("Position", "SelectTop", std::to_string(SelectTop));
        ini.set("Position", "SelectLeft", std::to_string(SelectLeft));
        ini.set("Position", "SelectWindowState", std::to_string(SelectWindowState));
    }

    // Entries that Shift-JIS cannot hold are left out; the others move up so that the list
    // keeps no gap (reading stops at the first empty entry).
    std::vector<std::string> files;
    for (int n = 1; n <= 5; ++n)
        if (auto v = PathToProfile(RecentFiles[static_cast<std::size_t>(n)]); v && !v->empty()) files.push_back(*v);
    for (int n = 1; n <= 5; ++n)
        ini.set("Files", "File" + std::to_string(n),
                n <= static_cast<int>(files.size()) ? files[static_cast<std::size_t>(n - 1)] : "");

    ini.set("Settei", "ToolVis", ToolVis ? "1" : "0");
    ini.set("Settei", "StatasVis", StatasVis ? "1" : "0");
    ini.set("Settei", "SoundVis", SoundVis ? "1" : "0");
    putDir(ini, "Dir", "DatDir", DatDir);
    putDir(ini, "Dir", "LogDir", LogDir);
    putDir(ini, "Dir", "MacroDir", MacroDir);

    ErrorTrap errors;
    std::string error;
    if (!ini.save(&error)) errors.note(error);
    ProfileFile win = ProfileFile::Load(WinIniPath());
    putDir(win, "Pomerand Tool", "MacroDir", MacroDir);
    if (!win.save(&error)) errors.note(error);
    errors.report();
}

}  // namespace trovel
