/*
 * Puts the program-wide variables and tables into their starting state in one pass. The
 * directories come in a fixed order, since each resolver needs the one before it and the file
 * paths build on ProgramDir. Values set earlier are overwritten, so loaded settings must come
 * afterwards.
 */
#include "core/app/globals.h"

#include <filesystem>

#include "core/app/toolbar_table.h"
#include "core/data/doc_table.h"
#include "core/net/network_table.h"
#include "core/platform/paths.h"
#include "core/prefs/sound_events.h"

namespace trovel {

void InitGlobals()
{
    NewMarkColor = 0x0000FF;
    // Blue, since the high byte holds blue in this colour order.
    SavedMarkColor = 0xFF0000;

    ToolVis = StatasVis = SoundVis = true;

    PosMemory = TitleLogo = EndFileOpen = BackFile = SaveChange = WavPro = 0;
    ChildWindow = OpenFileMemory = SaveFileMemory = BotanVis = SecondStart = 0;

    ChildFont = FontRecord{"標準ゴシック", kSystemFontSize, false, false, false, false, kWindowTextColour};
    PrintFont = FontRecord{"System", 6, false, false, false, false, kWindowTextColour};

    InitNetworks();

    // Slot 0 is passed over here and made current once the others are released.
    for (int s = kMinResultSlot; s <= kMaxDataSlot; ++s)
        if (s != 0) Docs.release(s);
    Docs.setCurrentSlot(0);

    ProgramDir = ResolveProgramDir();
    WindowsDir = ResolveWindowsDir(ProgramDir);
    SystemDir = ResolveSystemDir(WindowsDir);
    // Plain joining works because ProgramDir ends with a slash.
    IniPath = ProgramDir + "QX.INI";
    WinIniName = "win.ini";
    HelpName = "QX16.HLP";

    DatDir.clear();
    MacroDir = ProgramDir + "DOWNDATA";
    {
        // The download lists' default folder exists from the first start on.
        std::error_code ec;
        // With the error code a failure is ignored instead of throwing, and start-up goes on.
        std::filesystem::create_directories(MacroDir, ec);
    }
    HedDir = ProgramDir + "TEMP";
    HedName = "DOC";
    LogDir.clear();

    MainPlacement = Placement{};
    SelectTop = SelectLeft = -1;
    SelectWindowState = 0;
    for (std::string& f : RecentFiles) f.clear();
    BatchMode = OpenAbort = LogoReady = 0;
    InsertMode = true;

    InitToolbarTable();
    ParseToolbarLayout({}, ToolbarLayout);
    InitSoundEvents();
}

}  // namespace trovel
