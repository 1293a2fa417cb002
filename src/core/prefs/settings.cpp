#include "core/prefs/settings.h"

namespace trovel {

Settings::Settings(const std::string& programDir) : MacroDir(programDir + "DOWNDATA"), HedDir(programDir + "TEMP")
{
    ParseToolbarLayout({}, ToolbarLayout);
    for (int n = 0; n < kSoundEventCount; ++n)
        SoundWaves[static_cast<std::size_t>(n)] = SoundEvents()[static_cast<std::size_t>(n)].defaultWave;
}

}  // namespace trovel
