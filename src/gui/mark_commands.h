// The commands of the options menu that work on marks: "マーク変更(&C)" (toolbar button 30)
// and "ダウンロードリスト作成(&D)" (toolbar button 29). Each shows its dialog modally over the
// main window.
#pragma once

#include "core/app/program_state.h"

class QWidget;

namespace trovel::gui {

void ShowMarkChange(ProgramState& state, QWidget* mainWindow);
void ShowDownloadList(ProgramState& state, QWidget* mainWindow);

}  // namespace trovel::gui
