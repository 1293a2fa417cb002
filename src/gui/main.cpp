#include <QApplication>

#include "core/platform/host.h"
#include "gui/fonts.h"
#include "gui/frm_main.h"
#include "gui/qt_host.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Trovel"));
    trovel::gui::ApplyJapaneseUiFont();
    trovel::gui::QtHost qtHost;
    trovel::SetHost(&qtHost);
    trovel::gui::frmMain w;
    qtHost.setMainWindow(&w);
    w.Form_Load();
    w.show();
    const int rc = app.exec();
    trovel::SetHost(nullptr);
    return rc;
}
