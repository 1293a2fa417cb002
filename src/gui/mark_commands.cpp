#include "gui/mark_commands.h"

#include "gui/frm_macro.h"
#include "gui/frm_mark.h"

namespace trovel::gui {

void ShowMarkChange(QWidget* mainWindow) { frmMark::ShowModal(mainWindow); }

void ShowDownloadList(QWidget* mainWindow) { frmMacro::ShowModal(mainWindow); }

}  // namespace trovel::gui
