// The three preference dialogs, opened from their menu items and toolbar buttons and driven
// through their widgets.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <functional>

#include "core/platform/profile.h"
#include "core/prefs/sound_events.h"
#include "gui/frm_others.h"
#include "gui/frm_sounds.h"
#include "gui/frm_toolbar_s.h"
#include "gui/status_bar.h"
#include "gui/tool_bar.h"
#include "main_window_fixture.h"

using namespace trovel;
using namespace trovel::gui;

namespace {

// Adds to the main window fixture a toolbar with the three dialog buttons and helpers that script
// a modal dialog. A test queues a script with onDialog(), opens the dialog by button, menu or
// command, and checks ran() after the dialog has closed.
class PreferenceDialogs : public test::MainWindowTest {
protected:
    void SetUp() override
    {
        // The sounds dialog changes the working directory of the whole process, so it is kept here
        // and restored in TearDown.
        saved_ = std::filesystem::current_path();
        MainWindowTest::SetUp();
        // The three buttons of the dialogs on the toolbar.
        ParseToolbarLayout("22,23,25,99", settings.ToolbarLayout);
        // The layout was changed in memory after start-up; the toolbar only follows once it is
        // laid out again.
        w->toolPanel()->layoutButtons();
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        std::filesystem::current_path(saved_);
    }

    // Runs `script` on the modal dialog of type D once it shows; the script must close it.
    template <class D> void onDialog(std::function<void(D*)> script)
    {
        // Cleared for each script, so an earlier success cannot pass for this one.
        ran_ = false;
        // Must be queued before the dialog is opened: the opening call blocks in the dialog's
        // event loop, and the timer fires inside it.
        QTimer::singleShot(0, [this, script] {
            auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
            if (!d) {
                ADD_FAILURE() << "the dialog is not the modal window";
                return;
            }
            script(d);
            ran_ = true;
            // A dialog left open would keep the opening call from returning and hang the test, so
            // it is reported and then rejected.
            if (d->isVisible()) {
                ADD_FAILURE() << "the script left the dialog open";
                d->reject();
            }
        });
    }
    bool ran() const { return ran_; }
    void clickButton(int n)
    {
        // An empty rectangle means that the button is not on the toolbar, and there would be
        // nothing to click.
        const QRect f = w->toolPanel()->frameRect(n);
        ASSERT_FALSE(f.isEmpty());
        QTest::mouseClick(w->toolPanel(), Qt::LeftButton, {}, f.center());
    }
    std::string ini(const char* section, const char* key)
    {
        // Reads the file itself, not the settings in memory. The tests take an empty result as a
        // key that was not stored.
        return ReadProfileString(state.paths.IniPath, section, key);
    }
    static void clickItem(QListWidget* list, int row)
    {
        // Item rectangles are in the coordinates of the list's viewport, so the click has to go
        // there too.
        const QPoint at = list->visualItemRect(list->item(row)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    }
    static int rowOf(QListWidget* list, const QString& text)
    {
        // The text must match in full; -1 stands for no such item.
        const auto found = list->findItems(text, Qt::MatchExactly);
        return found.isEmpty() ? -1 : list->row(found.first());
    }

private:
    bool ran_ = false;
    std::filesystem::path saved_;
};

}  // namespace

// Opens the dialog three times, by button, menu and command: cancelled, confirmed with the first
// option on, and confirmed with it off again.
TEST_F(PreferenceDialogs, OtherSettingsStoreOnlyAfterAClickAndSwitchTheHandOverAtOnce)
{
    // While SecondStart is off, the window polls for files handed over by a second start; this is
    // the state the option switches.
    ASSERT_TRUE(w->handOverPolling());
    onDialog<frmOthers>([&](frmOthers* d) {
        EXPECT_EQ(d->windowTitle(), "その他の設定");
        EXPECT_EQ(d->Frame1()->title(), "設定(&S)");
        EXPECT_EQ(d->Check1(0)->text(), "複数起動するようにする。(&A)");
        EXPECT_EQ(d->Check1(10)->text(), "終了時に開いていたファイルを起動時に開く(&K)");
        // One below the other, in the frame.
        for (int i = 1; i < kOtherOptionCount; ++i) EXPECT_GT(d->Check1(i)->y(), d->Check1(i - 1)->y());
        // OK stays disabled until an option has been clicked.
        EXPECT_FALSE(d->Command1()->isEnabled());
        test::SaveScreenshot(d, "frmOthers.png");
        QTest::keyClick(d->Check1(3), Qt::Key_Escape);  // Escape on a control closes the dialog
    });
    clickButton(25);
    EXPECT_TRUE(ran());
    // Cancelling wrote nothing to the file.
    EXPECT_EQ(ini("Settei", "SecondStart"), "");
    EXPECT_TRUE(w->handOverPolling());

    onDialog<frmOthers>([&](frmOthers* d) {
        QTest::mouseClick(d->Check1(0), Qt::LeftButton);
        EXPECT_TRUE(d->Command1()->isEnabled());
        QTest::mouseClick(d->Command1(), Qt::LeftButton);
    });
    w->action(Cmd::SetOther)->trigger();
    EXPECT_TRUE(ran());
    EXPECT_EQ(settings.SecondStart, 1);
    // Polling stops as soon as OK is pressed, without a restart, and the third round below turns
    // it on again the same way.
    EXPECT_FALSE(w->handOverPolling());
    EXPECT_EQ(ini("Settei", "SecondStart"), "1");
    // This option was not clicked, yet OK stored it too, with its value 0.
    EXPECT_EQ(ini("Settei", "EndFileOpen"), "0");
    EXPECT_EQ(ini("Settei", "TitleLogo"), "1");  // the fixture's start without the logo

    onDialog<frmOthers>([&](frmOthers* d) {
        // The reopened dialog shows the stored choice, so this click takes it back.
        EXPECT_TRUE(d->Check1(0)->isChecked());
        QTest::mouseClick(d->Check1(0), Qt::LeftButton);
        QTest::mouseClick(d->Command1(), Qt::LeftButton);
    });
    w->runCommand(Cmd::SetOther);
    EXPECT_TRUE(w->handOverPolling());
}

TEST_F(PreferenceDialogs, OptionsTakeEffectWhereTheProgramNextConsultsThem)
{
    onDialog<frmOthers>([&](frmOthers* d) {
        // The indexes follow the letters in the captions with A as 0, so C is 2, E is 4, G is 6
        // and H is 7.
        for (int i : {2, 4, 6, 7}) QTest::mouseClick(d->Check1(i), Qt::LeftButton);  // C, E, G, H
        QTest::mouseClick(d->Command1(), Qt::LeftButton);
    });
    w->runCommand(Cmd::SetOther);
    ASSERT_TRUE(ran());

    // E: an opened file is not recorded; G: saving keeps a backup; H: saving turns new marks.
    const int slot = open("LIB1.DAT", test::LibraryFile("NIFTY-Serve", "FSAMPLE/1", 3));
    // The recent files are looked up from index 1, the first entry.
    EXPECT_EQ(settings.RecentFiles[1], "");
    // Set before saving, because it is the save that turns new marks into saved ones. Records
    // count from 1 here while marks() starts at 0, so marks()[0] below is record 1.
    markNew(slot, 1, 2);
    ASSERT_TRUE(SaveCurrentDocument(state));
    EXPECT_TRUE(std::filesystem::exists(home.file("LIB1.bak")));
    EXPECT_EQ(docs[slot].marks()[0], kSavedMark);
    // C: no tip beside a button, its help text all the same.
    QMouseEvent move(QEvent::MouseMove, w->toolPanel()->frameRect(22).center(),
                     w->toolPanel()->mapToGlobal(w->toolPanel()->frameRect(22).center()), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(w->toolPanel(), &move);
    EXPECT_FALSE(w->toolPanel()->tip()->isVisible());
    EXPECT_EQ(w->statusPanel()->helpText(), "表示するツールバーのボタンを変更します。");
}

TEST_F(PreferenceDialogs, ToolbarDialogEditsAWorkingCopyAndLaysTheToolbarOutOnOk)
{
    // The first round removes a button and cancels: neither the settings, the file nor the toolbar
    // may change.
    onDialog<frmToolBarS>([&](frmToolBarS* d) {
        EXPECT_EQ(d->windowTitle(), "ツールバーの設定");
        ASSERT_EQ(d->List1()->count(), 3);
        EXPECT_EQ(d->List1()->item(0)->text(), "ツールバー");
        // The right list offers the buttons that are not on the toolbar; the closing 99 is no
        // button and appears in neither count.
        EXPECT_EQ(d->List2()->count(), kButtonCount - 3);
        EXPECT_FALSE(d->Command("cmdOk")->isEnabled());
        test::SaveScreenshot(d, "frmToolBarS.png");
        clickItem(d->List1(), 0);
        QTest::keyClick(d->List1(), Qt::Key_Return);  // as →
        EXPECT_EQ(d->List1()->count(), 2);
        EXPECT_TRUE(d->Command("cmdOk")->isEnabled());
        QTest::keyClick(d, Qt::Key_Escape);
    });
    clickButton(22);
    ASSERT_TRUE(ran());
    EXPECT_EQ(FormatToolbarLayout(settings.ToolbarLayout), "22,23,25,99");
    // The fixture's layout exists only in memory, so an empty value proves that the cancelled
    // dialog did not store it.
    EXPECT_EQ(ini("Settei", "ToolBar"), "");
    EXPECT_FALSE(w->toolPanel()->frameRect(22).isEmpty());

    onDialog<frmToolBarS>([&](frmToolBarS* d) {
        QListWidget* left = d->List1();
        clickItem(left, 0);
        // A double click takes the item off the toolbar, as the Return key did in the first round.
        QTest::mouseDClick(left->viewport(), Qt::LeftButton, {}, left->visualItemRect(left->item(0)).center());
        EXPECT_EQ(left->item(0)->text(), "サウンド");
        EXPECT_EQ(left->currentRow(), 0);  // the item that followed
        const int open = rowOf(d->List2(), "開く");
        ASSERT_GE(open, 0);
        clickItem(d->List2(), open);
        // The left list goes from 23,25 to 0,23,25, with the new button in front of the selected
        // one.
        QTest::keyClick(d->List2(), Qt::Key_Enter);  // as ←, before the selected item
        QTest::mouseClick(d->Command("cmdSeparator"), Qt::LeftButton);
        ASSERT_EQ(left->count(), 4);
        EXPECT_EQ(left->item(1)->text(), "  ----------  ");
        QTest::mouseClick(d->Command("cmdOk"), Qt::LeftButton);
    });
    w->action(Cmd::SetTool)->trigger();
    ASSERT_TRUE(ran());
    // The separator is stored as 98, and it too went in before the selected 23; the closing 99 is
    // added although the list shows just four items.
    EXPECT_EQ(ini("Settei", "ToolBar"), "0,98,23,25,99");
    EXPECT_TRUE(w->toolPanel()->frameRect(22).isEmpty());
    EXPECT_FALSE(w->toolPanel()->frameRect(0).isEmpty());
    EXPECT_TRUE(w->toolPanel()->isVisible());
}

TEST_F(PreferenceDialogs, ListStyleSoundsChooseTestAndSwitchSoundsOff)
{
    // The folder ends with a slash, so file names can be appended directly.
    const std::string win = state.paths.WindowsDir;
    onDialog<frmSounds>([&](frmSounds* d) {
        EXPECT_EQ(d->windowTitle(), "サウンドの設定");
        // The list style has no combo box; the tabbed style in the next test has no second list
        // instead.
        EXPECT_EQ(d->Combo1(), nullptr);
        ASSERT_EQ(d->events()->count(), kSoundEventCount);
        EXPECT_EQ(d->events()->item(13)->text(), "データ変更(PACK13000)");
        QListWidget* files = d->List2();
        EXPECT_EQ(files->item(0)->text(), "<なし>");
        // The first event has no sound, which selects <なし> in row 0.
        EXPECT_EQ(files->currentRow(), 0);
        EXPECT_GE(rowOf(files, "[..]"), 0);
        EXPECT_GE(rowOf(files, "[-/-]"), 0);
        EXPECT_EQ(d->folderLabel()->toolTip().toStdString() + "/", win);
        EXPECT_TRUE(d->Check1()->isChecked());
        test::SaveScreenshot(d, "frmSounds-list.png");

        // Choosing an event selects its current file in the right list.
        clickItem(d->events(), kSoundPrintStop);
        EXPECT_EQ(files->currentItem()->text(), "chord.wav");
        clickItem(files, rowOf(files, "tada.wav"));
        // Return on the event list and the test button each play the chosen file, which accounts
        // for the two equal entries in ui.sounds.
        QTest::keyClick(d->events(), Qt::Key_Return);  // as ﾃｽﾄ
        QTest::mouseClick(d->button("cmdTest"), Qt::LeftButton);
        // Clicked near the left edge, where the box is drawn, as the middle of a wide widget may
        // lie beyond its text.
        QTest::mouseClick(d->Check1(), Qt::LeftButton, {}, QPoint(8, d->Check1()->height() / 2));
        EXPECT_FALSE(d->Check1()->isChecked());
        QTest::mouseClick(d->button("cmdOk"), Qt::LeftButton);
    });
    clickButton(23);
    ASSERT_TRUE(ran());
    EXPECT_EQ(ui.sounds, (std::vector<std::string>{win + "tada.wav", win + "tada.wav"}));
    EXPECT_FALSE(settings.SoundVis);
    // The menu's check mark has to follow the setting changed in the dialog.
    EXPECT_FALSE(w->action(Cmd::SetWavC)->isChecked());
    // A file in the Windows folder is stored by its bare name; compare the full path for one in a
    // subfolder in the next test.
    EXPECT_EQ(ini("Sounds", "PrintStop"), "tada.wav");
    // An event without a sound is stored as "not", which differs from a missing key.
    EXPECT_EQ(ini("Sounds", "ProgStart"), "not");
    EXPECT_EQ(std::filesystem::current_path().string() + "/", win);  // event 0's folder
}

TEST_F(PreferenceDialogs, TabbedStyleSoundsPlayBrowseAndCancel)
{
    // Selects the tabbed style; set before the command, as the dialog is built when it opens.
    settings.WavPro = 1;
    const std::string win = state.paths.WindowsDir;
    std::filesystem::create_directories(win + "Sub");
    // The same folder as `win` plus Sub, seen from the home. The file can be empty because it is
    // only chosen, not played.
    home.write("windows/Sub/x.wav", "");
    onDialog<frmSounds>([&](frmSounds* d) {
        EXPECT_EQ(d->windowTitle(), "ｻｳﾝﾄﾞのﾌﾟﾛﾊﾟﾃｨ");
        ASSERT_NE(d->tabs(), nullptr);
        ASSERT_EQ(d->tabs()->count(), 1);
        EXPECT_EQ(d->tabs()->tabText(0), "ｻｳﾝﾄﾞ");
        EXPECT_EQ(d->List2(), nullptr);
        EXPECT_FALSE(d->button("cmdDetails")->isEnabled());
        QComboBox* combo = d->Combo1();
        ASSERT_EQ(combo->count(), 3);  // <なし>, chord.wav, tada.wav
        // Without a sound for the first event there is nothing to preview or play.
        EXPECT_FALSE(d->preview()->isVisible());
        EXPECT_FALSE(d->playButton()->isEnabled());

        clickItem(d->events(), kSoundSearchStop);
        EXPECT_EQ(combo->currentText(), "chord.wav");
        EXPECT_TRUE(d->preview()->isVisible());
        EXPECT_TRUE(d->playButton()->isEnabled());
        EXPECT_FALSE(d->stopButton()->isEnabled());
        test::SaveScreenshot(d, "frmSounds-tabbed.png");
        QTest::mouseClick(d->playButton(), Qt::LeftButton);
        EXPECT_TRUE(d->playButton()->isChecked());
        EXPECT_TRUE(d->stopButton()->isEnabled());
        EXPECT_TRUE(ui.sounds.empty());  // 100 ms later, once the pressed button is drawn
        // Waits past the delay of 100 ms, so the sound has been requested by the next check.
        QTest::qWait(200);
        EXPECT_EQ(ui.sounds, (std::vector<std::string>{win + "chord.wav"}));
        QTest::mouseClick(d->stopButton(), Qt::LeftButton);
        EXPECT_FALSE(d->playButton()->isChecked());
        EXPECT_FALSE(d->stopButton()->isEnabled());

        // Stands in for the file dialog, which would block the script. It also checks that the
        // title names the selected event and that browsing starts in the folder of its file.
        d->setBrowser([&](const QString& title, const std::string& dir) -> std::optional<std::string> {
            EXPECT_EQ(title, "ﾌｧｲﾙの参照 - 検索中止");
            EXPECT_EQ(dir, win);
            return win + "Sub/x.wav";
        });
        QTest::mouseClick(d->button("cmdBrowse"), Qt::LeftButton);
        // The combo now lists the chosen file's folder: <なし> and x.wav.
        ASSERT_EQ(combo->count(), 2);
        EXPECT_EQ(combo->currentText(), "x.wav");
        // Emitting the signal acts as the user's choice without opening the list; it does not move
        // the combo's own index.
        emit combo->activated(0);  // <なし>
        EXPECT_FALSE(d->preview()->isVisible());
        QTest::keyClick(combo, Qt::Key_Escape);
    });
    w->runCommand(Cmd::SetWav);
    ASSERT_TRUE(ran());
    EXPECT_EQ(ini("Sounds", "SearchStop"), "");
    // Cancelling drops both the browsed file and the later choice of <なし>, so the old sound stays
    // in memory as well.
    EXPECT_EQ(settings.SoundWaves[kSoundSearchStop], "chord.wav");

    onDialog<frmSounds>([&](frmSounds* d) {
        clickItem(d->events(), kSoundSearchStop);
        d->setBrowser(
            [&](const QString&, const std::string&) { return std::optional<std::string>(win + "Sub/x.wav"); });
        QTest::mouseClick(d->button("cmdBrowse"), Qt::LeftButton);
        QTest::mouseClick(d->button("cmdOk"), Qt::LeftButton);
    });
    w->runCommand(Cmd::SetWav);
    ASSERT_TRUE(ran());
    // Outside the Windows folder the full path is stored, since a bare name would not find the
    // file again.
    EXPECT_EQ(ini("Sounds", "SearchStop"), win + "Sub/x.wav");
    // The check box for sounds was left alone, so OK keeps them on.
    EXPECT_TRUE(settings.SoundVis);
    EXPECT_TRUE(w->action(Cmd::SetWavC)->isChecked());
}
