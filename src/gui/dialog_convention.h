// Every dialog places itself over the main window with CenterLeft and CenterTop once its size
// is known. Layouts size the controls, so the design's scaling by the font size comes free.
#pragma once

class QWidget;

namespace trovel::gui {

// Sizes the dialog to its contents (not below its current minimum) and moves it to
// CenterLeft/CenterTop, then as little as needed to keep it inside the screen's available area.
void PlaceOverMain(QWidget* dialog);

}  // namespace trovel::gui
