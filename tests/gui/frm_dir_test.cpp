/*
 * Exercises the folder picker against a real folder tree, checking that its list, its label and
 * the process's current directory move together. Browsing changes the current directory at once,
 * while the picked path is filled in on confirmation. Modal runs go through a helper that queues a
 * script before the blocking call and closes the dialog if the script did not. Errors land in a
 * scripted host, where tests read them.
 */
#include "gui/frm_dir.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "support/scripted_host.h"
#include "support/temp_dir.h"

using namespace trovel;
using namespace trovel::gui;
namespace fs = std::filesystem;

namespace {

// The dialog browses with real chdir calls; each test starts in a fresh folder tree and puts
// the process's current directory back afterwards.
class FrmDirTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = fs::current_path();
        // Symbolic links are resolved because the tests compare this text with current_path, which
        // reports the resolved path.
        base_ = fs::canonical(tmp_.path()).string();
        fs::create_directories(base_ + "/Outer/Inner");
        fs::create_directories(base_ + "/Outer/Other");
        fs::current_path(base_ + "/Outer");
    }
    // Runs before the fixture's members are destroyed, so the process has left the temporary tree
    // before its owner goes.
    void TearDown() override { fs::current_path(saved_); }

    // The picker's memory of the drives, fresh for each test.
    DriveDirectories lastDirs_;

    static QListWidget* List(QWidget* d) { return d->findChild<QListWidget*>("Dir1"); }
    // Matches the whole name and returns the first row that has it, or -1 when there is none.
    static int Row(QWidget* d, const QString& name)
    {
        const auto found = List(d)->findItems(name, Qt::MatchExactly);
        return found.isEmpty() ? -1 : List(d)->row(found.first());
    }
    static void DoubleClick(QWidget* d, const QString& name)
    {
        QListWidget* list = List(d);
        const int row = Row(d, name);
        // A fatal failure here leaves this helper alone; the calling test goes on.
        ASSERT_GE(row, 0) << name.toStdString();
        const QPoint at = list->visualItemRect(list->item(row)).center();
        // Item rectangles are in viewport coordinates, so the clicks go to the viewport and not to
        // the list itself. The single click comes first, as it does with a real mouse.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }
    // Runs Pick() with `script` acting on the modal dialog once it is shown.
    std::string PickWith(std::function<void(frmDir*)> script)
    {
        // Pick blocks until the dialog closes, so the script has to be queued beforehand; it then
        // runs in the dialog's event loop.
        QTimer::singleShot(0, [script] {
            auto* d = qobject_cast<frmDir*>(QApplication::activeModalWidget());
            if (!d) {
                ADD_FAILURE() << "the picker is not the modal dialog";
                return;
            }
            script(d);
            if (d->isVisible()) {
                ADD_FAILURE() << "the script left the picker open";
                // Lets Pick return after the failure has been recorded; otherwise the test would
                // hang.
                d->done(QDialog::Rejected);
            }
        });
        return frmDir::Pick(lastDirs_, nullptr);
    }

    test::ScriptedHost host_;
    test::TempDir tmp_;
    std::string base_;

private:
    fs::path saved_;
};

TEST_F(FrmDirTest, CaptionLabelsAndButtons)
{
    // The drive list is passed in, so the test does not depend on what is mounted on the machine.
    frmDir d(lastDirs_, nullptr, {"/"});
    EXPECT_EQ(d.windowTitle(), QString::fromUtf8("出力先ﾃﾞｨﾚｸﾄﾘ"));
    auto* dirLabel = d.findChild<QLabel*>("lblDirectory");
    auto* driveLabel = d.findChild<QLabel*>("lblDrive");
    ASSERT_TRUE(dirLabel && driveLabel);
    EXPECT_EQ(dirLabel->text(), QString::fromUtf8("ﾃﾞｨﾚｸﾄﾘ(&D):"));
    EXPECT_EQ(dirLabel->buddy(), List(&d));
    EXPECT_EQ(driveLabel->text(), QString::fromUtf8("ﾄﾞﾗｲﾌﾞ(&V):"));
    EXPECT_EQ(driveLabel->buddy(), d.findChild<QComboBox*>("Drive1"));
    auto* ok = d.findChild<QPushButton*>("cmdOk");
    auto* cancel = d.findChild<QPushButton*>("cmdCancel");
    ASSERT_TRUE(ok && cancel);
    EXPECT_EQ(ok->text(), QString::fromUtf8("OK(&Y)"));
    EXPECT_TRUE(ok->isDefault());
    EXPECT_EQ(cancel->text(), QString::fromUtf8("ｷｬﾝｾﾙ(&N)"));
    EXPECT_EQ(host_.waitDepth, 0);  // the hourglass is over once the dialog has loaded
    EXPECT_EQ(d.model().picked(), "");
}

TEST_F(FrmDirTest, TheListShowsTheModelAndFollowsBrowsing)
{
    frmDir d(lastDirs_, nullptr, {"/"});
    d.show();
    QListWidget* list = List(&d);
    auto* current = d.findChild<QLabel*>("lblCurrent");
    ASSERT_EQ(list->count(), static_cast<int>(d.model().entries().size()));
    EXPECT_EQ(list->currentRow(), d.model().currentIndex());
    // Rows run from the ancestors through the current directory to its subfolders: Outer is
    // highlighted, and Inner and Other follow it.
    EXPECT_EQ(list->item(d.model().currentIndex())->text(), "Outer");
    EXPECT_EQ(list->item(list->count() - 1)->text(), "Other");
    EXPECT_EQ(current->toolTip().toStdString(), base_ + "/Outer");

    // A single click only highlights; a double click opens.
    const QPoint at = list->visualItemRect(list->item(Row(&d, "Inner"))).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(fs::current_path().string(), base_ + "/Outer");
    DoubleClick(&d, "Inner");
    EXPECT_EQ(fs::current_path().string(), base_ + "/Outer/Inner");
    EXPECT_EQ(current->toolTip().toStdString(), base_ + "/Outer/Inner");
    // Inner has no subfolders, so the current directory is now the last row.
    EXPECT_EQ(list->currentRow(), list->count() - 1);

    // Enter on an ancestor opens it; Enter on the current directory confirms.
    list->setCurrentRow(Row(&d, "Outer"));
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(fs::current_path().string(), base_ + "/Outer");
    // Outer became the current directory with the previous key, so this one confirms. The keypad's
    // Enter is used here and Return above, which covers both.
    QTest::keyClick(list, Qt::Key_Enter);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.model().picked(), base_ + "/Outer");
}

TEST_F(FrmDirTest, OkReturnsTheBrowsedDirectory)
{
    const std::string picked = PickWith([](frmDir* d) {
        DoubleClick(d, "Other");
        QTest::mouseClick(d->findChild<QPushButton*>("cmdOk"), Qt::LeftButton);
    });
    EXPECT_EQ(picked, base_ + "/Outer/Other");
}

TEST_F(FrmDirTest, EscapeOnAnyControlCancelsAndKeepsTheBrowsedDirectory)
{
    for (const char* control : {"Dir1", "Drive1", "cmdOk"}) {
        SCOPED_TRACE(control);
        // Cancelling leaves the process in Inner, so each round has to return to Outer, or the
        // script would find no Inner to open.
        fs::current_path(base_ + "/Outer");
        const std::string picked = PickWith([control](frmDir* d) {
            DoubleClick(d, "Inner");
            auto* w = d->findChild<QWidget*>(control);
            w->setFocus();
            QTest::keyClick(w, Qt::Key_Escape);
        });
        // An empty result means cancelled; it is the caller's only sign, as the current directory
        // has moved all the same.
        EXPECT_EQ(picked, "");
        EXPECT_EQ(fs::current_path().string(), base_ + "/Outer/Inner");
    }
}

TEST_F(FrmDirTest, AFailedDriveShowsTheErrorAndTheDriveListGoesBack)
{
    const std::string missing = base_ + "/missing";
    frmDir d(lastDirs_, nullptr, {"/", missing});
    auto* drives = d.findChild<QComboBox*>("Drive1");
    ASSERT_EQ(drives->count(), 2);
    EXPECT_EQ(drives->itemText(1).toStdString(), missing);
    drives->setCurrentIndex(1);
    // Qt emits activated for a user's choice but not for setCurrentIndex, so the signal is sent by
    // hand.
    emit drives->activated(1);
    ASSERT_EQ(host_.messages.size(), 1u);
    EXPECT_NE(host_.messages[0].text.find(missing), std::string::npos);
    // Drive and directory both stay at the last place that worked: index 0 and Outer.
    EXPECT_EQ(drives->currentIndex(), 0);
    EXPECT_EQ(fs::current_path().string(), base_ + "/Outer");
}

TEST(FrmDirDrives, TheRootComesFirstAndEveryDriveIsAFolder)
{
    const auto drives = frmDir::ReadyDrives();
    ASSERT_FALSE(drives.empty());
    EXPECT_EQ(drives.front(), "/");
    for (const std::string& d : drives) {
        EXPECT_TRUE(fs::is_directory(d)) << d;
        // rfind with position 0 looks for the name at the very start: /run/media gives 0 and
        // fails, while /media/run gives npos and passes.
        for (const char* system : {"/proc", "/sys", "/dev", "/run"}) EXPECT_NE(d.rfind(system, 0), 0u) << d;
    }
}

}  // namespace
