// Playing the event sounds: the wave file of each event from the settings, while sounds are on.
#pragma once

#include <string>

#include "core/platform/paths.h"
#include "core/prefs/settings.h"
#include "core/prefs/sound_table.h"

namespace trovel {

class SoundPlayer {
public:
    // Plays by the settings (SoundVis, SoundWaves); bare names are found in the folders of
    // `paths`.
    SoundPlayer(const Settings& settings, const Paths& paths) : settings_(settings), paths_(paths) { }

    // Plays the wave file of event n when sounds are on and the event has one.
    void playEvent(int n) const;
    // The file that event n would play now: "" when sounds are off, the event has no sound or
    // its wave file is not found. For code that plays the sound through a Host it is handed.
    std::string eventFile(int n) const;
    // Plays a wave file by name when sounds are on (the single-instance message's "chord.wav").
    void playWave(const std::string& wave) const;
    // The file a wave name stands for: a full path as it is; a bare or relative name is looked
    // up in WindowsDir, then in ProgramDir. "" when no such file exists.
    std::string resolve(const std::string& wave) const;

private:
    const Settings& settings_;
    const Paths& paths_;
};

// Writes the program's own "chord.wav" and "tada.wav" into WindowsDir when they are missing.
void EnsureDefaultWaves(const Paths& paths);

}  // namespace trovel
