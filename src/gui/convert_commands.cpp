#include "gui/convert_commands.h"

#include "core/app/globals.h"
#include "core/import/convert_command.h"
#include "core/platform/host.h"
#include "core/prefs/sound_events.h"

namespace trovel::gui {

void mnuOptYui_Click() { RunConvertCommand(ConvertKind::Yui, host(), DatDir, EventSoundFile(kSoundDatYui)); }

void mnuOptPack_Click() { RunConvertCommand(ConvertKind::Pack, host(), DatDir, EventSoundFile(kSoundDatPack)); }

}  // namespace trovel::gui
