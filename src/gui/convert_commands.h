// The data conversions of the options menu: "データ変更(ゆいNETの999)(&Y)" (toolbar button 31)
// and "データ変更(PACK13000)(&P)" (toolbar button 32), over the program's settings.
#pragma once

#include "core/app/program_state.h"

namespace trovel::gui {

void mnuOptYui_Click(ProgramState& state);
void mnuOptPack_Click(ProgramState& state);

}  // namespace trovel::gui
