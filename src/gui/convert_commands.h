// The data conversions of the options menu: "データ変更(ゆいNETの999)(&Y)" (toolbar button 31)
// and "データ変更(PACK13000)(&P)" (toolbar button 32), over the program's settings.
#pragma once

namespace trovel::gui {

void mnuOptYui_Click();
void mnuOptPack_Click();

}  // namespace trovel::gui
