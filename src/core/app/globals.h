// The program-wide state: paths, settings variables, flags, fonts, positions and the tables
// filled at start. Settings that have a key in QX.INI live in a variable named like the key.
// InitGlobals() gives everything its default; LoadSettings() then reads QX.INI.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/platform/host.h"

namespace trovel {

// Colours are kept as the blue-green-red values they are stored as (&H0000FF is red).
using Colour = std::int32_t;
// The palette's window-text colour (&H80000008).
constexpr Colour kWindowTextColour = static_cast<Colour>(0x80000008u);

struct FontRecord {
    std::string name;  // UTF-8
    int size = 0;      // points
    bool bold = false;
    bool italic = false;
    bool strikethru = false;
    bool underline = false;
    Colour color = kWindowTextColour;
};

// Paths and file names (native, UTF-8; directories end with "/").
inline std::string ProgramDir;
inline std::string IniPath;
inline std::string WinIniName;
inline std::string HelpName;
inline std::string WindowsDir;
inline std::string SystemDir;
inline std::string DatDir;
inline std::string LogDir;
inline std::string MacroDir;
inline std::string HedDir;
inline std::string HedName;

// Option flags, 0 or 1 (SecondStart keeps any number).
inline int PosMemory = 0;
inline int TitleLogo = 0;
inline int EndFileOpen = 0;
inline int BackFile = 0;
inline int SaveChange = 0;
inline int WavPro = 0;
inline int ChildWindow = 0;
inline int OpenFileMemory = 0;
inline int SaveFileMemory = 0;
inline int BotanVis = 0;
inline int SecondStart = 0;

// Display flags.
inline bool ToolVis = true;
inline bool StatasVis = true;
inline bool SoundVis = true;

// Fonts of the child windows and of printing.
inline FontRecord ChildFont;
inline FontRecord PrintFont;

// Mark colours.
inline Colour NewMarkColor = 0x0000FF;
inline Colour SavedMarkColor = 0xFF0000;

// The main window's placement read from the settings, and the search progress window's.
inline Placement MainPlacement;
inline int SelectTop = -1;
inline int SelectLeft = -1;
inline int SelectWindowState = 0;

// RecentFiles[1..5], most recent first; [0] is unused.
inline std::array<std::string, 6> RecentFiles;

// Start-up and batch flags.
inline int BatchMode = 0;
inline int OpenAbort = 0;
inline int LogoReady = 0;

// The insert/overwrite mode of the status bar: true = insert ("挿入"), false = overwrite ("上書").
inline bool InsertMode = true;

// The font size of the system's dialog font, used as the child font's default size.
constexpr int kSystemFontSize = 10;

// Gives every global its default, fills the network, toolbar and sound tables, resolves the
// program's directories (creating them) and empties the document table.
void InitGlobals();

}  // namespace trovel
