/*
 * Drives the dialog that writes download lists, against a main window with four open library files
 * from three networks. The fixture opens and marks those libraries and fixes the day before each
 * test. Some tests build the dialog directly and look at its widgets, while others go through
 * runModal, which lets the real modal loop run with a script inside it. The results are then read
 * from outside: the files in a temporary output directory, the messages and sounds the host
 * recorded, the settings and the mark totals.
 */
#include "gui/frm_macro.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <filesystem>

#include "core/app/program_state.h"
#include "core/prefs/sound_events.h"
#include "gui/frm_dir.h"
#include "gui/overwrite_line_edit.h"
#include "gui/twips.h"
#include "main_window_fixture.h"

using namespace trovel;
using namespace trovel::gui;
namespace fs = std::filesystem;

namespace {

// The mark counts set up here fix the expected captions: NIFTY-Serve has 3 + 1 = 4, PC-VAN 2 and
// 東京BBS 7, while the other two networks have no library open. Changing a library or a mark range
// changes captions, list contents and totals in several tests.
class FrmMacroTest : public test::MainWindowTest {
protected:
    test::TempDir out;
    int lib3 = 0, lib7 = 0, tools = 0, games = 0;
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // The default file names contain the day, so it is pinned: 1996/05/03 gives NI960503.DAT.
        setenv("TROVEL_TODAY", "1996/05/03", 1);
        lib3 = open("LIB3.DAT", test::LibraryFile("NIFTY-Serve", "FSAMPLE/3", 300, 7));
        // Record numbers start at 1 and both ends of the range are included, so 10 to 12 marks
        // three records.
        markNew(lib3, 10, 12);
        lib7 = open("LIB7.DAT", test::LibraryFile("NIFTY-Serve", "FSAMPLE/7", 80));
        markNew(lib7, 1, 1);
        tools = open("TOOLS.DAT", test::LibraryFile("PC-VAN", "SIG TOOLS 2", 50));
        markNew(tools, 49, 50);
        games = open("GAMES.DAT", test::LibraryFile(Sj("東京BBS"), "GAMES", 120));
        markNew(games, 3, 9);
        settings.MacroDir = out.path().string();
        EnsureDefaultWaves(state.paths);
        settings.SoundWaves[kSoundDownList] = "tada.wav";
    }
    void TearDown() override
    {
        // The environment belongs to the whole process, so a date left set would reach later
        // tests.
        unsetenv("TROVEL_TODAY");
        MainWindowTest::TearDown();
    }
    std::string outFile(const char* name) const { return out.file(name); }
    // Runs the dialog modally with `script` acting on it once it is shown; returns whether the
    // dialog was still open when the script ended (it is closed then).
    bool runModal(std::function<void(frmMacro*)> script)
    {
        bool leftOpen = false;
        // ShowModal blocks, so the script has to be queued first; the zero timer fires inside the
        // dialog's own event loop. Capturing by reference works because runModal does not return
        // until that loop has ended.
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<frmMacro*>(QApplication::activeModalWidget());
            if (!d) {
                ADD_FAILURE() << "the download-list dialog is not the modal dialog";
                return;
            }
            script(d);
            // A script whose click closed the dialog finds it hidden here. Otherwise it is
            // rejected, since ShowModal would never return while it stays open.
            if (d->isVisible()) {
                leftOpen = true;
                d->done(QDialog::Rejected);
            }
        });
        frmMacro::ShowModal(state, w.get());
        return leftOpen;
    }
    static void retype(QLineEdit* box, const QString& text)
    {
        box->selectAll();
        // The old text is removed by a key of its own, so an empty `text`, which types nothing,
        // still leaves the box empty.
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }
};

TEST_F(FrmMacroTest, LoadsTheNetworksNamesAndDirectory)
{
    frmMacro d(state, w.get());
    EXPECT_EQ(d.windowTitle(), QString::fromUtf8("ﾀﾞｳﾝﾛｰﾄﾞﾘｽﾄ(AUTOMATE用)作成"));
    EXPECT_EQ(d.Frame1(0)->title(), QString::fromUtf8("作成するﾈｯﾄ(&N)"));
    EXPECT_EQ(d.Frame1(1)->title(), QString::fromUtf8("ﾌｧｲﾙ(&F)"));
    EXPECT_EQ(d.Frame1(2)->title(), QString::fromUtf8("出力先ﾃﾞｨﾚｸﾄﾘ(&D)"));
    EXPECT_EQ(d.Command1()->text(), QString::fromUtf8("OK(&Y)"));
    EXPECT_EQ(d.Command2()->text(), QString::fromUtf8("ｷｬﾝｾﾙ(&N)"));
    EXPECT_EQ(d.Command3()->text(), QString::fromUtf8("参照(&S)"));
    EXPECT_TRUE(d.Command1()->isDefault());
    const char* const captions[] = {"NIFTY-Serve (4個)", "PC-VAN (2個)", "People (なし)", "ゆいNET (なし)",
                                    "東京BBS (7個)"};
    const char* const names[] = {"NI960503.DAT", "PC960503.DAT", "PE960503.DAT", "YU960503.DAT", "TK960503.DAT"};
    for (int k = 0; k < kDownloadRows; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(d.Check1(k)->text(), QString::fromUtf8(captions[k]));
        EXPECT_EQ(d.Text1(k)->text(), QString::fromUtf8(names[k]));
        // Rows 0, 1 and 4 are the networks with new marks. A row without any starts unticked and
        // disabled, yet still gets its default file name.
        const bool marked = k < 2 || k == 4;
        EXPECT_EQ(d.Check1(k)->isChecked(), marked);
        EXPECT_EQ(d.Check1(k)->isEnabled(), marked);
        EXPECT_EQ(d.Text1(k)->isEnabled(), marked);
    }
    EXPECT_EQ(d.Text2()->text().toStdString(), settings.MacroDir);
    EXPECT_TRUE(d.Command1()->isEnabled());
    d.show();
    QApplication::processEvents();
    // Each check box stands level with its file name.
    for (int k = 0; k < kDownloadRows; ++k)
        EXPECT_EQ(d.Check1(k)->mapTo(&d, QPoint(0, 0)).y(), d.Text1(k)->mapTo(&d, QPoint(0, 0)).y()) << k;
    // OK and Cancel stand apart, as designed (105 twips between them).
    EXPECT_EQ(d.Command2()->y() - (d.Command1()->y() + d.Command1()->height()), ToPixels(105));
    test::SaveScreenshot(&d, "frm_macro.png");
}

TEST_F(FrmMacroTest, OkFollowsTheTicksTheNamesAndTheDirectory)
{
    frmMacro d(state, w.get());
    d.show();
    // Rows 0, 1 and 4 start ticked, so after these two clicks row 1 alone decides whether OK is
    // enabled.
    QTest::mouseClick(d.Check1(0), Qt::LeftButton);
    QTest::mouseClick(d.Check1(4), Qt::LeftButton);
    EXPECT_FALSE(d.Check1(0)->isChecked());
    EXPECT_TRUE(d.Command1()->isEnabled());
    retype(d.Text1(1), "");
    EXPECT_FALSE(d.Command1()->isEnabled());
    QTest::keyClicks(d.Text1(1), "P.DAT");
    EXPECT_TRUE(d.Command1()->isEnabled());
    // A bare relative name is not enough for OK, while the root directory below is.
    retype(d.Text2(), "downdata");
    EXPECT_FALSE(d.Command1()->isEnabled());
    retype(d.Text2(), "/");
    EXPECT_TRUE(d.Command1()->isEnabled());
    // This unticks the last ticked row. With nothing to write OK goes off, and ticking row 4 again
    // brings it back.
    QTest::mouseClick(d.Check1(1), Qt::LeftButton);
    EXPECT_FALSE(d.Command1()->isEnabled());
    QTest::mouseClick(d.Check1(4), Qt::LeftButton);
    EXPECT_TRUE(d.Command1()->isEnabled());
    QTest::mouseClick(d.Check1(4), Qt::LeftButton);
    // A disabled row takes no click.
    QTest::mouseClick(d.Check1(3), Qt::LeftButton);
    EXPECT_FALSE(d.Check1(3)->isChecked());
    EXPECT_FALSE(d.Command1()->isEnabled());
}

TEST_F(FrmMacroTest, OkWritesTheListsAndCloses)
{
    const bool leftOpen = runModal([](frmMacro* d) { QTest::mouseClick(d->Command1(), Qt::LeftButton); });
    EXPECT_FALSE(leftOpen);
    // LIB3 lists 300 down to 1: records 10..12 are the entries 291..289.
    EXPECT_EQ(test::ReadBytes(outFile("NI960503.DAT")),
              "[AUTOMATE.MAC NIFTY-Serve]\r\nFSAMPLE/3 291,290,289\r\nFSAMPLE/7 80\r\n");
    // TOOLS.DAT lists 50 down to 1, so its marked records 49 and 50 are the entries 2 and 1.
    EXPECT_EQ(test::ReadBytes(outFile("PC960503.DAT")), "[AUTOMATE.MAC PC-VAN]\r\nSIG TOOLS 2 2,1\r\n");
    // Three lists are written but the sound is played once, with the wave name from the settings
    // completed to a full path.
    EXPECT_EQ(ui.sounds, (std::vector<std::string>{state.paths.WindowsDir + "tada.wav"}));
    EXPECT_TRUE(ui.messages.empty());
    // Marks and titles stay as they were.
    EXPECT_EQ(test::ReadBytes(outFile("TK960503.DAT")),
              Sj("[AUTOMATE.MAC 東京BBS]\r\nGAMES 118,117,116,115,114,113,112\r\n"));
    // 3 + 1 + 2 + 7 marks: writing a list does not use them up. The title without an asterisk
    // shows that the library does not count as changed either.
    EXPECT_EQ(docs.totals().newMarkCount, 13);
    EXPECT_EQ(title(lib3), "NIFTY-Serve [LIB3.DAT]");
}

TEST_F(FrmMacroTest, ADirectoryMessageKeepsTheDialogOpenAndAFinalSlashIsCut)
{
    const std::string missing = out.file("missing");
    QString shown;
    const bool leftOpen = runModal([&](frmMacro* d) {
        retype(d->Text2(), QString::fromStdString(missing + "/"));
        QTest::mouseClick(d->Command1(), Qt::LeftButton);
        // Read inside the script, because the dialog pointer is handed to nobody else and runModal
        // closes the dialog afterwards.
        shown = d->Text2()->text();
    });
    EXPECT_TRUE(leftOpen);
    EXPECT_EQ(shown.toStdString(), missing);
    EXPECT_EQ(ui.messages, (std::vector<std::string>{"出力先ﾃﾞｨﾚｸﾄﾘが存在しません。"}));
    EXPECT_FALSE(fs::exists(outFile("NI960503.DAT")));
    // A directory that was turned down does not replace the stored one.
    EXPECT_EQ(settings.MacroDir, out.path().string());
}

TEST_F(FrmMacroTest, AnswerNoToTheOverwriteQuestionKeepsTheDialogOpen)
{
    out.write("PC960503.DAT", "old");
    // One answer is enough because only the PC-VAN list has a file in its way.
    ui.answers = {Answer::No};
    const bool leftOpen = runModal([](frmMacro* d) { QTest::mouseClick(d->Command1(), Qt::LeftButton); });
    EXPECT_TRUE(leftOpen);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0], outFile("PC960503.DAT") + "\nこのファイルはすでに存在します。\n\n上書きしますか？");
    EXPECT_EQ(test::ReadBytes(outFile("PC960503.DAT")), "old");
    // A single No stops the whole run: the NIFTY-Serve list is not written either, though nothing
    // stood in its way.
    EXPECT_FALSE(fs::exists(outFile("NI960503.DAT")));
}

TEST_F(FrmMacroTest, EscapeAndCancelWriteNothing)
{
    // The key goes to a file name box, not to the dialog, so the box has to let Escape through for
    // the dialog to close.
    EXPECT_TRUE(!runModal([](frmMacro* d) { QTest::keyClick(d->Text1(0), Qt::Key_Escape); }));
    EXPECT_TRUE(!runModal([](frmMacro* d) { QTest::mouseClick(d->Command2(), Qt::LeftButton); }));
    EXPECT_TRUE(fs::is_empty(out.path()));
    EXPECT_TRUE(ui.sounds.empty());
}

// "参照(&S)" opens the directory picker in the directory of the box; the directory confirmed
// there replaces the text, and a cancelled picker leaves it.
TEST_F(FrmMacroTest, BrowseTakesTheDirectoryOfThePicker)
{
    // The working directory is shared by the whole process, so it is noted here and put back once
    // both pickers have closed.
    const fs::path saved = fs::current_path();
    // The box text is compared as a plain string, so links in the temporary path are resolved
    // beforehand.
    const std::string base = fs::canonical(out.path()).string();
    fs::create_directory(base + "/Sub");
    settings.MacroDir = base;
    // Has to be called before the click on the browse button, which blocks in the picker's own
    // modal loop nested in the dialog's. The script is captured by value because the timer fires
    // after this call has returned.
    auto inPicker = [](std::function<void(frmDir*)> script) {
        QTimer::singleShot(0, [script] {
            auto* p = qobject_cast<frmDir*>(QApplication::activeModalWidget());
            if (!p) {
                ADD_FAILURE() << "the picker is not the modal dialog";
                return;
            }
            script(p);
        });
    };
    QString afterCancel, afterOk;
    runModal([&](frmMacro* d) {
        inPicker([](frmDir* p) { p->reject(); });
        QTest::mouseClick(d->Command3(), Qt::LeftButton);
        afterCancel = d->Text2()->text();
        inPicker([](frmDir* p) {
            auto* list = p->findChild<QListWidget*>("Dir1");
            const auto found = list->findItems("Sub", Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1);
            // The position is worked out once, before the double click can open the folder and
            // change what the list shows.
            const QPoint at = list->visualItemRect(found.first()).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
            p->accept();
        });
        QTest::mouseClick(d->Command3(), Qt::LeftButton);
        afterOk = d->Text2()->text();
    });
    fs::current_path(saved);
    EXPECT_EQ(afterCancel.toStdString(), base);
    EXPECT_EQ(afterOk.toStdString(), base + "/Sub");
}

}  // namespace
