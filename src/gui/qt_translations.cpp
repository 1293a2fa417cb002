/*
 * Loads Qt's Japanese catalogue into a translator that the caller owns and must keep alive while
 * installed.
 */
#include "gui/qt_translations.h"

#include <QCoreApplication>
#include <QTranslator>

namespace trovel::gui {

bool InstallQtTranslations(QTranslator& translator, const QString& folder)
{
    if (!translator.load(QStringLiteral("qtbase_ja"), folder)) return false;
    return QCoreApplication::installTranslator(&translator);
}

}  // namespace trovel::gui
