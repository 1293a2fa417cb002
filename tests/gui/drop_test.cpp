#include <gtest/gtest.h>

#include <QDropEvent>
#include <QMimeData>
#include <QProcess>
#include <QUrl>

#include "main_window_fixture.h"
#include "support/listing.h"

using namespace trovel;
using trovel::test::NiftyEntry;
using trovel::test::NiftyLibraryLog;

namespace {

std::string N(int n, int refs = 10) { return NiftyEntry(n, "ABC01234", 1000 + n, refs); }

std::string Library(int library, const std::vector<std::string>& entries)
{
    std::string s = "NetName=NIFTY-Serve\r\nCommand=FSAMPLE/" + std::to_string(library) + "\r\n";
    for (const std::string& e : entries) s += e + "\r\n";
    return s;
}

class DropTest : public test::MainWindowTest {
protected:
    // Drags urls over the main window and drops them there, as a file manager would; returns
    // whether the window took the drag.
    bool drop(const QList<QUrl>& urls)
    {
        QMimeData data;
        data.setUrls(urls);
        const QPoint at = w->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.get(), &enter);
        if (!enter.isAccepted()) return false;
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.get(), &dropped);
        EXPECT_TRUE(dropped.isAccepted());
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        return true;
    }
    bool drop(const std::vector<std::string>& paths)
    {
        QList<QUrl> urls;
        for (const std::string& p : paths) urls << QUrl::fromLocalFile(QString::fromStdString(p));
        return drop(urls);
    }
};

}  // namespace

TEST_F(DropTest, ADataFileOpensALogImportsAndAMixedDropDoesBoth)
{
    // A data file opens in a window of its own.
    ASSERT_TRUE(drop({home.write("LIB3.DAT", Library(3, {N(5)}))}));
    ASSERT_EQ(docs.currentSlot(), 1);
    EXPECT_EQ(title(1), "NIFTY-Serve [LIB3.DAT]");

    // A log is imported into the open file, and its folder becomes the folder for logs.
    ui.messages.clear();
    ASSERT_TRUE(drop({home.write("a.log", NiftyLibraryLog(3, {N(6), N(5, 20)}))}));
    EXPECT_EQ(ui.messages, (std::vector<std::string>{"1個追加、1個更新、0個消去しました。"}));
    EXPECT_EQ(title(1), "*NIFTY-Serve [LIB3.DAT]");
    EXPECT_EQ(docs[1].lineCount(), 2);
    EXPECT_EQ(settings.LogDir, home.path().string());

    // Dropped together, the data file is opened before the log is read, so the log's library
    // goes into it without a question.
    ui.messages.clear();
    const std::string lib7 = home.write("LIB7.DAT", Library(7, {N(1)}));
    const std::string log7 = home.write("b.log", NiftyLibraryLog(7, {N(2), N(1)}));
    ASSERT_TRUE(drop({log7, lib7}));
    EXPECT_EQ(ui.messages, (std::vector<std::string>{"1個追加、0個更新、0個消去しました。"}));
    ASSERT_NE(w->child(2), nullptr);
    EXPECT_EQ(title(2), "*NIFTY-Serve [LIB7.DAT]");
    EXPECT_EQ(docs[2].lineCount(), 2);
    EXPECT_EQ(w->child(3), nullptr);
}

TEST_F(DropTest, AnythingElseGetsTheOpenCommandsMessage)
{
    const std::string exe = home.write("tool.exe", "MZ");
    ui.messages.clear();
    ASSERT_TRUE(drop({exe}));
    EXPECT_EQ(ui.messages, (std::vector<std::string>{exe + "\n拡張子が「EXE」のファイルは開けません。"}));

    // A folder is no file to open.
    ui.messages.clear();
    ASSERT_TRUE(drop({home.path().string()}));
    EXPECT_EQ(ui.messages, (std::vector<std::string>{"「" + home.path().string() + "」\nファイルが見つかりません。"}));
    EXPECT_EQ(docs.currentSlot(), 0);

    // A drag without local files is not taken.
    EXPECT_FALSE(drop(QList<QUrl>{QUrl("https://example.org/LIB3.DAT")}));
}

TEST(DesktopProgram, PrintsItsVersion)
{
    QProcess p;
    p.start(TROVEL_GUI_PATH, {"--version"});
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(p.readAllStandardOutput().toStdString(), "trovel 2.10\n");
}
