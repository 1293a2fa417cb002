/*
 * Plays sound events and a named wave through the program state and reads back from the scripted
 * host which files were played.
 */
#include <gtest/gtest.h>

#include "core/app/program_state.h"
#include "core/prefs/sound_events.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

using namespace trovel;

TEST(Sounds, EventsPlayTheirWaveFileWhenSoundsAreOn)
{
    trovel::test::ProgramHome home;
    trovel::ProgramState& state = home.state();
    trovel::Settings& settings = state.settings;
    trovel::test::ScriptedHost ui;
    EnsureDefaultWaves(state.paths);
    const std::string chord = state.paths.WindowsDir + "chord.wav";
    const std::string data = trovel::test::ReadBytes(chord);
    // A plain PCM wave file has a 44-byte header, so a longer file also holds sample data.
    ASSERT_GT(data.size(), 44u);
    EXPECT_EQ(data.substr(0, 4), "RIFF");
    EXPECT_EQ(data.substr(8, 8), "WAVEfmt ");

    home.dir().write("own.wav", "RIFF");
    settings.SoundWaves[kSoundDatAdd] = "own.wav";       // found in ProgramDir
    settings.SoundWaves[kSoundMarkChange] = "nope.wav";  // found nowhere: silence
    state.sounds.playEvent(kSoundOver);
    state.sounds.playEvent(kSoundProgStart);  // "not"
    state.sounds.playEvent(kSoundDatAdd);
    state.sounds.playEvent(kSoundMarkChange);
    state.sounds.playEvent(99);
    // Exactly two entries: the event set to "not", the wave found nowhere and the unknown number
    // 99 reach the host with nothing.
    EXPECT_EQ(ui.sounds, (std::vector<std::string>{chord, state.paths.ProgramDir + "own.wav"}));

    settings.SoundVis = false;
    state.sounds.playEvent(kSoundOver);
    state.sounds.playWave("chord.wav");
    // The count stays at 2, so SoundVis silences a wave played by name as well as an event.
    EXPECT_EQ(ui.sounds.size(), 2u);
}
