/*
 * Each command gives the shared font routine a record kind and a callback that shows the modal
 * font dialog; the window font alone has follow-up work.
 */
#include "gui/font_commands.h"

#include "core/app/font_command.h"
#include "core/platform/host.h"
#include "gui/font_dialog.h"
#include "gui/frm_main.h"

namespace trovel::gui {

void mnuPrintFont_Click(ProgramState& state, QWidget* parent)
{
    RunFontCommand(
        state.settings, state.paths, FontRecordKind::Print,
        [parent](const FontRecord& preset) { return frmFont::Choose(preset, FontRecordKind::Print, parent); }, host());
}

void mnuSetFont_Click(ProgramState& state, frmMain& main)
{
    const bool chosen = RunFontCommand(
        state.settings, state.paths, FontRecordKind::Child,
        [&main](const FontRecord& preset) { return frmFont::Choose(preset, FontRecordKind::Child, &main); }, host());
    // After a cancelled dialog the open windows keep their font and need no new measuring.
    if (chosen) {
        WaitCursor wait;
        main.applyChildFont();
    }
}

}  // namespace trovel::gui
