// The settings of the program: every value that QX.INI (and the one key of win.ini) keeps,
// each in a member named like its key.
#pragma once

#include <array>
#include <cstdint>
#include <string>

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

struct Settings {
    // The defaults; the download lists' folder and the header folder lie in programDir.
    explicit Settings(const std::string& programDir);

    // Section "Position": the main window's placement read at start, and the search progress
    // window's, in twips; states 0 normal, 1 minimised, 2 maximised.
    int MainTop = 0, MainLeft = 0, MainWidth = 0, MainHeight = 0, MainWindowState = 0;
    int SelectTop = -1, SelectLeft = -1, SelectWindowState = 0;

    // Section "Files": RecentFiles[1..5], most recent first; [0] is unused.
    std::array<std::string, 6> RecentFiles;

    // Section "Settei": the display flags, the option flags (0 or 1; SecondStart keeps any
    // number) and the toolbar layout.
    bool ToolVis = true;
    bool StatasVis = true;
    bool SoundVis = true;
    int PosMemory = 0;
    int TitleLogo = 0;
    int EndFileOpen = 0;
    int BackFile = 0;
    int SaveChange = 0;
    int WavPro = 0;
    int ChildWindow = 0;
    int OpenFileMemory = 0;
    int SaveFileMemory = 0;
    int BotanVis = 0;
    int SecondStart = 0;
    ToolbarLayoutEntries ToolbarLayout{};

    // Section "Sounds": the wave file of each sound event (a path, a bare file name, or "not").
    std::array<std::string, kSoundEventCount> SoundWaves;

    // Section "Font": the fonts of the child windows and of printing (names UTF-8, sizes in
    // points).
    std::string ChildFontName = "標準ゴシック";
    int ChildFontSize = kSystemFontSize;
    bool ChildFontBold = false, ChildFontItalic = false, ChildFontStrikethru = false, ChildFontUnderline = false;
    Colour ChildColor = kWindowTextColour;
    std::string PrintFontName = "System";
    int PrintFontSize = 6;
    bool PrintFontBold = false, PrintFontItalic = false, PrintFontStrikethru = false, PrintFontUnderline = false;
    Colour PrintColor = kWindowTextColour;

    // Section "Dir" (native paths): the folders of the data files and logs last used, of the
    // download lists (also "MacroDir" of win.ini) and of header files (kept, not used).
    std::string DatDir;
    std::string LogDir;
    std::string MacroDir;
    std::string HedDir;
    std::string HedName = "DOC";
};

}  // namespace trovel
