// The three limit messages: 5 = 50 data windows, 6 = 10000 records, 7 = 25 result windows.
#pragma once

#include "core/prefs/sound_events.h"

namespace trovel {

// The message box of limit n, after the sound of event "Over".
void ShowLimitMessage(const SoundPlayer& sounds, int n);

}  // namespace trovel
