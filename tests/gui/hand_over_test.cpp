// A file handed over by a second start waits while the program is busy (here: the import's
// question whether to take a new library, in the real modal box) and opens once it is idle.
#include <QAbstractButton>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>

#include "core/app/program_state.h"
#include "core/app/startup.h"
#include "core/platform/profile.h"
#include "main_window_fixture.h"
#include "support/listing.h"

using namespace trovel;

namespace {

std::string N(int n) { return test::NiftyEntry(n, "ABC01234", 1000 + n, 10); }

class HandOver : public test::MainWindowTest { };

}  // namespace

TEST_F(HandOver, AFileHandedOverDuringTheImportQuestionOpensAfterTheImport)
{
    open("LIB3.DAT", "NetName=NIFTY-Serve\r\nCommand=FSAMPLE/3\r\n" + N(5) + "\r\n");
    const std::string handed =
        home.write("LIB9.DAT", "NetName=NIFTY-Serve\r\nCommand=FSAMPLE/9\r\n" + N(2) + "\r\n" + N(1) + "\r\n");
    const std::string log = home.write("b.log", Sj("ようこそNIFTY-Serveへ\r\n＜サンプルフォーラム＞                "
                                                   "FSAMPLE\r\n－ LIB 7 ツール －\r\n") +
                                                    N(3) + "\r\n" + N(2) + "\r\n" + N(1) + "\r\n");
    ui.openAnswers = {FormatFileSpec(log)};
    ui.realBox = [](const std::string& text) { return text.find("追加しますか？") != std::string::npos; };

    // While the question is open, a second start hands over LIB9.DAT; the user answers Yes
    // after more than one poll of the hand-over key has passed.
    bool asked = false, keptDuringQuestion = false, slotFreeDuringQuestion = false;
    QElapsedTimer sinceAsked;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        if (!asked) {
            asked = true;
            EXPECT_EQ(HandleSecondInstance(state.paths, state.sounds, handed), SecondInstance::HandedOver);
            sinceAsked.start();
            return;
        }
        if (sinceAsked.elapsed() < 1600) return;
        keptDuringQuestion = ReadProfileString(state.paths.IniPath, "Settei", "Command") == handed;
        slotFreeDuringQuestion = !docs[2].occupied() && docs.dataWindowCount() == 1;
        for (QAbstractButton* b : box->buttons())
            if (box->buttonRole(b) == QMessageBox::YesRole) b->click();
    });
    user.start(50);
    w->runCommand(Cmd::OptLog);
    user.stop();

    ASSERT_TRUE(asked);
    EXPECT_TRUE(keptDuringQuestion);
    EXPECT_TRUE(slotFreeDuringQuestion);
    EXPECT_EQ(ui.messages.back(), "3個追加、0個更新、0個消去しました。");

    // Once the import has ended, the handed-over file opens in a window of its own.
    for (int i = 0; i < 300 && !docs[3].occupied(); ++i) QTest::qWait(10);
    EXPECT_EQ(ReadProfileString(state.paths.IniPath, "Settei", "Command"), "");
    ASSERT_NE(w->child(3), nullptr);
    EXPECT_EQ(docs[3].path, handed);
    EXPECT_EQ(docs[3].command, "FSAMPLE/9");
    EXPECT_EQ(docs[2].command, "FSAMPLE/7");
    EXPECT_EQ(docs[2].lineCount(), 3);
    EXPECT_EQ(title(2), "*NIFTY-Serve [New File]");
    EXPECT_EQ(docs.dataWindowCount(), 3);
    EXPECT_EQ(w->mdiArea()->subWindowList().size(), 3);
    EXPECT_EQ(docs.totals().lineCount, 1 + 3 + 2);
}
