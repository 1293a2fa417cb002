// The progress window and the whole search from the main window: texts, the bar with its
// two-coloured percentage, the minimised caption, the remembered place, the close box as the
// stop button, the main window hidden during the run, and the result windows afterwards.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <functional>

#include "core/app/program_state.h"
#include "core/data/doc_table.h"
#include "core/app/file_commands.h"
#include "core/platform/filespec.h"
#include "core/prefs/sound_events.h"
#include "core/search/search_criteria.h"
#include "core/search/search_run.h"
#include "core/text/codec.h"
#include "gui/frm_child.h"
#include "gui/frm_main.h"
#include "gui/frm_net_search.h"
#include "gui/frm_select.h"
#include "gui/overwrite_line_edit.h"
#include "gui/search_commands.h"
#include "gui/twips.h"
#include "gui_host.h"
#include "main_window_fixture.h"
#include "support/open_slot.h"
#include "support/temp_dir.h"

using namespace trovel;
using namespace trovel::gui;

namespace {

std::string NiftyFile(int records, int hitEvery)
{
    std::string s = "NetName=NIFTY-Serve\r\nCommand=FSAMPLE/3\r\n";
    for (int i = records; i >= 1; --i) {
        char buf[96];
        // With numbers of up to five digits this part is 52 characters long, so it fits the
        // buffer. The Japanese text is added afterwards, outside the buffer.
        std::snprintf(buf, sizeof buf, "%5d ABC%05d 96/05/03   12345   12   SMP%05d.LZH ", i, i, i);
        s += buf + (i % hitEvery == 0 ? Sj("通信ソフト hit") : Sj("画像")) + "\r\n";
    }
    return s;
}

// Data windows in slots without a main window: the progress window works on the table alone.
class ProgressWindow : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, so home has to stand before state,
    // and state before the two references taken from it.
    trovel::test::ProgramHome home;
    trovel::ProgramState& state = home.state();
    trovel::DocTable& docs = state.docs;
    trovel::Settings& settings = state.settings;
    trovel::test::GuiHost ui;

    void SetUp() override { EnsureDefaultWaves(state.paths); }
    // Fills a slot record by record, without a file. Numbers run upwards here, so record i has
    // number i, and records / hitEvery of them contain "hit": 4000 and 7 give 571.
    void openData(int slot, int records, int hitEvery)
    {
        DocSlot& d = trovel::test::OpenSlot(docs, slot, "data", kNifty);
        d.command = "LIB";
        for (int i = 1; i <= records; ++i) {
            char buf[96];
            std::snprintf(buf, sizeof buf, "%5d ABC%05d 96/05/03   12345   12   SMP%05d.LZH %s", i, i, i,
                          i % hitEvery == 0 ? "hit" : "miss");
            docs.appendRecord(slot, buf);
        }
    }
    SearchRequest request;
    void Criteria(int code, std::vector<std::string> texts)
    {
        // Starting from an empty request keeps strings of an earlier call out. The caller must not
        // pass more texts than request.texts has room for.
        request = {code, {}};
        for (std::size_t i = 0; i < texts.size(); ++i) request.texts[i] = Sj(texts[i]);
    }
};

}  // namespace

TEST_F(ProgressWindow, ShowsTheSearchAndStandsWhereItStoodLastTime)
{
    openData(1, 100, 10);
    Criteria(11, {"abc", "def"});
    // 0 switches the remembered place on and 1 switches it off, the reverse of what the name
    // suggests.
    settings.PosMemory = 0;
    settings.SelectLeft = 1500;
    settings.SelectTop = -30;  // a negative place becomes 0
    frmSelect w(state, request);
    EXPECT_EQ(w.windowTitle(), QString::fromUtf8("検索中"));
    EXPECT_EQ(w.Label1(2)->text(), QString::fromUtf8("検索方法:  データ名検索"));
    EXPECT_EQ(w.Label1(3)->text(), QString::fromUtf8("検索条件:  abc or def"));
    EXPECT_EQ(w.Label1(4)->text(), QString::fromUtf8("該当データ数:  0"));
    EXPECT_EQ(w.Picture1()->text(), "0%");
    EXPECT_EQ(w.Command1()->text(), QString::fromUtf8("中止(&S)"));
    EXPECT_TRUE(w.Command1()->isDefault());
    // Places are kept in twips and converted when the window is built; the stored top of -30 has
    // become 0.
    EXPECT_EQ(w.pos(), QPoint(ToPixels(1500), 0));
    EXPECT_EQ(w.minimumSize(), w.maximumSize());
    EXPECT_TRUE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
    // The casts give the list one common type, which the range loop needs to deduce it.
    for (QWidget* c : {static_cast<QWidget*>(w.Label1(2)), static_cast<QWidget*>(w.Label1(4)),
                       static_cast<QWidget*>(w.Picture1()), static_cast<QWidget*>(w.Command1())})
        EXPECT_TRUE(w.rect().contains(c->geometry())) << c->objectName().toStdString();

    // Without remembered places it stands over the main window.
    settings.PosMemory = 1;
    // 1 stands for minimised, as the caption test below shows. With the memory off this stored
    // state must have no effect.
    settings.SelectWindowState = 1;
    frmSelect centred(state, request);
    EXPECT_FALSE(centred.isMinimized());
}

TEST_F(ProgressWindow, RunsToTheEndByItsTimerAndRemembersItsPlace)
{
    for (int s = 1; s <= 3; ++s) openData(s, 4000, 7);
    // The records contain "hit" in small letters, so this run also shows that case does not
    // matter.
    Criteria(11, {"HIT"});
    settings.PosMemory = 0;
    settings.SelectLeft = 3000;
    settings.SelectTop = 1500;
    settings.SelectWindowState = 0;
    frmSelect w(state, request);
    QTimer::singleShot(10000, &w, [&] { w.done(99); });  // a run that does not end
    EXPECT_EQ(w.exec(), QDialog::Accepted);
    EXPECT_TRUE(w.run().completed());
    // Integer division drops the incomplete last group: 4000 / 7 is 571 in each slot, 1713 for the
    // three.
    EXPECT_EQ(w.run().HitCount, 3 * (4000 / 7));
    EXPECT_EQ(w.Label1(4)->text(), QString::fromUtf8("該当データ数:  %1").arg(3 * (4000 / 7)));
    EXPECT_EQ(w.Picture1()->text(), "100%");
    EXPECT_EQ(w.Picture1()->barWidth(), w.Picture1()->width() - 2);
    EXPECT_EQ(settings.SelectLeft, ToTwips(w.pos().x()));
    EXPECT_EQ(settings.SelectTop, ToTwips(w.pos().y()));
    EXPECT_EQ(settings.SelectWindowState, 0);
    // The hits of all three slots are gathered in one result document, number -25.
    EXPECT_EQ(w.run().results(), std::vector<int>{-25});
    ASSERT_EQ(ui.sounds.size(), 1u);
    EXPECT_NE(ui.sounds[0].find("tada.wav"), std::string::npos);
}

TEST_F(ProgressWindow, TheCloseBoxAsksToStop)
{
    openData(1, 1000, 2);
    Criteria(11, {"hit"});
    frmSelect w(state, request);
    w.show();
    // With the timer stopped, the run moves only when the test calls tick or Timer_Timer, so the
    // counts below are exact.
    w.timer()->stop();  // ticks by hand
    // An hour is more time than the tick can use, so the 10 records are the limit that ends it.
    // With a hit every 2 records that makes 5 hits, the line count expected further down.
    w.run().tick({std::chrono::hours(1), 10});
    // The window refuses to close and only leaves a stop request in the run.
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.run().StopFlag, 1);
    EXPECT_TRUE(ui.messages.empty());  // the question comes with the next tick
    // The answers are used in order: yes to stopping, then yes to keeping the results found so
    // far.
    ui.answers = {Answer::Yes, Answer::Yes};
    w.Timer_Timer();
    EXPECT_EQ(ui.messages, (std::vector<std::string>{kStopQuestion, kKeepResultsQuestion}));
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(docs[-25].lineCount(), 5);
    // Escape is the stop button as well.
    frmSelect again(state, request);
    again.show();
    again.timer()->stop();
    QTest::keyClick(&again, Qt::Key_Escape);
    EXPECT_TRUE(again.isVisible());
    EXPECT_EQ(again.run().StopFlag, 1);
}

TEST_F(ProgressWindow, TheMinimisedCaptionShowsThePercentage)
{
    openData(1, 1000, 1000);
    Criteria(11, {"hit"});
    frmSelect w(state, request);
    w.show();
    w.timer()->stop();
    w.setWindowState(Qt::WindowMinimized);
    // 10 of the 1000 records are done, which is the 1% in the caption.
    w.run().tick({std::chrono::hours(1), 10});
    w.showProgress();
    EXPECT_EQ(w.windowTitle(), QString::fromUtf8("検索中 - [1%]"));
    w.setWindowState(Qt::WindowNoState);
    w.run().tick({std::chrono::hours(1), 5});  // 1.5%: rounds to 2%
    w.showProgress();
    EXPECT_EQ(w.windowTitle(), QString::fromUtf8("検索中"));
    EXPECT_EQ(w.Picture1()->text(), "2%");
    // Closing while minimised keeps the old place and remembers the state.
    settings.PosMemory = 0;
    // 15 serves as a marker: had closing stored the place of the minimised window, the value would
    // not survive.
    settings.SelectLeft = settings.SelectTop = 15;
    w.setWindowState(Qt::WindowMinimized);
    w.run().requestStop();
    ui.answers = {Answer::Yes, Answer::No};
    w.Timer_Timer();
    EXPECT_EQ(settings.SelectWindowState, 1);
    EXPECT_EQ(settings.SelectLeft, 15);
}

TEST_F(ProgressWindow, TheBarCoversItsTextInWhite)
{
    openData(1, 10, 1);
    Criteria(11, {"hit"});
    frmSelect w(state, request);
    w.show();
    w.timer()->stop();
    PercentBar* bar = w.Picture1();
    bar->setPercent(50, "50%");
    ASSERT_EQ(bar->barWidth(), bar->width() / 2);
    const QImage img = bar->grab().toImage();
    // The bar begins one pixel in, after the border. The loop leaves out columns split - 1 and
    // split, so a blended edge counts for neither side.
    const int split = 1 + bar->barWidth();
    // Within the text's rows: white text pixels on the blue bar, blue text pixels on white.
    int whiteOnBar = 0, blueOnWhite = 0, other = 0;
    for (int y = 2; y < img.height() - 2; ++y)
        for (int x = 2; x < img.width() - 2; ++x) {
            const QColor c = img.pixelColor(x, y);
            const bool white = c.red() > 200 && c.green() > 200 && c.blue() > 200;
            const bool blue = c.red() < 60 && c.green() < 60 && c.blue() > 200;
            if (x < split - 1) {
                whiteOnBar += white;
                // Smoothed text edges are mixes of white and blue, and both have a blue part above
                // 200, so a mix never falls below 150. What does is dark text.
                other += !white && !blue && c.blue() < 150;
            } else if (x > split) {
                blueOnWhite += blue;
            }
        }
    EXPECT_GT(whiteOnBar, 5);
    EXPECT_GT(blueOnWhite, 5);
    EXPECT_EQ(other, 0);  // no dark text over the bar
}

namespace {

class SearchFromTheMainWindow : public trovel::test::MainWindowTest { };

}  // namespace

TEST_F(SearchFromTheMainWindow, HidesTheMainWindowAndOpensTheResultWindows)
{
    OpenFileSpec(state, FormatFileSpec(home.write("LIB3.DAT", NiftyFile(300, 3))));
    // Taken before the search, because afterwards the current slot is the result window, -25.
    const int source = docs.currentSlot();
    docs.setMark(source, 1, kSavedMark);  // record 1 (number 300) is a hit
    bool hiddenDuringRun = false, sawProgress = false;
    // The dialog: a string and OK; then watch the progress window.
    QTimer::singleShot(0, [&] {
        // StartSearch stays inside the dialog's event loop, so this runs while the dialog is open.
        // A failed ASSERT here leaves only the lambda, not the test.
        auto* dlg = qobject_cast<frmNetSearch*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        dlg->Text1(0)->setText("HIT");
        QTest::mouseClick(dlg->Command1(), Qt::LeftButton);
    });
    // The moment the progress window shows, the main window is already hidden.
    struct ShowWatch : QObject {
        std::function<void()> onShow;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() == QEvent::Show && qobject_cast<frmSelect*>(o)) onShow();
            // Returning false passes the event on, so the watcher does not disturb what it
            // observes.
            return false;
        }
    } watch;
    watch.onShow = [&] {
        sawProgress = true;
        hiddenDuringRun = !w->isVisible();
    };
    // A filter on the application sees the events of objects that do not exist yet, such as the
    // progress window, which is created inside StartSearch.
    qApp->installEventFilter(&watch);
    StartSearch(state, w.get(), 1);
    qApp->removeEventFilter(&watch);
    EXPECT_TRUE(sawProgress);
    EXPECT_TRUE(hiddenDuringRun);
    EXPECT_TRUE(w->isVisible());

    frmChild* result = w->child(-25);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->windowTitle(), QString::fromUtf8("*NIFTY-Serve [検索結果]"));
    EXPECT_EQ(docs.currentSlot(), -25);
    EXPECT_EQ(docs[-25].lineCount(), 100);
    EXPECT_EQ(docs.resultWindowCount(), 1);
    // Row 0 is record 1 of the source, with its saved mark: drawn in blue.
    ASSERT_EQ(docs[-25].linkLine[0], 1);
    // The new size and the repaint have to be processed before the picture is taken and the rows
    // are measured.
    w->subWindow(-25)->showMaximized();
    QApplication::processEvents();
    const QImage img = result->grab().toImage();
    // The row height is the distance between two row tops, so the test needs no font size of its
    // own.
    const int rowTop = result->rowTop(0), rowHeight = result->rowTop(1) - rowTop;
    int blue = 0;
    for (int y = rowTop; y < rowTop + rowHeight; ++y)
        for (int x = 0; x < img.width() / 2; ++x) {
            const QColor c = img.pixelColor(x, y);
            blue += c.blue() > 180 && c.red() < 80 && c.green() < 80;
        }
    EXPECT_GT(blue, 10);

    // Cancelling the dialog runs nothing.
    QTimer::singleShot(0, [] { QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape); });
    StartSearch(state, w.get(), 4);
    // The first result still occupies -25, so the check looks at the neighbouring slot for a
    // second one.
    EXPECT_EQ(w->child(-24), nullptr);
}
