// The file dialogs in Japanese: the Help button of a dialog with a help topic, a typed
// wildcard, and columns wide enough for their values.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTranslator>
#include <QTreeView>

#include "gui/file_dialog.h"
#include "gui/help_window.h"
#include "gui/qt_translations.h"
#include "main_window_fixture.h"

using namespace trovel;
using namespace trovel::gui;

namespace {

// Runs the real file dialogs with Qt's Japanese texts installed. A missing translation is a fatal
// failure in SetUp, so the test body is then skipped.
class FileDialogs : public test::MainWindowTest {
protected:
    // A member, so that it outlives every dialog a test opens; Qt drops a translator's texts when
    // the object is destroyed.
    QTranslator japanese;
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ASSERT_TRUE(InstallQtTranslations(japanese)) << "qtbase_ja.qm is missing; run scripts/setup";
    }
    // Runs `script` on the modal file dialog once it is shown.
    void whenShown(std::function<void(FileDialog*)> script)
    {
        // Must be queued before the call that opens the dialog, since that call blocks; the timer
        // then fires inside the dialog's own event loop. The script is copied because whenShown
        // has returned by that time.
        QTimer::singleShot(0, [script] {
            auto* d = qobject_cast<FileDialog*>(QApplication::activeModalWidget());
            if (!d) {
                ADD_FAILURE() << "no file dialog";
                return;
            }
            script(d);
            // A dialog left open would keep the blocked caller waiting forever.
            if (d->isVisible()) d->reject();
        });
    }
};

}  // namespace

TEST_F(FileDialogs, ADialogWithAHelpTopicHasAHelpButtonThatOpensIt)
{
    FileDialogRequest plain;
    FileDialog open(w.get(), plain);
    EXPECT_EQ(open.helpButton(), nullptr);

    FileDialogRequest logs;
    logs.title = "通信ﾛｸﾞﾌｧｲﾙ";
    logs.helpContext = 104;
    FileDialog importing(w.get(), logs);
    ASSERT_NE(importing.helpButton(), nullptr);
    EXPECT_EQ(importing.helpButton()->text(), QString::fromUtf8("ﾍﾙﾌﾟ(&H)"));
    // The help window it opens stays usable while the dialog waits.
    EXPECT_EQ(importing.windowModality(), Qt::WindowModal);
    // Puts the help window on its contents first, so the topic found after the click can only come
    // from the button.
    HelpWindow::instance()->showContents();
    importing.helpButton()->click();
    EXPECT_EQ(HelpWindow::instance()->currentTopicId(), "logimport");
    HelpWindow::instance()->close();
}

TEST_F(FileDialogs, AWildcardTypedInTheOpenDialogOpensWhatItMatches)
{
    home.write("LIB1.DAT", test::LibraryFile("NIFTY-Serve", "FSAMPLE/1", 3));
    home.write("LIB2.DAT", test::LibraryFile("NIFTY-Serve", "FSAMPLE/2", 3));
    // The question mark stands for exactly one character, so lib?.dat takes LIB1 and LIB2 but not
    // LIB10, and two windows are expected. The lower-case pattern also shows that case is ignored.
    home.write("LIB10.DAT", test::LibraryFile("NIFTY-Serve", "FSAMPLE/10", 3));
    FileDialogRequest request;
    request.initialDir = home.path().string();
    request.multiSelect = true;
    bool openEnabled = false;
    whenShown([&](FileDialog* d) {
        auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(QStringLiteral("lib?.dat"));
        openEnabled = d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open)->isEnabled();
        // A refusal would come as a message box over the dialog.
        QTimer::singleShot(50, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                ADD_FAILURE() << box->text().toStdString();
                box->reject();
            }
        });
        // The check for a message box is queued first: such a box would hold up this key press in
        // its own event loop, where the timer can still fire and close it.
        QTest::keyClick(name, Qt::Key_Return);
    });
    // The qualified call goes past the test host's override to the real dialog. It returns after
    // the script has ended, so the script may set openEnabled by reference.
    const auto spec = ui.QtHost::openFiles(request);
    EXPECT_TRUE(openEnabled);
    ASSERT_TRUE(spec.has_value());
    // The dialog returns the pattern unexpanded; OpenFileSpec does the matching.
    EXPECT_EQ(*spec, home.path().string() + "/lib?.dat");
    OpenFileSpec(state, *spec);
    QApplication::processEvents();
    EXPECT_EQ(docs.dataWindowCount(), 2);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(settings.RecentFiles[1], home.path().string() + "/lib?.dat");
}

TEST_F(FileDialogs, TheDetailColumnsFitTheirJapaneseHeadingsAndValues)
{
    // A second folder, apart from the one the dialog starts in, so its values arrive after the
    // columns have been narrowed.
    test::TempDir folder;
    folder.write("LIB1.DAT", test::LibraryFile("NIFTY-Serve", "FSAMPLE/1", 300));
    folder.write("slides.pptx", "");
    FileDialogRequest request;
    request.initialDir = home.path().string();
    FileDialog d(w.get(), request);
    d.setViewMode(QFileDialog::Detail);
    d.show();
    auto* view = d.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(view, nullptr);
    QHeaderView* header = view->header();
    // Columns as narrow as Qt makes them for a small font; the next folder's values widen them.
    for (int section = 1; section <= 3; ++section) header->resizeSection(section, 8);
    d.setDirectory(QString::fromStdString(folder.path().string()));
    // Qt's file system model reads a folder in the background, so the rows turn up some time after
    // setDirectory.
    for (int i = 0; i < 200 && view->model()->rowCount(view->rootIndex()) < 2; ++i) QTest::qWait(10);
    QTest::qWait(50);
    ASSERT_EQ(view->model()->rowCount(view->rootIndex()), 2);
    // sizeHintForColumn is public in QAbstractItemView but protected in QTreeView, hence the base
    // pointer.
    const QAbstractItemView* items = view;
    for (int section = 1; section <= 3; ++section) {
        EXPECT_GE(header->sectionSize(section), header->sectionSizeHint(section)) << section;
        EXPECT_GE(header->sectionSize(section), items->sizeHintForColumn(section)) << section;
    }
    test::SaveScreenshot(&d, "file-dialog.png");
}
