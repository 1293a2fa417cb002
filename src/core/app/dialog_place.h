// Where dialogs stand: centred over the main window's inner area, pushed 800 twips down below
// its menu and toolbar, never off the top or left of the screen.
#pragma once

namespace trovel {

// The left edge (twips) for a dialog `width` twips wide.
int CenterLeft(double width);
// The top edge (twips) for a dialog `height` twips high.
int CenterTop(double height);

}  // namespace trovel
