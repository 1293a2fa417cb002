#include "core/prefs/other_settings.h"

#include <gtest/gtest.h>

#include "core/app/settings.h"
#include "core/platform/profile.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

using namespace trovel;

namespace {

class OtherSettings : public ::testing::Test {
protected:
    test::ProgramHome home;
    ProgramState& state = home.state();
    test::ScriptedHost ui;
};

}  // namespace

TEST_F(OtherSettings, BoxesShowTheSettingsAndOkWaitsForAClick)
{
    state.settings.SecondStart = 2;  // any number but 0 allows several instances
    state.settings.WavPro = 1;
    OtherSettingsModel model(state.settings);
    for (int i = 0; i < kOtherOptionCount; ++i) EXPECT_EQ(model.checked(i), i == 0 || i == 8) << i;
    EXPECT_FALSE(model.okEnabled());
    // Clicking a box back to its old state still counts as a change.
    model.click(3, true);
    model.click(3, false);
    EXPECT_TRUE(model.okEnabled());
    EXPECT_FALSE(model.checked(3));
}

TEST_F(OtherSettings, OkWritesTheElevenKeysInTheOrderOfTheBoxesAndTheNextStartReadsThem)
{
    home.dir().write("QX.INI", "[Settei]\r\nBackFile=1\r\nToolVis=0\r\n");
    state.settings.SecondStart = 2;
    OtherSettingsModel model(state.settings);
    model.click(6, false);  // BackFile off
    model.click(9, true);   // PosMemory on
    model.click(10, true);  // EndFileOpen on
    EXPECT_EQ(model.accept(state.settings, state.paths.IniPath), std::nullopt);
    EXPECT_EQ(state.settings.SecondStart, 1);
    EXPECT_EQ(state.settings.BackFile, 0);
    EXPECT_EQ(state.settings.PosMemory, 1);

    // BackFile is replaced where it stood; the others follow in the boxes' order; keys this
    // dialog does not own are left alone.
    EXPECT_EQ(test::ReadBytes(state.paths.IniPath),
              "[Settei]\r\nBackFile=0\r\nToolVis=0\r\nSecondStart=1\r\nTitleLogo=0\r\nBotanVis=0\r\n"
              "ChildWindow=0\r\nOpenFileMemory=0\r\nSaveFileMemory=0\r\nSaveChange=0\r\nWavPro=0\r\n"
              "PosMemory=1\r\nEndFileOpen=1\r\n");

    home.renew();
    LoadSettings(home.state().paths, home.state().settings, home.state().networks);
    const Settings& next = home.state().settings;
    EXPECT_EQ(next.SecondStart, 1);
    EXPECT_EQ(next.BackFile, 0);
    EXPECT_EQ(next.PosMemory, 1);
    EXPECT_EQ(next.EndFileOpen, 1);
    EXPECT_FALSE(next.ToolVis);
}

TEST_F(OtherSettings, AnUnwritableFileIsReportedButTheSettingsChange)
{
    std::filesystem::create_directory(state.paths.IniPath);  // a folder where QX.INI should be
    OtherSettingsModel model(state.settings);
    model.click(1, true);
    EXPECT_NE(model.accept(state.settings, state.paths.IniPath), std::nullopt);
    EXPECT_EQ(state.settings.TitleLogo, 1);
}
