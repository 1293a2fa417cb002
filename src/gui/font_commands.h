// The two font commands: the print font (File menu, toolbar button 8) and the font of the
// document windows (Settings menu, toolbar button 24).
#pragma once

#include "core/app/program_state.h"

class QWidget;

namespace trovel::gui {

class frmMain;

// The font dialog preset from the print font; after OK the record and its keys of QX.INI.
void mnuPrintFont_Click(ProgramState& state, QWidget* parent);
// The same for the window font; after OK every open window takes the new font.
void mnuSetFont_Click(ProgramState& state, frmMain& main);

}  // namespace trovel::gui
