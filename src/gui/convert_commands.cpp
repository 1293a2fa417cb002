/*
 * Both handlers start the same conversion routine on the configured data folder, differing only in
 * the kind and the event sound passed along.
 */
#include "gui/convert_commands.h"

#include "core/import/convert_command.h"
#include "core/platform/host.h"

namespace trovel::gui {

void mnuOptYui_Click(ProgramState& state)
{
    RunConvertCommand(ConvertKind::Yui, host(), state.settings.DatDir, state.sounds.eventFile(kSoundDatYui));
}

void mnuOptPack_Click(ProgramState& state)
{
    RunConvertCommand(ConvertKind::Pack, host(), state.settings.DatDir, state.sounds.eventFile(kSoundDatPack));
}

}  // namespace trovel::gui
