/*
 * Drives data windows inside a complete main window with key events and menu commands, then checks
 * the document table, titles, status bar counters, window geometry and pixels on the screen. The
 * fixture opens a generated file and hands back its child widget, whose slot number leads to the
 * matching document, subwindow and child. Tests write some document fields directly to set up a
 * position, and those need a redraw before the screen is compared. One test needs no window and
 * measures drawn text in an image instead.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMdiSubWindow>
#include <QPainter>
#include <QScreen>
#include <QTest>

#include "core/app/program_state.h"
#include "core/data/doc_table.h"
#include "core/app/file_commands.h"
#include "core/platform/filespec.h"
#include "core/text/codec.h"
#include "gui/cell_text.h"
#include "gui/fonts.h"
#include "gui/frm_child.h"
#include "gui/frm_main.h"
#include "gui/status_bar.h"
#include "gui/twips.h"
#include "gui_host.h"
#include "main_window_fixture.h"
#include "support/temp_dir.h"

using namespace trovel;
using namespace trovel::gui;

namespace {

// Records run from the highest number down, so with 3 records row 0 holds number 3 and row 2 holds
// number 1. A number divisible by 5 puts an asterisk in front, which makes that line one byte
// longer; a three-record file has none.
std::string NiftyFile(int records)
{
    std::string s = "NetName=NIFTY-Serve\r\nCommand=FSAMPLE/3\r\nMsg1=" + Sj("＜テスト＞") + "\r\n";
    for (int i = records; i >= 1; --i) {
        char buf[96];
        // The archive name keeps just the last two digits: record 300 gives ABC00300 with
        // SAMPLE00.LZH. Fixed field widths keep the columns in place for numbers up to 9999.
        std::snprintf(buf, sizeof buf, "%s %4d ABC%05d 96/05/03   12345   12   SAMPLE%02d.LZH ", i % 5 == 0 ? "*" : "",
                      i, i, i % 100);
        s += buf + Sj("通信ソフト") + "\r\n";
    }
    return s;
}

class ChildWindow : public trovel::test::MainWindowTest {
protected:
    frmChild* open(const std::string& name, const std::string& bytes)
    {
        // The qualified name matters: a plain open here would call this method again without end.
        return w->child(MainWindowTest::open(name, bytes));
    }
    void key(QWidget* c, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        // The event goes straight to the given widget, so it arrives whichever widget has the
        // focus. Processing events afterwards lets repaints and queued work finish before the
        // caller checks anything.
        QKeyEvent e(QEvent::KeyPress, k, m);
        QApplication::sendEvent(c, &e);
        QApplication::processEvents();
    }
};

}  // namespace

TEST_F(ChildWindow, KeysMoveTheSelectionAndToggleMarks)
{
    frmChild* c = open("LIB3.DAT", NiftyFile(3));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->windowTitle(), "NIFTY-Serve [LIB3.DAT]");
    EXPECT_EQ(w->statusPanel()->counterText(0), "    1/    3");
    key(c, Qt::Key_Down);
    key(c, Qt::Key_Down);
    key(c, Qt::Key_Down);  // row 2 is the last record: nothing more
    EXPECT_EQ(docs[c->slot()].selRow, 2);
    EXPECT_EQ(w->statusPanel()->counterText(0), "    3/    3");
    // Up with Shift leaves the selection alone, so the mark set next lands on row 2.
    key(c, Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(docs[c->slot()].selRow, 2);
    key(c, Qt::Key_M, Qt::ShiftModifier);
    EXPECT_EQ(docs[c->slot()].marks()[2], kNewMark);
    EXPECT_EQ(c->windowTitle(), "*NIFTY-Serve [LIB3.DAT]");
    EXPECT_EQ(w->statusPanel()->counterText(2), "    1/    1");
    key(c, Qt::Key_Tab);  // Tab toggles instead of moving the focus
    EXPECT_EQ(docs[c->slot()].marks()[2], kUnmarked);
    key(c, Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(docs[c->slot()].marks()[2], kUnmarked);
    key(c, Qt::Key_End);
    // topLine counts from 1 and selRow from 0 within the visible lines. Their sum is the position
    // in the counter: 1 + 2 gave 3 of 3 before, and 3 + 0 is the same last line now, which is why
    // the copied text is record 1.
    EXPECT_EQ(docs[c->slot()].topLine, 3);
    EXPECT_EQ(docs[c->slot()].selRow, 0);
    w->runCommand(Cmd::EditCopy);
    EXPECT_EQ(QApplication::clipboard()->text(),
              QString::fromUtf8("    1 ABC00001 96/05/03   12345   12   SAMPLE01.LZH 通信ソフト"));
}

TEST_F(ChildWindow, ScrollingDrawsTheSameAsAFullRedraw)
{
    frmChild* c = open("BIG.DAT", NiftyFile(300));
    w->subWindow(c->slot())->showMaximized();
    QApplication::processEvents();
    // What is on the screen, not a fresh rendering of the widget.
    auto onScreen = [&] {
        QApplication::processEvents();
        const QPoint at = c->mapTo(w.get(), QPoint(0, 0));
        // The grab takes coordinates relative to the main window, hence the mapping of the child's
        // corner into it.
        return QApplication::primaryScreen()->grabWindow(w->winId(), at.x(), at.y(), c->width(), c->height()).toImage();
    };
    auto fullRedraw = [&] {
        c->redraw();
        c->repaint();
        return onScreen();
    };
    // With the selection on the last visible row, each Down has to scroll the text. The field is
    // written directly, so the full redraw that follows brings the screen into line with it.
    docs[c->slot()].selRow = c->view().visibleRows() - 1;
    fullRedraw();
    for (int i = 0; i < 5; ++i) key(c, Qt::Key_Down);  // scrolls: the selection stays on the last row
    // The image must be taken before fullRedraw runs, because that repaints the very pixels under
    // test.
    const QImage down = onScreen();
    EXPECT_TRUE(down == fullRedraw());
    docs[c->slot()].selRow = 0;
    fullRedraw();
    for (int i = 0; i < 3; ++i) key(c, Qt::Key_Up);  // scrolls the other way
    const QImage up = onScreen();
    EXPECT_TRUE(up == fullRedraw());
    EXPECT_EQ(docs[c->slot()].topLine, 3);
}

TEST_F(ChildWindow, ClosingAChangedWindowAsksAndCancelKeepsIt)
{
    frmChild* c = open("A.DAT", NiftyFile(3));
    // Kept as a number because the last checks need it after the window behind c has closed.
    const int slot = c->slot();
    // Space changes the document, and that change is what makes closing ask.
    key(c, Qt::Key_Space);
    ui.answers = {Answer::Cancel};
    w->subWindow(slot)->close();
    QApplication::processEvents();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0], "「NIFTY-Serve [A.DAT]」\nデータが変更されています。保存しますか？");
    EXPECT_NE(w->child(slot), nullptr);
    ui.answers = {Answer::No};
    w->subWindow(slot)->close();
    QApplication::processEvents();
    EXPECT_EQ(w->child(slot), nullptr);
    EXPECT_EQ(docs.dataWindowCount(), 0);
    EXPECT_FALSE(w->action(Cmd::FileClose)->isEnabled());
    EXPECT_EQ(w->statusPanel()->counterText(1), "    0/    0");
}

TEST(CellText, ColumnsLineUpWhateverTheGlyphWidths)
{
    // A character after a double-byte one starts exactly where it starts after two single
    // bytes.
    const CellText cells(JapaneseFont({}, 12));
    // Draws the text in black on white and returns the leftmost column, from fromX on, with a
    // pixel darker than 128, or -1 when there is none. Scanning column by column makes the first
    // hit the leftmost one.
    auto firstInk = [&](const std::string& sjis, int fromX) {
        QImage img(cells.cellWidth() * 8, cells.lineHeight(), QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        p.setPen(Qt::black);
        cells.draw(p, 0, 0, sjis);
        p.end();
        for (int x = fromX; x < img.width(); ++x)
            for (int y = 0; y < img.height(); ++y)
                if (qGray(img.pixel(x, y)) < 128) return x;
        return -1;
    };
    // The search starts after two cells, past the space that the leading characters occupy, so the
    // bar's own ink is what gets found.
    const int start = 2 * cells.cellWidth();
    EXPECT_EQ(firstInk(Sj("表") + "|", start), firstInk("  |", start));
    EXPECT_EQ(firstInk(Sj("ｱｲ") + "|", start), firstInk("  |", start));
    // Without this check, two results of -1 would compare equal and the lines above would pass
    // with no bar drawn.
    EXPECT_GT(firstInk("  |", start), 0);
}

TEST_F(ChildWindow, TilingSharesTheAreaOneAboveAnotherOrSideBySide)
{
    const int a = open("A.DAT", NiftyFile(3))->slot();
    const int b = open("B.DAT", NiftyFile(3))->slot();
    const int c = open("C.DAT", NiftyFile(3))->slot();
    w->subWindow(c)->showMinimized();  // minimised windows keep out of the tiling
    w->subWindow(b)->showMaximized();
    QApplication::processEvents();
    QRect area = w->mdiArea()->viewport()->rect();

    w->runCommand(Cmd::WinHor);
    QApplication::processEvents();
    const QRect ha = w->subWindow(a)->geometry(), hb = w->subWindow(b)->geometry();
    EXPECT_FALSE(w->subWindow(b)->isMaximized());
    EXPECT_TRUE(w->subWindow(c)->isMinimized());
    EXPECT_EQ(ha.width(), area.width());
    EXPECT_EQ(hb.width(), area.width());
    // Two windows share the area, so their tops lie half its height apart: 0 and 300 for a height
    // of 600. The absolute difference leaves open which of them comes first.
    EXPECT_EQ(std::abs(ha.y() - hb.y()), area.height() / 2);
    EXPECT_EQ(std::min(ha.y(), hb.y()), 0);

    // Measured afresh, since the area may differ now that no window is maximised.
    area = w->mdiArea()->viewport()->rect();
    w->runCommand(Cmd::WinVer);
    QApplication::processEvents();
    const QRect va = w->subWindow(a)->geometry(), vb = w->subWindow(b)->geometry();
    EXPECT_EQ(va.height(), area.height());
    EXPECT_EQ(vb.height(), area.height());
    EXPECT_EQ(std::abs(va.x() - vb.x()), area.width() / 2);
    EXPECT_EQ(std::min(va.x(), vb.x()), 0);
}

TEST_F(ChildWindow, TheHorizontalBarReachesTheEndOfTheLongestLine)
{
    frmChild* shortLines = open("A.DAT", NiftyFile(3));
    // Short lines do not shrink the sheet below its designed width.
    EXPECT_EQ(shortLines->sheetWidth(), ToPixels(kSheetWidth));

    // A PC-VAN entry whose comment holds 70 full-width characters.
    std::string comment;
    for (int i = 0; i < 70; ++i) comment += "漢";
    const std::string record = "    1 SAMPLE01.LZH ABC00001 96/05/03   12345       7 " + Sj(comment);
    frmChild* c = open("PCVAN.DAT", "NetName=PC-VAN\r\nCommand=SIGX/3\r\n" + record + "\r\n");
    w->subWindow(c->slot())->showMaximized();
    QApplication::processEvents();
    // Each byte of the converted record takes one cell, so the byte count is the line's width in
    // cells. The 70 full-width characters alone account for 140.
    const int cells = static_cast<int>(record.size());
    const int lineEnd = ToPixels(kSheetMargin) + cells * c->cells().cellWidth();
    // The line must outgrow the designed sheet, or the bar's range would say nothing about the
    // line's length.
    ASSERT_GT(lineEnd, ToPixels(kSheetWidth));
    QScrollBar* bar = c->horizontalBar();
    EXPECT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum());
    // Scrolled to the end, the whole line lies inside the sheet's visible width.
    const int visible = bar->width();
    EXPECT_LE(lineEnd - bar->value(), visible);
    // The lower bound keeps the range from running too far: at most two margins of blank space may
    // follow the line.
    EXPECT_GE(lineEnd - bar->value(), visible - ToPixels(2 * kSheetMargin));

    // A longer line that comes in later widens the range.
    const int before = bar->maximum();
    // The doubled record is exactly one record length longer while the visible width stays the
    // same, so the maximum must grow by that many cells.
    docs.appendRecord(c->slot(), record + record);
    c->redraw();
    EXPECT_EQ(bar->maximum(), before + cells * c->cells().cellWidth());
}
