#include "gui/frm_main.h"

#include <QCloseEvent>
#include <QMdiArea>

#include "core/app/globals.h"
#include "core/app/settings.h"
#include "core/prefs/sound_events.h"
#include "gui/twips.h"

namespace trovel::gui {

frmMain::frmMain() : mdi_(new QMdiArea(this))
{
    setCentralWidget(mdi_);
    setWindowTitle(QStringLiteral("Trovel for Windows"));
}

void frmMain::Form_Load()
{
    WaitCursor wait;
    InitGlobals();
    LoadSettings();
    EnsureDefaultWaves();
    const Placement& p = MainPlacement;
    setGeometry(ToPixels(p.left), ToPixels(p.top), ToPixels(p.width), ToPixels(p.height));
    if (p.state == 2) setWindowState(Qt::WindowMaximized);
    else if (p.state == 1) setWindowState(Qt::WindowMinimized);
}

void frmMain::closeEvent(QCloseEvent* event)
{
    SaveSettings();
    PlayEventSound(kSoundProgEnd);
    event->accept();
}

}  // namespace trovel::gui
