#include <gtest/gtest.h>

#include "core/app/globals.h"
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

class Settings : public ::testing::Test {
protected:
    trovel::test::ProgramHome home;
    trovel::test::ScriptedHost ui;

    void ini(const std::string& text) { home.dir().write("QX.INI", text); }
    std::string get(const char* section, const char* key) { return ReadProfileString(IniPath, section, key); }
};

}  // namespace

TEST_F(Settings, AnEmptyOrGarbageFileGivesTheDefaults)
{
    for (const std::string& content : {std::string(), std::string("\x00\xff\x81[Settei\r\n=\r\n\x95", 12)}) {
        ini(content);
        InitGlobals();
        LoadSettings();
        EXPECT_TRUE(ToolVis && StatasVis && SoundVis);
        EXPECT_EQ(PosMemory + TitleLogo + EndFileOpen + BackFile + SaveChange + SecondStart, 0);
        EXPECT_EQ(ChildFont.name, "標準ゴシック");
        EXPECT_EQ(ChildFont.color, kWindowTextColour);
        EXPECT_EQ(PrintFont.name, "System");
        EXPECT_EQ(PrintFont.size, 6);
        EXPECT_EQ(MainPlacement.width, 9600);
        EXPECT_EQ(MainPlacement.height, 6000);
        EXPECT_EQ(MacroDir, ProgramDir + "DOWNDATA");
        EXPECT_EQ(HedDir, ProgramDir + "TEMP");
        EXPECT_EQ(HedName, "DOC");
        EXPECT_EQ(FormatToolbarLayout(ToolbarLayout), kDefaultToolbarLayout);
        EXPECT_EQ(SoundEvents[kSoundSearchEnd].wave, "tada.wav");
        EXPECT_EQ(RecentFiles[1], "");
    }
}

TEST_F(Settings, FlagsReadByTheirOwnRules)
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
        InitGlobals();
        LoadSettings();
        EXPECT_EQ(ToolVis, c.shown) << c.value;
        EXPECT_EQ(BackFile, c.flag) << c.value;
    }
    ini("[Settei]\r\nSecondStart=2\r\n");
    LoadSettings();
    EXPECT_EQ(SecondStart, 2);
}

TEST_F(Settings, PositionsAreKeptOnTheScreen)
{
    ui.screen = {0, 0, 15360, 11520, 0};  // 1024 x 768 pixels
    ini("[Position]\r\nMainTop=-5\r\nMainLeft=600\r\nMainWidth=99999\r\nMainHeight=3000\r\nMainWindowState=2\r\n");
    LoadSettings();
    EXPECT_EQ(MainPlacement.top, 0);
    EXPECT_EQ(MainPlacement.left, 600);
    EXPECT_EQ(MainPlacement.width, 15360 - 600);  // reaches exactly to the right edge
    EXPECT_EQ(MainPlacement.height, 3000);
    EXPECT_EQ(MainPlacement.state, 2);
    // Missing Select keys fall back to the middle of the main window.
    EXPECT_EQ(SelectTop, 0 + 1500 - 1121);
    EXPECT_EQ(SelectLeft, 600 + (15360 - 600) / 2 - 2375);
    EXPECT_EQ(SelectWindowState, 0);

    ini("[Position]\r\nMainTop=12000\r\nMainHeight=12000\r\nMainWindowState=3\r\nSelectTop=400\r\nSelectWindowState="
        "1\r\n");
    LoadSettings();
    EXPECT_EQ(MainPlacement.top, 0);
    EXPECT_EQ(MainPlacement.height, 11520);
    EXPECT_EQ(MainPlacement.state, 0);
    EXPECT_EQ(SelectTop, 400);
    EXPECT_EQ(SelectWindowState, 1);
}

TEST_F(Settings, FontsColoursAndSounds)
{
    ini("[Font]\r\nChildFontName=  IPAGothic \r\nChildFontSize=11.5\r\nChildFontBold=1\r\nChildFontItalic=2\r\n"
        "ChildColor=0\r\nPrintFontName=\r\nPrintFontSize=-3\r\nPrintColor=255\r\n"
        "[Sounds]\r\nOver=NOT\r\nSearchEnd=/home/u/Sounds/End.wav\r\nDatAdd=\r\n");
    LoadSettings();
    EXPECT_EQ(ChildFont.name, "IPAGothic");
    EXPECT_EQ(ChildFont.size, 12);
    EXPECT_TRUE(ChildFont.bold);
    EXPECT_FALSE(ChildFont.italic);
    EXPECT_EQ(ChildFont.color, kWindowTextColour);  // 0 keeps the window-text colour
    EXPECT_EQ(PrintFont.name, "System");
    EXPECT_EQ(PrintFont.size, 6);
    EXPECT_EQ(PrintFont.color, 255);
    EXPECT_EQ(SoundEvents[kSoundOver].wave, "not");
    EXPECT_EQ(SoundEvents[kSoundSearchEnd].wave, "/home/u/Sounds/End.wav");  // the path keeps its case
    EXPECT_EQ(SoundEvents[kSoundDatAdd].wave, "tada.wav");
}

TEST_F(Settings, TheRecentListStopsAtTheFirstEmptyEntry)
{
    ini("[Files]\r\nFile1=/d/a.dat\r\nFile2=/d/B.dat\r\nFile3=\r\nFile4=/d/c.dat\r\n");
    LoadSettings();
    EXPECT_EQ(RecentFiles[1], "/d/a.dat");
    EXPECT_EQ(RecentFiles[2], "/d/B.dat");
    EXPECT_EQ(RecentFiles[3], "");
    EXPECT_EQ(RecentFiles[4], "");
}

TEST_F(Settings, TheToolbarValueFillsAtMost61Entries)
{
    std::array<int, kLayoutEntries> layout{};
    ParseToolbarLayout("99", layout);
    EXPECT_EQ(layout[0], 99);
    std::string many;
    for (int i = 0; i < 70; ++i) many += std::to_string(i % 39) + ",";
    ParseToolbarLayout(many, layout);
    for (int i = 0; i < kLayoutEntries; ++i) EXPECT_EQ(layout[static_cast<std::size_t>(i)], i % 39);
    ParseToolbarLayout("3, 5 ,x,7", layout);
    EXPECT_EQ(layout[0], 3);
    EXPECT_EQ(layout[1], 5);
    EXPECT_EQ(layout[2], 0);
    EXPECT_EQ(layout[3], 7);
    EXPECT_EQ(layout[4], 99);
}

TEST_F(Settings, SavingWritesWhatTheExitRecords)
{
    ini("[Dir]\r\nHedDir=/keep/this\r\nHedName=HEAD\r\n[Settei]\r\nToolBar=1,2,99\r\n");
    LoadSettings();
    ui.main = {300, 450, 9000, 6000, 0};
    RecentFiles[1] = "/d/a.dat";
    RecentFiles[2] = "/d/x y.dat";
    ToolVis = false;
    DatDir = " /home/u/Dat ";
    MacroDir = "/home/u/macro";
    SaveSettings();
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
    EXPECT_EQ(get("Dir", "HedDir"), "/keep/this");
    EXPECT_EQ(get("Dir", "HedName"), "HEAD");
    EXPECT_EQ(get("Settei", "ToolBar"), "1,2,99");
    EXPECT_EQ(ReadProfileString(WinIniPath(), "Pomerand Tool", "MacroDir"), "/home/u/macro");

    // Maximised: only the state and the search window's keys change.
    ui.main = {0, 0, 15360, 11520, 2};
    SelectTop = 77;
    SaveSettings();
    EXPECT_EQ(get("Position", "MainTop"), "450");
    EXPECT_EQ(get("Position", "MainWindowState"), "2");
    EXPECT_EQ(get("Position", "SelectTop"), "77");

    // PosMemory 1: nothing of the section changes.
    const std::string before = ReadBytes(IniPath);
    PosMemory = 1;
    SelectTop = 99;
    ui.main = {1, 1, 100, 100, 0};
    SaveSettings();
    const std::string after = ReadBytes(IniPath);
    EXPECT_EQ(before.substr(0, before.find("[Files]")), after.substr(0, after.find("[Files]")));

    // MacroDir comes back from win.ini at the next start.
    InitGlobals();
    LoadSettings();
    EXPECT_EQ(MacroDir, "/home/u/macro");
    EXPECT_EQ(HedDir, "/keep/this");
}

TEST_F(Settings, PathsThatShiftJisCannotHoldAreNotStored)
{
    RecentFiles[1] = "/d/\xF0\x9F\x98\x80.dat";  // an emoji
    RecentFiles[2] = "/d/" + std::string("データ.dat");
    DatDir = "/\xF0\x9F\x98\x80";
    SaveSettings();
    EXPECT_EQ(get("Files", "File1"), Sj("/d/データ.dat"));
    EXPECT_EQ(get("Files", "File2"), "");
    EXPECT_EQ(get("Dir", "DatDir"), "");
    LoadSettings();
    EXPECT_EQ(RecentFiles[1], "/d/データ.dat");
}
