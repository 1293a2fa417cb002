/*
 * Checks the About box: its fixed layout and texts, the ways to close it, and the icon that a
 * timer moves while the box is shown. Widgets are looked up by object name, so renaming one breaks
 * these tests. The timer starts on show and stops on hide, or when its handler throws; a derived
 * class with a throwing step provokes that last case.
 */
#include "gui/frm_about.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <stdexcept>

#include "gui/twips.h"
#include "support/scripted_host.h"

using namespace trovel;
using namespace trovel::gui;

namespace {

// Gives null when no label has that name, so callers assert before using the result.
QLabel* Child(QWidget* w, const char* name) { return w->findChild<QLabel*>(QString::fromLatin1(name)); }

// An About box whose icon step fails, as an error inside the timer's handler would.
class FailingAbout : public frmAbout {
protected:
    void MoveIcon() override { throw std::runtime_error("ディスクがいっぱいです"); }
};

}  // namespace

TEST(FrmAbout, ShowsTheNameVersionAndButton)
{
    frmAbout box;
    EXPECT_EQ(box.windowTitle(), QString::fromUtf8("バージョン情報"));
    EXPECT_EQ(box.size(), QSize(ToPixels(5550), ToPixels(2190)));
    // Equal limits mean the user cannot resize the box.
    EXPECT_EQ(box.minimumSize(), box.maximumSize());
    for (const auto& [name, text] :
         {std::pair{"Label1", "Trovel for Windows"}, std::pair{"Label2", "Ver2.10 (16bit版)"}}) {
        QLabel* label = Child(&box, name);
        ASSERT_TRUE(label) << name;
        EXPECT_EQ(label->text(), QString::fromUtf8(text));
        EXPECT_TRUE(label->font().bold()) << name;
        EXPECT_TRUE(box.rect().contains(label->geometry())) << name << " does not fit";
    }
    QLabel* icon = Child(&box, "Image1");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->size(), QSize(ToPixels(480), ToPixels(480)));
    EXPECT_FALSE(icon->pixmap().isNull());
    auto* ok = box.findChild<QPushButton*>("cmdOK");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->text(), "OK");
    EXPECT_TRUE(ok->isDefault());
}

TEST(FrmAbout, OkEnterAndEscapeClose)
{
    struct Case {
        const char* what;
        int key;  // 0: a click on OK
        int result;
    } cases[] = {
        {"click on OK", 0, QDialog::Accepted},
        {"Enter", Qt::Key_Return, QDialog::Accepted},
        {"Escape", Qt::Key_Escape, QDialog::Rejected},
    };
    for (const Case& c : cases) {
        frmAbout box;
        // Queued before exec blocks, it runs in the box's own event loop. With the box as context,
        // a pending call is dropped when the box is destroyed.
        QTimer::singleShot(0, &box, [&] {
            if (c.key == 0) QTest::mouseClick(box.findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
            else QTest::keyClick(&box, static_cast<Qt::Key>(c.key));
        });
        // 99 matches neither expected result, so a box that stays open fails after three seconds
        // instead of hanging the run.
        QTimer::singleShot(3000, &box, [&] { box.done(99); });  // a box that does not close
        EXPECT_EQ(box.exec(), c.result) << c.what;
    }
}

TEST(FrmAbout, TheIconBouncesDownAndRightWhileShown)
{
    frmAbout box;
    QLabel* icon = Child(&box, "Image1");
    auto* timer = box.findChild<QTimer*>("Timer1");
    ASSERT_TRUE(icon && timer);
    EXPECT_EQ(timer->interval(), 100);
    EXPECT_FALSE(timer->isActive());
    const QPoint start = icon->pos();
    box.show();
    EXPECT_TRUE(timer->isActive());
    // Waits for the distance rather than a fixed time, because timer ticks may come late on a busy
    // machine.
    ASSERT_TRUE(QTest::qWaitFor([&] { return icon->pos().y() >= start.y() + 2 * ToPixels(120); }, 3000));
    EXPECT_GT(icon->pos().x(), start.x());
    EXPECT_TRUE(box.rect().contains(icon->geometry()));
    box.hide();
    EXPECT_FALSE(timer->isActive());
}

TEST(FrmAbout, AnErrorInTheTimerIsShownOnceAndStopsIt)
{
    test::ScriptedHost host;
    FailingAbout box;
    auto* timer = box.findChild<QTimer*>("Timer1");
    box.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !host.messages.empty(); }, 3000));
    // At 100 ms a tick, 350 ms leaves room for three more; if the timer still ran, each would add
    // another message.
    QTest::qWait(350);
    EXPECT_FALSE(timer->isActive());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "ディスクがいっぱいです");
}
