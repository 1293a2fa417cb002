// The settings of the program: every value that QX.INI (and the one key of win.ini) keeps,
// each in a member named like its key, and the table of those keys that gives every setting
// its default and drives both reading and writing.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/platform/host.h"
#include "core/platform/profile.h"
#include "core/prefs/sound_table.h"
#include "core/prefs/toolbar_layout.h"

namespace trovel {

// Colours are kept as the blue-green-red values they are stored as (&H0000FF is red).
using Colour = std::int32_t;
// The palette's window-text colour (&H80000008).
constexpr Colour kWindowTextColour = static_cast<Colour>(0x80000008u);
// The colours of new and saved marks.
constexpr Colour NewMarkColor = 0x0000FF;
constexpr Colour SavedMarkColor = 0xFF0000;
// The font size of the system's dialog font, used as the child font's default size.
constexpr int kSystemFontSize = 10;

// RecentFiles[1..5], most recent first; [0] is unused.
using RecentFileList = std::array<std::string, 6>;
// The wave file of each sound event: a path, a bare file name, or "not".
using SoundWaveList = std::array<std::string, kSoundEventCount>;

struct Settings {
    // Every setting at the default its key in SettingKeys() gives it; the download lists'
    // folder and the header folder lie in programDir.
    explicit Settings(const std::string& programDir);

    // Section "Position": the main window's placement read at start, and the search progress
    // window's, in twips; states 0 normal, 1 minimised, 2 maximised.
    int MainTop{}, MainLeft{}, MainWidth{}, MainHeight{}, MainWindowState{};
    int SelectTop{}, SelectLeft{}, SelectWindowState{};

    // Section "Files".
    RecentFileList RecentFiles;

    // Section "Settei": the display flags, the option flags (0 or 1; SecondStart keeps any
    // number) and the toolbar layout.
    bool ToolVis{}, StatasVis{}, SoundVis{};
    int PosMemory{}, TitleLogo{}, EndFileOpen{}, BackFile{}, SaveChange{}, WavPro{}, ChildWindow{}, OpenFileMemory{},
        SaveFileMemory{}, BotanVis{}, SecondStart{};
    ToolbarLayoutEntries ToolbarLayout{};

    // Section "Sounds".
    SoundWaveList SoundWaves;

    // Section "Font": the fonts of the child windows and of printing (names UTF-8, sizes in
    // points).
    std::string ChildFontName;
    int ChildFontSize{};
    bool ChildFontBold{}, ChildFontItalic{}, ChildFontStrikethru{}, ChildFontUnderline{};
    Colour ChildColor{};
    std::string PrintFontName;
    int PrintFontSize{};
    bool PrintFontBold{}, PrintFontItalic{}, PrintFontStrikethru{}, PrintFontUnderline{};
    Colour PrintColor{};

    // Section "Dir" (native paths): the folders of the data files and logs last used, of the
    // download lists (also "MacroDir" of win.ini) and of header files (kept, not used).
    std::string DatDir, LogDir, MacroDir, HedDir, HedName;
};

// One key of the settings files.
struct SettingKey {
    enum class File { QxIni, WinIni };
    // How the key's value is read over the default (a key that is absent reads as "").
    enum class Read {
        None,         // not read
        TopEdge,      // MainTop: kept when above 0 and inside the screen's height, else 0
        LeftEdge,     // MainLeft: likewise with the screen's width
        Width,        // MainWidth: "" gives 9600; kept when above 0 and less than the screen's
                      // width minus MainLeft, else that difference
        Height,       // MainHeight: likewise with 6000, the height and MainTop
        MainState,    // 1 and 2 kept, anything else 0
        SelectTop,    // "" gives -1; below 0 or beyond the screen's height: the middle of the
                      // main window less 1121
        SelectLeft,   // likewise with the width and 2375
        SelectState,  // 1 stays 1, anything else 0
        RecentEntry,  // a path, when every entry before it was there
        Shown,        // only the exact value "0" switches off
        Flag,         // the numeric value 1 gives 1, anything else 0
        Number,       // the numeric value, as a whole number
        Layout,       // the toolbar layout (prefs/toolbar_layout.h)
        Wave,         // a value that is there: "not" (in any case) or a path
        FontName,     // trimmed, when not empty
        FontSize,     // used when the numeric value is above 0, rounded
        FontFlag,     // the numeric value 1 switches on, anything else keeps the default
        Colour,       // used when the numeric value is above 0
        Dir,          // trimmed, taken even when empty
        DirIfSet,     // trimmed, taken when not empty
    };
    // When and how SaveSettings writes the key at exit.
    enum class Saved {
        No,
        NormalPosition,  // while PosMemory is 0 and the main window is in the normal state
        Position,        // while PosMemory is 0
        RecentEntry,     // the entries that Shift-JIS holds, moved up to leave no gap
        Flag,            // "1" or "0"
        Dir,             // trimmed, as Shift-JIS ("" for a path that Shift-JIS cannot hold)
    };
    using Member = std::variant<int Settings::*, bool Settings::*, std::string Settings::*, RecentFileList Settings::*,
                                SoundWaveList Settings::*, ToolbarLayoutEntries Settings::*>;

    File file;
    const char* section;
    std::string key;
    Member member;
    int index;  // the entry of a list member
    // The default as text: a number, "1" or "0" for a flag, a path or name (UTF-8), a layout;
    // nullptr when another key of the same member gives it.
    const char* def;
    bool inProgramDir;  // the default is a name in the program's folder
    Read read;
    Saved saved;
};

// Every key, in the order in which reading and writing take them.
const std::vector<SettingKey>& SettingKeys();

// Reads the keys of the two files over the settings' values; positions are checked against
// the screen (twips).
void ReadSettings(Settings& settings, const ProfileFile& qxIni, const ProfileFile& winIni, const Placement& screen);

// Writes the keys that are saved at exit, in the table's order. `mainWindow` is the main
// window's placement as it is now; its position and state become the settings' as far as they
// are written.
void WriteSettings(Settings& settings, ProfileFile& qxIni, ProfileFile& winIni, const Placement& mainWindow);

// Writes keys of QX.INI from the settings' values, at once, each in the form LoadSettings reads
// back: a number in decimal ("0"/"1" for the option flags), "1"/"0" for a display flag, the
// toolbar layout up to its first 99, a wave file or other path as Shift-JIS (PathToProfile).
// `keys` names keys of `section` in the order they are written; empty: every key of the
// section, in the table's order.
void StoreSettingKeys(const Settings& settings, ProfileFile& qxIni, std::string_view section,
                      const std::vector<std::string_view>& keys = {});

// A path as QX.INI stores it (Shift-JIS), or nothing when Shift-JIS cannot hold it; such a
// path is not stored (the key is written empty, a recent-file entry is left out).
std::optional<std::string> PathToProfile(const std::string& path);
// A stored path back to a native path.
std::string PathFromProfile(const std::string& value);

}  // namespace trovel
