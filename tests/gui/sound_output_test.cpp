/*
 * Plays a wave three times through the real Qt host and checks that Qt logs no warning about an
 * audio device. Collect stands in as message handler meanwhile and gathers warnings in a static
 * list. The previous handler is put back before the list is read.
 */
#include <gtest/gtest.h>

#include <QAudioDevice>
#include <QMediaDevices>
#include <QTest>

#include "core/prefs/sound_events.h"
#include "gui_host.h"
#include "support/temp_dir.h"

using namespace trovel;

namespace {

// The warnings Qt writes while a test listens; a message handler is a plain function.
QStringList& Warnings()
{
    static QStringList warnings;
    return warnings;
}

void Collect(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtWarningMsg) Warnings() << text;
}

}  // namespace

TEST(SoundOutput, PlayingWithoutAnAudioDeviceSaysNothing)
{
    test::TempDir home;
    const Paths paths = Paths::Resolve(home.path().string());
    EnsureDefaultWaves(paths);
    gui::QtHost host;
    Warnings().clear();
    const QtMessageHandler previous = qInstallMessageHandler(Collect);
    for (int i = 0; i < 3; ++i) host.playSound(paths.WindowsDir + "chord.wav");
    // Warnings may arrive after playSound has returned, so events run for a while with the handler
    // still in place.
    QTest::qWait(100);
    qInstallMessageHandler(previous);
    const QString said = Warnings().join('\n');
    EXPECT_FALSE(said.contains("audio device")) << said.toStdString();
    if (!QMediaDevices::audioOutputs().isEmpty()) GTEST_LOG_(INFO) << "an audio device is present: the sound played";
}
