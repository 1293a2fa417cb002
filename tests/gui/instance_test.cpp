// The desktop program as a whole process: the single-instance rule with the hand-over of a
// file to the running instance, and the start-up figures.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include "core/platform/profile.h"
#include "support/temp_dir.h"

namespace {

QProcessEnvironment Env(const trovel::test::TempDir& home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TROVEL_HOME", QString::fromStdString(home.path().string()));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    return env;
}

// Waits up to `ms` for a condition.
template <class F> bool WaitFor(F&& f, int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        if (f()) return true;
        QThread::msleep(20);
    }
    return f();
}

}  // namespace

TEST(Instance, ASecondStartHandsItsFileToTheRunningInstance)
{
    trovel::test::TempDir home;
    home.write("QX.INI", "[Settei]\r\nTitleLogo=1\r\n");
    const std::string data = home.write("LIB 3.DAT", "NetName=NIFTY-Serve\r\n  1 x\r\n");
    const std::string ini = home.file("QX.INI");

    QProcess first;
    first.setProcessEnvironment(Env(home));
    first.start(TROVEL_GUI_PATH, {});
    ASSERT_TRUE(first.waitForStarted());
    // The running instance clears "Command" at start.
    ASSERT_TRUE(WaitFor([&] { return trovel::test::ReadBytes(ini).find("Command=") != std::string::npos; }, 5000));

    QProcess second;
    second.setProcessEnvironment(Env(home));
    second.start(TROVEL_GUI_PATH, {QString::fromStdString(data)});
    ASSERT_TRUE(second.waitForFinished(5000));
    EXPECT_EQ(second.exitCode(), 0);

    // Within a second or so the first instance takes the command and opens the file.
    EXPECT_TRUE(WaitFor([&] { return trovel::ReadProfileString(ini, "Settei", "Command").empty(); }, 3000));
    QThread::msleep(200);
    first.terminate();  // closes the main window: the exit sequence stores the recent files
    ASSERT_TRUE(first.waitForFinished(5000));
    EXPECT_EQ(trovel::ReadProfileString(ini, "Files", "File1"), "\"" + data + "\"");  // quoted: it holds a blank
}

TEST(Instance, WithSecondStartEveryStartIsAFullInstance)
{
    trovel::test::TempDir home;
    home.write("QX.INI", "[Settei]\r\nTitleLogo=1\r\nSecondStart=1\r\n");
    QProcess first, second;
    for (QProcess* p : {&first, &second}) {
        p->setProcessEnvironment(Env(home));
        p->start(TROVEL_GUI_PATH, {});
        ASSERT_TRUE(p->waitForStarted());
    }
    QThread::msleep(800);
    EXPECT_EQ(second.state(), QProcess::Running);
    for (QProcess* p : {&first, &second}) {
        p->terminate();
        EXPECT_TRUE(p->waitForFinished(5000));
    }
}
