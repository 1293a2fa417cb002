// The 16 sound events: each has a caption, a key of section "Sounds" and a default wave file.
#pragma once

#include <array>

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

struct SoundEventInfo {
    const char* caption;      // UTF-8, shown in the sounds dialog
    const char* key;          // key of section "Sounds"
    const char* defaultWave;  // a bare file name, or "not"
};

// Events 0..15.
const std::array<SoundEventInfo, kSoundEventCount>& SoundEvents();

}  // namespace trovel
