/*
 * Maps a limit number to its text, plays the sound and then shows the box through the host; other
 * numbers return before either happens.
 */
#include "core/data/limit_messages.h"

#include "core/platform/host.h"
#include "core/prefs/sound_events.h"

namespace trovel {

void ShowLimitMessage(const SoundPlayer& sounds, int n)
{
    const char* text = nullptr;
    switch (n) {
    case 5: text = "50個以上ウィンドウを表示できません。"; break;
    case 6: text = "10000行を超えましたこれ以上開けません。"; break;
    case 7: text = "25個以上ウィンドウを表示できません。"; break;
    default: return;
    }
    sounds.playEvent(kSoundOver);
    host().message(text, Buttons::Ok, Icon::Critical);
}

}  // namespace trovel
