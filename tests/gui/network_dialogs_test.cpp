/*
 * Opens the library information dialog on a document and checks that its network list returns to
 * the document's own network after the nested add dialog closes.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QTimer>

#include "gui/frm_net_add.h"
#include "gui/frm_net_set.h"
#include "main_window_fixture.h"

using namespace trovel;
using namespace trovel::gui;

namespace {

using LibraryInfoDialog = test::MainWindowTest;

// Returns the first button with exactly this caption, mnemonic included, or null.
QPushButton* ButtonNamed(QWidget* dialog, const char* text)
{
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
        if (b->text() == QString::fromUtf8(text)) return b;
    return nullptr;
}

}  // namespace

TEST_F(LibraryInfoDialog, AfterAddingANetworkTheDocumentsNetworkIsSelectedAgain)
{
    const int slot = open("TOOLS.DAT", test::LibraryFile("PC-VAN", "SIG TOOLS 2", 3));
    frmNetSet dlg(state, w.get(), slot);
    EXPECT_EQ(dlg.Combo1()->currentText(), "PC-VAN");
    dlg.Combo1()->setCurrentIndex(0);  // the user looks at another network first
    QPushButton* add = ButtonNamed(&dlg, "ﾈｯﾄの追加(&A)");
    ASSERT_NE(add, nullptr);
    bool shown = false;
    // Queued before the click, since the add dialog blocks inside click() until it is closed.
    QTimer::singleShot(0, [&] {
        auto* netAdd = qobject_cast<frmNetAdd*>(QApplication::activeModalWidget());
        shown = netAdd != nullptr;
        if (netAdd) netAdd->reject();
    });
    add->click();
    EXPECT_TRUE(shown);
    // The selection returns even though the add dialog was cancelled.
    EXPECT_EQ(dlg.Combo1()->currentText(), "PC-VAN");
}
