/*
 * Checks how the program's settings are read from QX.INI at the start and written back at the
 * exit. Most tests write an ini text, call LoadSettings and compare the fields; the saving tests
 * set fields and the scripted window, call SaveSettings and read the keys or the raw bytes back.
 * Both calls work on the one Settings object in the fixture's state, so a second load or save in a
 * test starts from what the first one left, unless home.renew() stands in between for a new start
 * of the program.
 */
#include <gtest/gtest.h>

#include "core/app/program_state.h"
#include "core/app/settings.h"
#include "core/app/toolbar_table.h"
#include "core/net/network_table.h"
#include "core/platform/profile.h"
#include "core/prefs/sound_events.h"
#include "core/text/codec.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

using namespace trovel;
using trovel::test::ReadBytes;

namespace {

// state and settings are references bound once, and tests go on using them after home.renew(), so
// renewing has to leave them valid.
class SettingsFile : public ::testing::Test {
protected:
    trovel::test::ProgramHome home;
    trovel::ProgramState& state = home.state();
    trovel::DocTable& docs = state.docs;
    trovel::Settings& settings = state.settings;
    // The load and save calls are not handed this host, yet their results follow its screen and
    // main fields, so a test sets those before the call.
    trovel::test::ScriptedHost ui;

    // Replaces the whole file, so keys of an earlier text in the same test are gone.
    void ini(const std::string& text) { home.dir().write("QX.INI", text); }
    // Reads from the file and not from settings, so it shows what was really stored.
    std::string get(const char* section, const char* key)
    {
        return ReadProfileString(state.paths.IniPath, section, key);
    }
};

}  // namespace

TEST_F(SettingsFile, AnEmptyOrGarbageFileGivesTheDefaults)
{
    // The length is given because the garbage starts with a NUL, where a plain C string would end
    // and leave a second empty file.
    for (const std::string& content : {std::string(), std::string("\x00\xff\x81[Settei\r\n=\r\n\x95", 12)}) {
        ini(content);
        home.renew();
        LoadSettings(state.paths, settings, state.networks);
        EXPECT_TRUE(settings.ToolVis && settings.StatasVis && settings.SoundVis);
        // One sum covers six settings that are off by default; any one of them set to 1 or 2
        // breaks it.
        EXPECT_EQ(settings.PosMemory + settings.TitleLogo + settings.EndFileOpen + settings.BackFile +
                      settings.SaveChange + settings.SecondStart,
                  0);
        EXPECT_EQ(settings.ChildFontName, "標準ゴシック");
        EXPECT_EQ(settings.ChildColor, kWindowTextColour);
        EXPECT_EQ(settings.PrintFontName, "System");
        EXPECT_EQ(settings.PrintFontSize, 6);
        EXPECT_EQ(settings.MainWidth, 9600);
        EXPECT_EQ(settings.MainHeight, 6000);
        // The name is joined on directly, so ProgramDir has to end in a separator.
        EXPECT_EQ(settings.MacroDir, state.paths.ProgramDir + "DOWNDATA");
        EXPECT_EQ(settings.HedDir, state.paths.ProgramDir + "TEMP");
        EXPECT_EQ(settings.HedName, "DOC");
        // The layout is turned back into text, which compares all its entries with the default at
        // once.
        EXPECT_EQ(FormatToolbarLayout(settings.ToolbarLayout), kDefaultToolbarLayout);
        EXPECT_EQ(settings.SoundWaves[kSoundSearchEnd], "tada.wav");
        // The list is used from index 1, in step with the keys File1, File2 and so on.
        EXPECT_EQ(settings.RecentFiles[1], "");
    }
}

// The same text can mean different things to two flags. " 0" still shows the toolbar, as ToolVis
// compares the text, while "1.0" sets BackFile, which goes by the number.
TEST_F(SettingsFile, FlagsReadByTheirOwnRules)
{
    struct Case {
        const char* value;
        bool shown;  // ToolVis: only "0" hides
        int flag;    // BackFile: only the number 1 sets it
    } cases[] = {
        {"0", false, 0}, {"1", true, 1},  {"-1", true, 0},  {"abc", true, 0},
        {"2", true, 0},  {" 0", true, 0}, {"1.0", true, 1}, {"", true, 0},
    };
    for (const Case& c : cases) {
        ini(std::string("[Settei]\r\nToolVis=") + c.value + "\r\nBackFile=" + c.value + "\r\nSecondStart=" + c.value +
            "\r\n");
        // Each value is loaded as a new start, so a flag set by the case before cannot carry over.
        home.renew();
        LoadSettings(state.paths, settings, state.networks);
        EXPECT_EQ(settings.ToolVis, c.shown) << c.value;
        EXPECT_EQ(settings.BackFile, c.flag) << c.value;
    }
    // SecondStart keeps a 2, which BackFile above turns into 0.
    ini("[Settei]\r\nSecondStart=2\r\n");
    LoadSettings(state.paths, settings, state.networks);
    EXPECT_EQ(settings.SecondStart, 2);
}

TEST_F(SettingsFile, PositionsAreKeptOnTheScreen)
{
    // The fields are left, top, width, height and window state, at 15 units to the pixel: 1024 *
    // 15 = 15360 and 768 * 15 = 11520.
    ui.screen = {0, 0, 15360, 11520, 0};  // 1024 x 768 pixels
    ini("[Position]\r\nMainTop=-5\r\nMainLeft=600\r\nMainWidth=99999\r\nMainHeight=3000\r\nMainWindowState=2\r\n");
    LoadSettings(state.paths, settings, state.networks);
    EXPECT_EQ(settings.MainTop, 0);
    EXPECT_EQ(settings.MainLeft, 600);
    // The left edge stays and the width gives way: 99999 becomes 14760.
    EXPECT_EQ(settings.MainWidth, 15360 - 600);  // reaches exactly to the right edge
    EXPECT_EQ(settings.MainHeight, 3000);
    EXPECT_EQ(settings.MainWindowState, 2);
    // Missing Select keys fall back to the middle of the main window.
    EXPECT_EQ(settings.SelectTop, 0 + 1500 - 1121);
    // The centre of the main window less a fixed offset: 600 + 7380 - 2375 = 5605 here, and 0 +
    // 1500 - 1121 = 379 for the top.
    EXPECT_EQ(settings.SelectLeft, 600 + (15360 - 600) / 2 - 2375);
    EXPECT_EQ(settings.SelectWindowState, 0);

    // Now the top lies below the screen and the height exceeds it: the window comes back at 0 with
    // the full 11520. A window state of 3 falls back to 0, where 2 was kept above.
    ini("[Position]\r\nMainTop=12000\r\nMainHeight=12000\r\nMainWindowState=3\r\nSelectTop=400\r\nSelectWindowState="
        "1\r\n");
    LoadSettings(state.paths, settings, state.networks);
    EXPECT_EQ(settings.MainTop, 0);
    EXPECT_EQ(settings.MainHeight, 11520);
    EXPECT_EQ(settings.MainWindowState, 0);
    EXPECT_EQ(settings.SelectTop, 400);
    EXPECT_EQ(settings.SelectWindowState, 1);
}

// An empty or unusable value counts like a missing key: the empty print font name gives "System",
// the size -3 gives 6 and the empty DatAdd gives its default wave.
TEST_F(SettingsFile, FontsColoursAndSounds)
{
    ini("[Font]\r\nChildFontName=  IPAGothic \r\nChildFontSize=11.5\r\nChildFontBold=1\r\nChildFontItalic=2\r\n"
        "ChildColor=0\r\nPrintFontName=\r\nPrintFontSize=-3\r\nPrintColor=255\r\n"
        "[Sounds]\r\nOver=NOT\r\nSearchEnd=/home/u/Sounds/End.wav\r\nDatAdd=\r\n");
    LoadSettings(state.paths, settings, state.networks);
    // The blanks around the name are dropped.
    EXPECT_EQ(settings.ChildFontName, "IPAGothic");
    // A size with a fraction becomes a whole number, here 11.5 to 12.
    EXPECT_EQ(settings.ChildFontSize, 12);
    EXPECT_TRUE(settings.ChildFontBold);
    // As with BackFile, a 2 does not set the flag.
    EXPECT_FALSE(settings.ChildFontItalic);
    EXPECT_EQ(settings.ChildColor, kWindowTextColour);  // 0 keeps the window-text colour
    EXPECT_EQ(settings.PrintFontName, "System");
    EXPECT_EQ(settings.PrintFontSize, 6);
    EXPECT_EQ(settings.PrintColor, 255);
    // The word for no sound is stored in lower case whatever the file holds, so later code can
    // compare it with "not".
    EXPECT_EQ(settings.SoundWaves[kSoundOver], "not");
    EXPECT_EQ(settings.SoundWaves[kSoundSearchEnd], "/home/u/Sounds/End.wav");  // the path keeps its case
    EXPECT_EQ(settings.SoundWaves[kSoundDatAdd], "tada.wav");
}

TEST_F(SettingsFile, TheRecentListStopsAtTheFirstEmptyEntry)
{
    ini("[Files]\r\nFile1=/d/a.dat\r\nFile2=/d/B.dat\r\nFile3=\r\nFile4=/d/c.dat\r\n");
    LoadSettings(state.paths, settings, state.networks);
    EXPECT_EQ(settings.RecentFiles[1], "/d/a.dat");
    EXPECT_EQ(settings.RecentFiles[2], "/d/B.dat");
    EXPECT_EQ(settings.RecentFiles[3], "");
    // File4 has a value, but the empty File3 ended the list before it.
    EXPECT_EQ(settings.RecentFiles[4], "");
}

TEST_F(SettingsFile, TheToolbarValueFillsAtMost61Entries)
{
    // The array is reused by the three calls below, so a later call has to overwrite what an
    // earlier one left.
    std::array<int, kLayoutEntries> layout{};
    ParseToolbarLayout("99", layout);
    EXPECT_EQ(layout[0], 99);
    std::string many;
    // 70 numbers, more than the layout can hold; those past the last entry must be dropped and not
    // written behind the array. The values restart after 38, so entry 39 holds 0 and entry 60
    // holds 21.
    for (int i = 0; i < 70; ++i) many += std::to_string(i % 39) + ",";
    ParseToolbarLayout(many, layout);
    for (int i = 0; i < kLayoutEntries; ++i) EXPECT_EQ(layout[static_cast<std::size_t>(i)], i % 39);
    ParseToolbarLayout("3, 5 ,x,7", layout);
    EXPECT_EQ(layout[0], 3);
    EXPECT_EQ(layout[1], 5);
    // Text that is no number becomes 0 and keeps its place, so the 7 stays in entry 3.
    EXPECT_EQ(layout[2], 0);
    EXPECT_EQ(layout[3], 7);
    // A short list is closed with 99. The entry held 4 from the call before, so the 99 was written
    // by this one.
    EXPECT_EQ(layout[4], 99);
}

// Saves three times over the same file, with a normal window, a maximised one and PosMemory set,
// so each step also shows which keys the save leaves alone.
TEST_F(SettingsFile, SavingWritesWhatTheExitRecords)
{
    ini("[Dir]\r\nHedDir=/keep/this\r\nHedName=HEAD\r\n[Settei]\r\nToolBar=1,2,99\r\n");
    LoadSettings(state.paths, settings, state.networks);
    ui.main = {300, 450, 9000, 6000, 0};
    settings.RecentFiles[1] = "/d/a.dat";
    settings.RecentFiles[2] = "/d/x y.dat";
    settings.ToolVis = false;
    settings.DatDir = " /home/u/Dat ";
    settings.MacroDir = "/home/u/macro";
    SaveSettings(state.paths, settings);
    EXPECT_EQ(get("Position", "MainTop"), "450");
    EXPECT_EQ(get("Position", "MainLeft"), "300");
    EXPECT_EQ(get("Position", "MainWidth"), "9000");
    EXPECT_EQ(get("Position", "MainWindowState"), "0");
    EXPECT_EQ(get("Files", "File2"), "/d/x y.dat");
    EXPECT_EQ(get("Files", "File3"), "");
    EXPECT_EQ(get("Settei", "ToolVis"), "0");
    EXPECT_EQ(get("Settei", "SoundVis"), "1");
    EXPECT_EQ(get("Dir", "DatDir"), "/home/u/Dat");  // trimmed, case kept
    EXPECT_EQ(get("Dir", "MacroDir"), "/home/u/macro");
    // HedDir and HedName are not among the keys the exit writes, so the values from the file
    // survive.
    EXPECT_EQ(get("Dir", "HedDir"), "/keep/this");
    EXPECT_EQ(get("Dir", "HedName"), "HEAD");
    EXPECT_EQ(get("Settei", "ToolBar"), "1,2,99");
    // MacroDir is stored a second time, in win.ini.
    EXPECT_EQ(ReadProfileString(state.paths.WinIniPath(), "Pomerand Tool", "MacroDir"), "/home/u/macro");

    // Maximised: only the state and the search window's keys change.
    ui.main = {0, 0, 15360, 11520, 2};
    settings.SelectTop = 77;
    SaveSettings(state.paths, settings);
    // The window's top is now 0, but the 450 of the normal window stays for the next start.
    EXPECT_EQ(get("Position", "MainTop"), "450");
    EXPECT_EQ(get("Position", "MainWindowState"), "2");
    EXPECT_EQ(get("Position", "SelectTop"), "77");

    // PosMemory 1: nothing of the section changes.
    const std::string before = ReadBytes(state.paths.IniPath);
    settings.PosMemory = 1;
    settings.SelectTop = 99;
    // Values unlike the stored ones, so that a write of the position would show in the comparison.
    ui.main = {1, 1, 100, 100, 0};
    SaveSettings(state.paths, settings);
    const std::string after = ReadBytes(state.paths.IniPath);
    // Only the text before [Files] is compared; the save adds [Position] ahead of [Files], so the
    // section lies in that part.
    EXPECT_EQ(before.substr(0, before.find("[Files]")), after.substr(0, after.find("[Files]")));

    // MacroDir comes back from win.ini at the next start.
    home.renew();
    LoadSettings(state.paths, settings, state.networks);
    EXPECT_EQ(settings.MacroDir, "/home/u/macro");
    EXPECT_EQ(settings.HedDir, "/keep/this");
}

// The ini file is kept in Shift-JIS while the settings hold UTF-8, so a path must survive the
// conversion to be stored.
TEST_F(SettingsFile, PathsThatShiftJisCannotHoldAreNotStored)
{
    settings.RecentFiles[1] = "/d/\xF0\x9F\x98\x80.dat";  // an emoji
    settings.RecentFiles[2] = "/d/" + std::string("データ.dat");
    settings.DatDir = "/\xF0\x9F\x98\x80";
    SaveSettings(state.paths, settings);
    // The path that cannot be stored leaves no gap: the second one moves up to File1. An empty
    // File1 would end the list at the next load and lose the good path too.
    EXPECT_EQ(get("Files", "File1"), Sj("/d/データ.dat"));
    EXPECT_EQ(get("Files", "File2"), "");
    EXPECT_EQ(get("Dir", "DatDir"), "");
    LoadSettings(state.paths, settings, state.networks);
    EXPECT_EQ(settings.RecentFiles[1], "/d/データ.dat");
}

// Compares the raw bytes, which fixes the order of sections and keys, the CR LF ends and the empty
// line between sections. No load comes first, so the values not set here are those of a fresh
// state, such as -1 for SelectTop. All five File keys are written although only one path is set.
TEST_F(SettingsFile, TheExitWritesItsKeysInTheirOrder)
{
    ui.main = {300, 450, 9000, 6000, 0};
    settings.RecentFiles[1] = "/d/a.dat";
    settings.LogDir = "/logs";
    SaveSettings(state.paths, settings);
    EXPECT_EQ(ReadBytes(state.paths.IniPath),
              "[Position]\r\nMainTop=450\r\nMainLeft=300\r\nMainWidth=9000\r\nMainHeight=6000\r\nMainWindowState=0\r\n"
              "SelectTop=-1\r\nSelectLeft=-1\r\nSelectWindowState=0\r\n\r\n"
              "[Files]\r\nFile1=/d/a.dat\r\nFile2=\r\nFile3=\r\nFile4=\r\nFile5=\r\n\r\n"
              "[Settei]\r\nToolVis=1\r\nStatasVis=1\r\nSoundVis=1\r\n\r\n"
              "[Dir]\r\nDatDir=\r\nLogDir=/logs\r\nMacroDir=" +
                  state.paths.ProgramDir + "DOWNDATA\r\n");
    EXPECT_EQ(ReadBytes(state.paths.WinIniPath()),
              "[Pomerand Tool]\r\nMacroDir=" + state.paths.ProgramDir + "DOWNDATA\r\n");
}
