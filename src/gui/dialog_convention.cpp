#include "gui/dialog_convention.h"

#include <QWidget>

#include "core/app/dialog_place.h"
#include "gui/twips.h"

namespace trovel::gui {

void PlaceOverMain(QWidget* dialog)
{
    dialog->adjustSize();
    const QSize s = dialog->frameGeometry().size().expandedTo(dialog->size());
    dialog->move(ToPixels(CenterLeft(ToTwips(s.width()))), ToPixels(CenterTop(ToTwips(s.height()))));
}

}  // namespace trovel::gui
