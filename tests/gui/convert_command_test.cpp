/*
 * Runs the two file conversions from the tool bar and again from the menu, in a complete main
 * window whose host answers the dialogs from queues and records messages and sounds. A data window
 * opened beforehand must come through with its title unchanged. Answers have to be queued before
 * each click or trigger, because the command asks for its input and output folder while it runs.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTest>
#include <filesystem>

#include "core/app/file_commands.h"
#include "core/app/program_state.h"
#include "core/data/doc_table.h"
#include "core/platform/filespec.h"
#include "gui/frm_main.h"
#include "gui/tool_bar.h"
#include "gui_host.h"
#include "support/conversion_inputs.h"
#include "support/temp_dir.h"

using namespace trovel;
using namespace trovel::gui;

// Buttons 31 and 32 and the two menu items run the conversions; open windows stay as they are.
TEST(ConvertCommandWindow, TheButtonsAndTheMenuItems)
{
    trovel::test::TempDir home;
    trovel::test::GuiHost ui;
    setenv("TROVEL_HOME", home.path().c_str(), 1);
    // Written before the program state is built. The ToolBar entry lists buttons 31 and 32, whose
    // frames are clicked below.
    home.write("QX.INI", "[Settei]\r\nTitleLogo=1\r\nToolBar=31,32,99\r\n");
    std::filesystem::create_directory(home.path() / "in");
    std::filesystem::create_directory(home.path() / "out");
    ProgramState state(Paths::Resolve(home.path().string()));
    const DocTable& docs = state.docs;
    auto w = std::make_unique<frmMain>(state);
    ui.setMainWindow(w.get());
    ASSERT_TRUE(w->Form_Load({}));
    w->show();
    // Waits for the startup work to finish, for about two seconds at most (200 rounds of 10 ms).
    for (int i = 0; i < 200 && !w->startupFinished(); ++i) QTest::qWait(10);

    const std::string lib = home.write("LIB.DAT", "NetName=NIFTY-Serve\r\nCommand=FSAMPLE/3\r\n");
    OpenFileSpec(state, FormatFileSpec(lib));
    const std::string title = docs[docs.currentSlot()].title();
    const std::string in = home.file("in"), out = home.file("out");
    home.write("in/F50.TXT", trovel::test::YuiList());
    home.write("in/PACK.TXT", trovel::test::NiftyPack());
    // Drops whatever startup and opening the file reported, so the exact comparison below sees the
    // conversion's message alone.
    ui.messages.clear();

    ToolBar* t = w->toolPanel();
    ui.openAnswers = {FormatFileSpec(in + "/F50.TXT")};
    ui.directoryAnswers = {out};
    QTest::mouseClick(t, Qt::LeftButton, {}, t->frameRect(31).center());
    ASSERT_EQ(ui.openRequests.size(), 1u);
    EXPECT_EQ(ui.openRequests[0].helpContext, 107);
    EXPECT_EQ(ui.messages, std::vector<std::string>{"1個のファイルを変更しました。"});
    // Choosing an input file also makes its folder the data folder in the settings.
    EXPECT_EQ(state.settings.DatDir, in);
    EXPECT_EQ(ui.sounds, std::vector<std::string>{state.paths.WindowsDir + "tada.wav"});

    ui.openAnswers = {FormatFileSpec(in + "/PACK.TXT")};
    ui.directoryAnswers = {out};
    QTest::mouseClick(t, Qt::LeftButton, {}, t->frameRect(32).center());
    EXPECT_EQ(ui.openRequests.back().helpContext, 108);
    EXPECT_EQ(ui.messages.back(), "3個のファイルを作成しました。");

    // The menu items, with sounds off.
    state.settings.SoundVis = false;
    ui.sounds.clear();
    // The pack conversion comes last, so the final message checked after the loop is the one that
    // counts its three files.
    for (const auto& [cmd, file] : {std::pair{Cmd::OptYui, "F50.TXT"}, std::pair{Cmd::OptPack, "PACK.TXT"}}) {
        ui.openAnswers = {FormatFileSpec(in + "/" + file)};
        ui.directoryAnswers = {out};
        ASSERT_TRUE(w->action(cmd)->isEnabled());
        w->action(cmd)->trigger();
    }
    EXPECT_EQ(ui.messages.back(), "3個のファイルを作成しました。");
    EXPECT_TRUE(ui.sounds.empty());
    EXPECT_TRUE(std::filesystem::exists(out + "/F50.1"));
    EXPECT_TRUE(std::filesystem::exists(out + "/PACK.1.12"));

    EXPECT_EQ(docs.dataWindowCount(), 1);
    EXPECT_EQ(docs[docs.currentSlot()].title(), title);
    // Destroys the window while the variable is still set; left to the end of the scope, it would
    // go after the variable was removed.
    w.reset();
    unsetenv("TROVEL_HOME");
}
