/*
 * Runs the log import from the menu command to the saved result, with file dialogs and questions
 * answered from a script. A library with one entry is open, and two logs are imported: one for
 * that library and one for a library not open yet. The test follows the dialog request, the
 * question, the closing message and the windows, then closes the new window and reads the file it
 * saved.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiSubWindow>
#include <QTest>

#include "core/app/program_state.h"
#include "core/data/doc_table.h"
#include "core/app/file_commands.h"
#include "core/platform/filespec.h"
#include "core/text/codec.h"
#include "gui/frm_child.h"
#include "gui/frm_main.h"
#include "gui/status_bar.h"
#include "gui_host.h"
#include "support/listing.h"
#include "support/temp_dir.h"

using namespace trovel;
using namespace trovel::gui;
using trovel::test::NiftyEntry;
using trovel::test::NiftyLibraryLog;

namespace {

std::string N(int n, int refs = 10) { return NiftyEntry(n, "ABC01234", 1000 + n, refs); }

}  // namespace

TEST(ImportCommand, TheDialogTheQuestionAndTheWindowsItTouches)
{
    trovel::test::TempDir home;
    // The host registers itself when constructed and deregisters when destroyed, so it is declared
    // before the state and window that use it.
    trovel::test::GuiHost ui;
    setenv("TROVEL_HOME", home.path().c_str(), 1);
    home.write("QX.INI", "[Settei]\r\nTitleLogo=1\r\n[Dir]\r\nLogDir=" + home.path().string() + "\r\n");
    trovel::ProgramState state(trovel::Paths::Resolve(home.path().string()));
    const trovel::DocTable& docs = state.docs;
    const trovel::Settings& settings = state.settings;
    auto w = std::make_unique<frmMain>(state);
    ui.setMainWindow(w.get());
    ASSERT_TRUE(w->Form_Load({}));
    w->show();
    for (int i = 0; i < 200 && !w->startupFinished(); ++i) QTest::qWait(10);

    OpenFileSpec(
        state, FormatFileSpec(home.write("LIB3.DAT", "NetName=NIFTY-Serve\r\nCommand=FSAMPLE/3\r\n" + N(5) + "\r\n")));
    // Entry 6 is new, and entry 5 is already open with 10 instead of 20, so it counts as an
    // update. With entry 1 of library 7 that makes 2 added and 1 updated.
    const std::string a = home.write("a.log", NiftyLibraryLog(3, {N(6), N(5, 20)}));
    const std::string b = home.write("b.log", NiftyLibraryLog(7, {N(1)}));
    ui.openAnswers = {FormatFileSpec(home.path().string(), {"a.log", "b.log"})};
    ui.answers = {Answer::Yes};  // take library 7
    // Drops whatever startup may have reported, so that the messages can be counted exactly.
    ui.messages.clear();
    w->runCommand(Cmd::OptLog);
    QApplication::processEvents();

    ASSERT_EQ(ui.openRequests.size(), 1u);
    EXPECT_EQ(ui.openRequests[0].title, "通信ﾛｸﾞﾌｧｲﾙ");
    EXPECT_EQ(ui.openRequests[0].filterIndex, 4);
    EXPECT_EQ(ui.openRequests[0].helpContext, 104);
    EXPECT_TRUE(ui.openRequests[0].multiSelect);
    EXPECT_EQ(ui.openRequests[0].initialDir, home.path().string());
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0], "「B.LOG」に「FSAMPLE/7」のデータが見つかりました。\n追加しますか？");
    EXPECT_EQ(ui.messages[1], "2個追加、1個更新、0個消去しました。");
    EXPECT_EQ(w->child(1)->windowTitle(), "*NIFTY-Serve [LIB3.DAT]");
    ASSERT_NE(w->child(2), nullptr);
    EXPECT_EQ(w->child(2)->windowTitle(), "*NIFTY-Serve [New File]");
    EXPECT_EQ(docs.currentSlot(), 2);
    EXPECT_EQ(settings.LogDir, home.path().string());
    EXPECT_TRUE(w->action(Cmd::OptMark)->isEnabled());

    // Closing the new window asks to save it, proposing its name.
    ui.answers = {Answer::Yes};
    ui.saveAnswers = {home.file("FSAMPLE.07")};
    w->subWindow(2)->close();
    QApplication::processEvents();
    EXPECT_EQ(w->child(2), nullptr);
    EXPECT_NE(trovel::test::ReadBytes(home.file("FSAMPLE.07")).find("Command=FSAMPLE/7\r\n"), std::string::npos);
    // The window goes first, while the state, the host and the home directory still exist.
    w.reset();
    unsetenv("TROVEL_HOME");
}
