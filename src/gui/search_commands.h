// The six search commands of the main window (menu items and toolbar buttons 16..21).
#pragma once

#include "core/app/program_state.h"

class QWidget;

namespace trovel::gui {

// Starts a search of kind 1..6 (data name, ID, date, size, reference count, file name): the
// criteria dialog, then, when it was confirmed, the progress window with the main window
// hidden, and at last the main window again with a window for every result set.
void StartSearch(ProgramState& state, QWidget* mainWindow, int kind);

}  // namespace trovel::gui
