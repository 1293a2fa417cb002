// Where windows stand: cascaded child windows, new child windows and dialogs placed by the
// dialog convention, all inside the area they belong to.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>

#include "core/data/child_view.h"
#include "gui/frm_macro.h"
#include "gui/twips.h"
#include "main_window_fixture.h"

using namespace trovel;
using namespace trovel::gui;

namespace {

class WindowPlacement : public test::MainWindowTest {
protected:
    // Returns the slots in the order of opening, so opened[6] belongs to LIB7.DAT, the last window
    // and thus the active one at first.
    std::vector<int> openMany(int count)
    {
        std::vector<int> opened;
        for (int i = 1; i <= count; ++i)
            opened.push_back(
                open("LIB" + std::to_string(i) + ".DAT", test::LibraryFile("NIFTY-Serve", "FSAMPLE/1", 5)));
        return opened;
    }
    // The rectangle starts at 0,0 and child windows are placed in the same coordinates, so
    // contains() can take their geometry as it is.
    QRect area() const { return w->mdiArea()->viewport()->rect(); }
    QSize standard() const { return QSize(ToPixels(kChildWidth), ToPixels(kChildHeight)); }
};

}  // namespace

TEST_F(WindowPlacement, CascadedWindowsKeepTheStandardSizeOneTitleBarApart)
{
    const std::vector<int> opened = openMany(7);
    w->subWindow(opened[6])->showMinimized();  // an icon stays where it is
    // Two odd states before the cascade: the icon must be left out of it, and the maximised window
    // must come back to the standard size.
    w->subWindow(opened[2])->showMaximized();
    QApplication::processEvents();
    w->runCommand(Cmd::WinCas);
    QApplication::processEvents();
    // The six windows need room for their steps. In a lower area the cascade would start again at
    // the top and the positions below would not hold.
    ASSERT_GE(area().height(), standard().height() + 6 * 30);

    // Stacking order runs from the bottom window to the top one, so the index is also the step in
    // the cascade.
    const QList<QMdiSubWindow*> stack = w->mdiArea()->subWindowList(QMdiArea::StackingOrder);
    std::vector<QMdiSubWindow*> shown;
    for (QMdiSubWindow* s : stack)
        if (!s->isMinimized()) shown.push_back(s);
    ASSERT_EQ(shown.size(), 6u);
    EXPECT_TRUE(w->subWindow(opened[6])->isMinimized());
    // The content begins below the frame and title bar, so its y is the step between windows. With
    // a step of 25, the window at index 2 stands at 50,50.
    const int titleBar = shown.front()->widget()->y();
    EXPECT_GT(titleBar, 10);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const QRect g = shown[i]->geometry();
        EXPECT_FALSE(shown[i]->isMaximized());
        EXPECT_EQ(g.size(), standard()) << i;
        EXPECT_EQ(g.topLeft(), QPoint(1, 1) * titleBar * static_cast<int>(i)) << i;
    }
    // The window that was active stays on top, in the last place.
    EXPECT_EQ(shown.back(), w->mdiArea()->activeSubWindow());
}

TEST_F(WindowPlacement, ACascadeThatWouldLeaveTheAreaStartsAgainAtTheTop)
{
    openMany(14);
    // The main window is only 60 pixels wider than a child. With a step of 25, at most the places
    // 0, 25 and 50 fit across, far fewer than 14 windows need.
    w->resize(ToPixels(kChildWidth) + 60, w->height());
    QApplication::processEvents();
    w->runCommand(Cmd::WinCas);
    QApplication::processEvents();
    int atCorner = 0;
    for (QMdiSubWindow* s : w->mdiArea()->subWindowList()) {
        EXPECT_TRUE(area().contains(s->geometry())) << s->windowTitle().toStdString();
        EXPECT_EQ(s->size(), standard());
        if (s->pos() == QPoint(0, 0)) ++atCorner;
    }
    // A second window in the corner shows that the cascade really started again.
    EXPECT_GE(atCorner, 2);
}

TEST_F(WindowPlacement, ANewWindowStandsWhollyInsideTheArea)
{
    openMany(6);
    w->runCommand(Cmd::WinVer);
    QApplication::processEvents();
    const int seventh = open("LIB7.DAT", test::LibraryFile("NIFTY-Serve", "FSAMPLE/7", 5));
    QMdiSubWindow* s = w->subWindow(seventh);
    EXPECT_TRUE(area().contains(s->geometry())) << s->x() << "," << s->y();
    EXPECT_EQ(s->size(), standard());

    // A client area smaller than the standard size: the window is cut to it.
    w->resize(ToPixels(kChildWidth) - 100, ToPixels(kChildHeight));
    QApplication::processEvents();
    QMdiSubWindow* small = w->subWindow(open("LIB8.DAT", test::LibraryFile("NIFTY-Serve", "FSAMPLE/8", 5)));
    EXPECT_TRUE(area().contains(small->geometry()));
    EXPECT_EQ(small->width(), area().width());
    // The height is cut only if the area is lower than the standard size, so the smaller of the
    // two is expected.
    EXPECT_EQ(small->height(), std::min(area().height(), standard().height()));
}

TEST_F(WindowPlacement, ADialogOverAMainWindowLowOnTheScreenStaysOnTheScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    w->resize(500, 400);
    // Both places push the 500 x 400 main window over an edge: about 150 of its 400 pixels remain
    // above the bottom, or about 200 of its 500 before the right side.
    struct Case {
        QPoint mainAt;
        const char* where;
    } cases[] = {{{0, screen.bottom() - 150}, "low"}, {{screen.right() - 200, 0}, "right"}};
    for (const Case& c : cases) {
        w->move(c.mainAt);
        QApplication::processEvents();
        frmMacro dlg(state, w.get());
        // The dialog is never shown, so its place must already be settled by the constructor.
        EXPECT_TRUE(screen.contains(QRect(dlg.pos(), dlg.size()))) << c.where << ": " << dlg.x() << "," << dlg.y();
    }
    // Over a main window in the middle the convention's place is kept: centred across.
    w->move(0, 0);
    QApplication::processEvents();
    frmMacro centred(state, w.get());
    const QRect inner = w->mdiArea()->geometry();
    // Only the horizontal centre is checked; two pixels allow for halves lost in integer division.
    EXPECT_NEAR(centred.x() + centred.width() / 2, w->x() + inner.width() / 2, 2);
}
