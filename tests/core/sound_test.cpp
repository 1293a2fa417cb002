#include <gtest/gtest.h>

#include "core/app/globals.h"
#include "core/prefs/sound_events.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

using namespace trovel;

TEST(Sounds, EventsPlayTheirWaveFileWhenSoundsAreOn)
{
    trovel::test::ProgramHome home;
    trovel::test::ScriptedHost ui;
    EnsureDefaultWaves();
    const std::string chord = WindowsDir + "chord.wav";
    const std::string data = trovel::test::ReadBytes(chord);
    ASSERT_GT(data.size(), 44u);
    EXPECT_EQ(data.substr(0, 4), "RIFF");
    EXPECT_EQ(data.substr(8, 8), "WAVEfmt ");

    home.dir().write("own.wav", "RIFF");
    SoundEvents[kSoundDatAdd].wave = "own.wav";       // found in ProgramDir
    SoundEvents[kSoundMarkChange].wave = "nope.wav";  // found nowhere: silence
    PlayEventSound(kSoundOver);
    PlayEventSound(kSoundProgStart);  // "not"
    PlayEventSound(kSoundDatAdd);
    PlayEventSound(kSoundMarkChange);
    PlayEventSound(99);
    EXPECT_EQ(ui.sounds, (std::vector<std::string>{chord, ProgramDir + "own.wav"}));

    SoundVis = false;
    PlayEventSound(kSoundOver);
    PlayWaveFile("chord.wav");
    EXPECT_EQ(ui.sounds.size(), 2u);
}
