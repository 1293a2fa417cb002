// Event sounds: 16 events, each with a caption, a settings key and a wave file ("not" = none).
#pragma once

#include <array>
#include <string>

namespace trovel {

constexpr int kSoundEventCount = 16;

enum SoundEvent {
    kSoundProgStart = 0,
    kSoundProgEnd = 1,
    kSoundPrintStop = 2,
    kSoundPrintEnd = 3,
    kSoundSearchStop = 4,
    kSoundSearchEnd = 5,
    kSoundFileInjustice = 6,
    kSoundOver = 7,
    kSoundDatAdd = 8,
    kSoundDatAddMsg = 9,
    kSoundDownList = 10,
    kSoundMarkChange = 11,
    kSoundDatYui = 12,
    kSoundDatPack = 13,
    kSoundHedMake = 14,
    kSoundMacChange = 15,
};

struct SoundEventEntry {
    std::string caption;  // UTF-8, shown in the sounds dialog
    std::string key;      // key of section "Sounds"
    std::string wave;     // a path, a bare file name, or "not"
};

inline std::array<SoundEventEntry, kSoundEventCount> SoundEvents;

// Fills the table with its captions, keys and default wave files.
void InitSoundEvents();

// Plays the wave file of event n when sounds are on and the event has one.
void PlayEventSound(int n);

// The file that event n would play now: "" when sounds are off, the event has no sound or its
// wave file is not found. For code that plays the sound through a Host it is handed.
std::string EventSoundFile(int n);

// Plays a wave file by name when sounds are on (the single-instance message's "chord.wav").
void PlayWaveFile(const std::string& wave);

// The file a wave name stands for: a full path as it is; a bare or relative name is looked up
// in WindowsDir, then in ProgramDir. "" when no such file exists.
std::string ResolveWavePath(const std::string& wave);

// Writes the program's own "chord.wav" and "tada.wav" into WindowsDir when they are missing.
void EnsureDefaultWaves();

}  // namespace trovel
