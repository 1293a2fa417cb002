/*
 * Starts the real main window in a temporary home folder and checks its menus, toolbar, status bar
 * and start-up from outside, through widgets, the shared program state and the stored QX.INI. Each
 * test calls start() with the INI text it needs, which builds the window and waits for the end of
 * start-up. Mouse and key events are then sent straight to the widgets, and their effect is read
 * back from the status bar, the settings or the file. A test that needs a second window must reset
 * the first before it calls start() again.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "core/app/program_state.h"
#include "core/app/toolbar_table.h"
#include "core/data/doc_table.h"
#include "core/platform/profile.h"
#include "gui/frm_main.h"
#include "gui/status_bar.h"
#include "gui/tool_bar.h"
#include "gui/twips.h"
#include "gui_host.h"
#include "support/temp_dir.h"

using namespace trovel;
using namespace trovel::gui;

namespace {

// SetUp creates no window here, because the tests differ in the QX.INI that must exist before
// start-up. Every test has to call start() before it touches w.
class MainWindow : public ::testing::Test {
protected:
    // The order of the members matters: the paths in state are resolved from home, and docs and
    // settings are references into state.
    trovel::test::TempDir home;
    trovel::ProgramState state{trovel::Paths::Resolve(home.path().string())};
    trovel::DocTable& docs = state.docs;
    trovel::Settings& settings = state.settings;
    trovel::test::GuiHost ui;
    std::unique_ptr<frmMain> w;

    void SetUp() override { setenv("TROVEL_HOME", home.path().c_str(), 1); }
    void TearDown() override
    {
        // The window goes first, while the environment still names the home it was started with.
        w.reset();
        unsetenv("TROVEL_HOME");
    }
    // Starts the main window with a QX.INI and waits until start-up has finished.
    void start(const std::string& ini = "[Settei]\r\nTitleLogo=1\r\n")
    {
        // The state was constructed before this file existed, so the file must be in place before
        // the window is built and loaded for its settings to count.
        home.write("QX.INI", ini);
        w = std::make_unique<frmMain>(state);
        ui.setMainWindow(w.get());
        // A failed ASSERT here leaves only start(); the body of the calling test still runs on.
        ASSERT_TRUE(w->Form_Load({}));
        w->show();
        // At most 200 waits of 10 ms, about two seconds. qWait runs the event loop, without which
        // the timers of the start-up could not fire.
        for (int i = 0; i < 200 && !w->startupFinished(); ++i) QTest::qWait(10);
        ASSERT_TRUE(w->startupFinished());
    }
    // Lists a menu's actions in order with "-" for a separator. Hidden actions are included, so
    // the size can exceed what a user sees.
    std::vector<QString> menuTexts(int menu)
    {
        std::vector<QString> out;
        for (QAction* a : w->topMenu(menu)->actions()) out.push_back(a->isSeparator() ? "-" : a->text());
        return out;
    }
};

// A mouse move without buttons, delivered straight to the widget (the offscreen platform
// drops moves to where the pointer already is).
void Hover(QWidget* w, QPoint pos, Qt::MouseButtons buttons = Qt::NoButton)
{
    // The position is in the widget's own coordinates. The held buttons go in the second button
    // argument, since no single button causes a move.
    QMouseEvent e(QEvent::MouseMove, pos, w->mapToGlobal(pos), Qt::NoButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

}  // namespace

// Goes through the menus with no data window open: items that need a document must be disabled,
// while those such as open, exit and help stay enabled.
TEST_F(MainWindow, MenusHaveTheirCaptionsShortcutsAndStatesWithNoWindowOpen)
{
    start();
    std::vector<QString> tops;
    for (QAction* a : w->menuBar()->actions()) tops.push_back(a->text());
    EXPECT_EQ(tops, (std::vector<QString>{"ﾌｧｲﾙ(&F)", "編集(&E)", "設定(&S)", "ｵﾌﾟｼｮﾝ(&O)", "ｳｨﾝﾄﾞｳ(&W)", "ﾍﾙﾌﾟ(&H)"}));
    EXPECT_EQ(w->windowTitle(), "Trovel for Windows");

    // An empty shortcut means that the action has none, as an empty key sequence converts to an
    // empty string.
    struct Item {
        Cmd cmd;
        const char* caption;
        const char* shortcut;
        bool enabled;
    } items[] = {
        {Cmd::FileOpen, "開く(&O)...", "Ctrl+O", true},
        {Cmd::FileClose, "閉じる(&C)", "", false},
        {Cmd::FileSave, "上書き保存(&S)", "Ctrl+S", false},
        {Cmd::Print, "印刷(&P)...", "Ctrl+P", false},
        {Cmd::PrintSet, "プリンタの設定(&R)...", "", true},
        {Cmd::Exit, "終了(&X)", "", true},
        {Cmd::EditCopy, "コピー(&C)", "Ctrl+C", false},
        {Cmd::SearchID, "ＩＤ検索(&I)...", "Ctrl+F1", false},
        {Cmd::SearchFile, "ファイル名検索(&F)...", "Ctrl+F6", false},
        {Cmd::SetNet, "使用ネット追加(&N)", "", true},
        {Cmd::SetLib, "ライブラリ情報変更(&L)", "", false},
        {Cmd::OptLog, "データ追加＆更新(&A)", "Ctrl+A", true},
        {Cmd::OptMacro, "ダウンロードリスト作成(&D)", "Ctrl+D", false},
        {Cmd::OptMark, "マーク変更(&C)", "", false},
        {Cmd::OptYui, "データ変更(ゆいNETの999)(&Y)", "", true},
        {Cmd::WinCas, "重ねて表示(&C)", "Shift+F5", false},
        {Cmd::WinHor, "上下に並べて表示(&T)", "Shift+F6", false},
        {Cmd::WinIcon, "すべてアイコン化(&I)", "", false},
        {Cmd::HelpTop, "目次(&C)", "F1", true},
        {Cmd::HelpKey, "キーワードで検索(&S)...", "Shift+F1", true},
        {Cmd::HelpAbout, "バージョン情報(&A)...", "F2", true},
    };
    for (const Item& i : items) {
        QAction* a = w->action(i.cmd);
        ASSERT_NE(a, nullptr) << i.caption;
        EXPECT_EQ(a->text(), QString::fromUtf8(i.caption));
        EXPECT_EQ(a->shortcut().toString(), QString::fromUtf8(i.shortcut)) << i.caption;
        EXPECT_EQ(a->isEnabled(), i.enabled) << i.caption;
    }
    // The INI of this start says nothing about the three displays, so being checked is their
    // default.
    for (Cmd c : {Cmd::SetToolC, Cmd::SetStatasC, Cmd::SetWavC}) {
        EXPECT_TRUE(w->action(c)->isCheckable());
        EXPECT_TRUE(w->action(c)->isChecked());
    }
    // The recent-file items and their separator are hidden while the list is empty.
    int visibleSeparators = 0;
    // An action's isVisible() is its own flag, so the separators can be counted without opening
    // the menu.
    for (QAction* a : w->topMenu(0)->actions())
        if (a->isSeparator() && a->isVisible()) ++visibleSeparators;
    EXPECT_EQ(visibleSeparators, 2);
    // Eight counts the separators of the edit menu too.
    EXPECT_EQ(menuTexts(1).size(), 8u);
    // Opening a menu shows its help text.
    emit w->topMenu(0)->aboutToShow();
    // The signal is emitted by hand, so no popup opens. The text is the one toolbar button 0 shows
    // for opening a file.
    EXPECT_EQ(w->statusPanel()->helpText(), "データファイルを開きます。");
    emit w->topMenu(2)->aboutToShow();
    EXPECT_EQ(w->statusPanel()->helpText(), "ツールバーの表示有無");
}

// Triggering a toggle must hide the panel and change the setting at once; the file is read after
// the window has closed. SoundVis was neither touched nor in the INI, yet it is stored as "1", so
// the untouched state is written as well.
TEST_F(MainWindow, TheDisplayTogglesHideAndStoreTheirState)
{
    start();
    w->action(Cmd::SetToolC)->trigger();
    EXPECT_FALSE(w->toolPanel()->isVisible());
    EXPECT_FALSE(settings.ToolVis);
    w->action(Cmd::SetStatasC)->trigger();
    EXPECT_FALSE(w->statusPanel()->isVisible());
    w->close();
    EXPECT_EQ(ReadProfileString(home.file("QX.INI"), "Settei", "ToolVis"), "0");
    EXPECT_EQ(ReadProfileString(home.file("QX.INI"), "Settei", "StatasVis"), "0");
    EXPECT_EQ(ReadProfileString(home.file("QX.INI"), "Settei", "SoundVis"), "1");
}

TEST_F(MainWindow, TheStatusBarKeepsItsHelpLineOnANarrowWindow)
{
    start();
    w->resize(ToPixels(9600), w->height());
    // Gives the resize and the new layout time to arrive before the geometry is read.
    QTest::qWait(20);
    StatusBar* s = w->statusPanel();
    EXPECT_GT(s->helpLine()->width(), 100);
    // The indicator has to end inside the bar and the last counter to end before the indicator, so
    // neither is cut off or covered.
    EXPECT_LT(s->indicator()->geometry().right(), s->width());
    EXPECT_LT(s->counter(2)->geometry().right(), s->indicator()->x());
    w->resize(120, w->height());
    QTest::qWait(20);
    // Even when 120 pixels are asked for, the help line must not collapse to nothing.
    EXPECT_GE(s->helpLine()->width(), 1);
    // Both numbers of a counter are padded with blanks to five columns, which keeps the text from
    // jumping as they grow.
    EXPECT_EQ(s->counterText(0), "    0/    0");
    EXPECT_EQ(s->indicatorText(), "挿入");
    // A click on the indicator changes the session's insert mode, the same flag the edit boxes
    // consult.
    QTest::mouseClick(s->indicator(), Qt::LeftButton);
    EXPECT_EQ(s->indicatorText(), "上書");
    EXPECT_FALSE(state.session.InsertMode);
}

TEST_F(MainWindow, TheProgressBoxShowsTheWholePercentage)
{
    start();
    StatusBar* s = w->statusPanel();
    {
        // The box lives as long as this object: construction shows it at 0%, and the end of the
        // inner block hides it and sets the text back.
        Progress p;
        EXPECT_TRUE(s->progressBox()->isVisible());
        EXPECT_EQ(s->progressBox()->text(), "0%");
        p.count(37, 100);
        EXPECT_EQ(s->progressBox()->text(), "37%");
        p.count(374, 1000);  // 37.4: the same text
        EXPECT_EQ(s->progressBox()->text(), "37%");
        // The text over the blue part is white, the rest blue.
        const QImage img = s->progressBox()->grab().toImage();
        // At 37% the second pixel column lies in the filled part and the third from the right
        // beyond it.
        EXPECT_EQ(img.pixelColor(1, img.height() / 2), QColor(0, 0, 255));
        EXPECT_EQ(img.pixelColor(img.width() - 3, img.height() / 2), QColor(Qt::white));
    }
    EXPECT_FALSE(s->progressBox()->isVisible());
    EXPECT_EQ(s->progressBox()->text(), "0%");
}

TEST_F(MainWindow, ToolbarLayouts)
{
    // "99" alone places no button, an empty value gives the standard 23, and a list without a
    // closing 99 still places all ten of its buttons.
    struct Case {
        const char* layout;
        std::size_t buttons;
    } cases[] = {{"99", 0}, {"", 23}, {"0,1,2,3,4,5,6,7,8,9", 10}};
    for (const Case& c : cases) {
        start(std::string("[Settei]\r\nTitleLogo=1\r\nToolBar=") + c.layout + "\r\n");
        int placed = 0;
        // A button that is not in the layout has an empty rectangle.
        for (int n = 0; n < kButtonCount; ++n)
            if (!w->toolPanel()->frameRect(n).isEmpty()) ++placed;
        EXPECT_EQ(static_cast<std::size_t>(placed), c.buttons) << c.layout;
        // Without this the next start() would build its window while the old one still exists on
        // the same state.
        w.reset();
    }
}

TEST_F(MainWindow, AButtonRunsOnlyWhenReleasedOnIt)
{
    start("[Settei]\r\nTitleLogo=1\r\nToolBar=38,22,99\r\n");
    ToolBar* t = w->toolPanel();
    QSignalSpy runs(t, &ToolBar::commandRequested);
    const QRect help = t->frameRect(38);
    QTest::mousePress(t, Qt::LeftButton, {}, help.center());
    // Three button widths to the right with the left button held is well off the button, so the
    // release there must not run it.
    Hover(t, help.center() + QPoint(help.width() * 3, 0), Qt::LeftButton);
    QTest::mouseRelease(t, Qt::LeftButton, {}, help.center() + QPoint(help.width() * 3, 0));
    EXPECT_EQ(runs.count(), 0);
    // A disabled button (copy, no window open) does not react but shows its help.
    w.reset();
    start("[Settei]\r\nTitleLogo=1\r\nToolBar=15,22,99\r\n");
    t = w->toolPanel();
    // A new spy is needed because the first one watched the toolbar of the window that is gone.
    QSignalSpy runs2(t, &ToolBar::commandRequested);
    const QRect copy = t->frameRect(15);
    Hover(t, copy.center());
    EXPECT_EQ(w->statusPanel()->helpText(), "反転表示されている文字をｸﾘｯﾌﾟﾎﾞｰﾄﾞに送ります。");
    QTest::mouseClick(t, Qt::LeftButton, {}, copy.center());
    EXPECT_EQ(runs2.count(), 0);
    // The button opens the toolbar dialog, which is closed again as soon as it shows.
    QTimer::singleShot(0, [] {
        // Queued before the click: the modal dialog runs its own event loop inside mouseClick, and
        // only this timer closes it so that the click returns.
        if (QWidget* dialog = QApplication::activeModalWidget()) dialog->close();
    });
    QTest::mouseClick(t, Qt::LeftButton, {}, t->frameRect(22).center());
    ASSERT_EQ(runs2.count(), 1);
    // The first argument of the signal is the toolbar number of the button, here 22.
    EXPECT_EQ(runs2.at(0).at(0).toInt(), 22);
}

TEST_F(MainWindow, TheTipStandsBesideTheButton)
{
    start("[Settei]\r\nTitleLogo=1\r\nToolBar=0,1,2,3,4,5,6,7,8,14,99\r\n");
    ToolBar* t = w->toolPanel();
    // Leaves only 20 pixels to the right of button 14, too little for a tip on that side.
    w->resize(t->frameRect(14).right() + 20, w->height());
    QTest::qWait(20);
    Hover(t, t->frameRect(0).center());
    ASSERT_TRUE(t->tip()->isVisible());
    EXPECT_EQ(t->tip()->text(), "開く");
    EXPECT_GT(t->tip()->x(), t->frameRect(0).right());
    // Near the right edge the tip goes to the left of the button.
    Hover(t, t->frameRect(14).center());
    EXPECT_EQ(t->tip()->text(), "終了");
    EXPECT_LT(t->tip()->geometry().right(), t->frameRect(14).left());
    EXPECT_EQ(w->statusPanel()->helpText(), "作業を中断し、このプログラムを終了します。");
    w.reset();
    // settings.BotanVis 1: no tip, the help text all the same.
    start("[Settei]\r\nTitleLogo=1\r\nBotanVis=1\r\n");
    Hover(w->toolPanel(), w->toolPanel()->frameRect(0).center());
    EXPECT_FALSE(w->toolPanel()->tip()->isVisible());
    EXPECT_EQ(w->statusPanel()->helpText(), "データファイルを開きます。");
    // The recent-file buttons are greyed with their empty captions.
    EXPECT_EQ(state.toolButtons[9].caption, "&1 (ﾅｼ)");
}

TEST_F(MainWindow, TheLogoStaysUntilTheReopeningAndOneSecondAreOver)
{
    // One file to reopen; the logo must outlast both the reopening and one second.
    home.write("LIB.DAT", "NetName=NIFTY-Serve\r\n  1 x\r\n");
    QElapsedTimer clock;
    clock.start();
    // TitleLogo is left out, so the logo shows. start() returns after start-up has finished, so
    // the clock covers the whole time of the logo, and its two-second limit leaves room for the
    // one second.
    start("[Settei]\r\nEndFileOpen=1\r\n[EndFiles]\r\nFile1=" + home.file("LIB.DAT") + "\r\nWindowState1=1\r\n");
    EXPECT_GE(clock.elapsed(), 1000);
    EXPECT_EQ(docs.dataWindowCount(), 1);
    // WindowState1 from the INI comes back as the state of the window in slot 1.
    EXPECT_EQ(w->childState(1), 1);
    EXPECT_TRUE(w->action(Cmd::FileClose)->isEnabled());
}

TEST_F(MainWindow, HoveringThePartsOfTheStatusBarShowsTheirHelp)
{
    start();
    StatusBar* s = w->statusPanel();
    struct Case {
        QWidget* part;
        const char* help;
    } cases[] = {
        {s->helpLine(), "ここに説明が表示されます。"},
        {s->counter(0), "「ｷｬﾚｯﾄの位置/このﾌｫｰﾑの全ﾃﾞｰﾀ数」を表示"},
        {s->counter(1), "既在ﾏｰｸ数「このﾌｫｰﾑ/全ﾌｫｰﾑ」を表示"},
        {s->counter(2), "新規ﾏｰｸ数「このﾌｫｰﾑ/全ﾌｫｰﾑ」を表示"},
        {s->indicator(), "ここをｸｲｯｸするか「INS」を押すと 上書 に変わります。"},
    };
    for (const Case& c : cases) {
        // Clearing first proves that the text comes from the part hovered next and is not left
        // over from the previous case.
        Hover(s, QPoint(s->width() / 2, 1));  // the bar's empty part clears the line
        EXPECT_EQ(s->helpText(), "");
        Hover(c.part, QPoint(2, c.part->height() / 2));
        EXPECT_EQ(s->helpText(), QString::fromUtf8(c.help));
    }
    // The help names the mode a click would lead to: 上書 while inserting, and 挿入 once this click
    // has switched to overwriting.
    QTest::mouseClick(s->indicator(), Qt::LeftButton);
    Hover(s->indicator(), QPoint(2, 2));
    EXPECT_EQ(s->helpText(), QString::fromUtf8("ここをｸｲｯｸするか「INS」を押すと 挿入 に変わります。"));
}

TEST_F(MainWindow, ANarrowMenuBarKeepsTheHiddenMenusInItsExtension)
{
    start();
    w->resize(260, w->height());
    QApplication::processEvents();
    QMenuBar* bar = w->menuBar();
    // This is the object name Qt itself gives the extension button, so the lookup depends on Qt's
    // internals.
    auto* extension = bar->findChild<QWidget*>(QStringLiteral("qt_menubar_ext_button"));
    ASSERT_NE(extension, nullptr);
    EXPECT_TRUE(extension->isVisible());
    // The help menu is not drawn on the bar but reached through the extension.
    const QRect help = bar->actionGeometry(w->topMenu(5)->menuAction());
    // Only the strip left of the extension counts as drawn. contains() also refuses a null
    // rectangle, which covers an action with no place at all.
    EXPECT_FALSE(QRect(0, 0, extension->x(), bar->height()).contains(help));
}
