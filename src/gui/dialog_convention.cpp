#include "gui/dialog_convention.h"

#include <QScreen>
#include <QWidget>

#include "core/app/dialog_place.h"
#include "core/app/window_layout.h"
#include "gui/twips.h"

namespace trovel::gui {

namespace {

// The dialog's size with its window frame. Before it is first shown the frame is not known yet;
// the main window's frame, which the window manager draws alike, stands in for it.
QSize FramedSize(const QWidget* dialog)
{
    QSize s = dialog->frameGeometry().size().expandedTo(dialog->size());
    const QWidget* main = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    if (s == dialog->size() && main && main->isVisible()) s += main->frameGeometry().size() - main->geometry().size();
    return s;
}

}  // namespace

void PlaceOverMain(QWidget* dialog)
{
    dialog->adjustSize();
    const QSize s = FramedSize(dialog);
    const Rect placed{ToPixels(CenterLeft(ToTwips(s.width()))), ToPixels(CenterTop(ToTwips(s.height()))), s.width(),
                      s.height()};
    // Over a main window low on the screen the convention puts the dialog past its bottom edge.
    const QWidget* anchor = dialog->parentWidget() ? dialog->parentWidget()->window() : dialog;
    const QScreen* screen = anchor->screen() ? anchor->screen() : QGuiApplication::primaryScreen();
    Rect inside = placed;
    if (screen) {
        const QRect a = screen->availableGeometry();
        inside = FitInside(placed, {a.x(), a.y(), a.width(), a.height()});
    }
    dialog->move(inside.left, inside.top);
}

}  // namespace trovel::gui
