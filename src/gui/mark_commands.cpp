/*
 * Hands each command's state and main window unchanged to the dialog class that does the work.
 */
#include "gui/mark_commands.h"

#include "gui/frm_macro.h"
#include "gui/frm_mark.h"

namespace trovel::gui {

void ShowMarkChange(ProgramState& state, QWidget* mainWindow) { frmMark::ShowModal(state, mainWindow); }

void ShowDownloadList(ProgramState& state, QWidget* mainWindow) { frmMacro::ShowModal(state, mainWindow); }

}  // namespace trovel::gui
