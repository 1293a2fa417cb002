/*
 * Moves settings between memory and the two profile files, taking screen and window measurements
 * from the host. Saving loads both files again before writing the settings into them.
 */
#include "core/app/settings.h"

#include "core/platform/host.h"
#include "core/platform/profile.h"

namespace trovel {

void LoadSettings(const Paths& paths, Settings& settings, NetworkTable& nets)
{
    const ProfileFile ini = ProfileFile::Load(paths.IniPath);
    const ProfileFile win = ProfileFile::Load(paths.WinIniPath());
    ReadSettings(settings, ini, win, host().screenTwips());
    LoadNetworks(nets, ini);
}

void SaveSettings(const Paths& paths, Settings& settings)
{
    ProfileFile ini = ProfileFile::Load(paths.IniPath);
    ProfileFile win = ProfileFile::Load(paths.WinIniPath());
    WriteSettings(settings, ini, win, host().mainPlacement());
    ErrorTrap errors;
    std::string error;
    // Each save is tried even if the other fails; failures are gathered and reported together.
    if (!ini.save(&error)) errors.note(error);
    if (!win.save(&error)) errors.note(error);
    errors.report();
}

}  // namespace trovel
