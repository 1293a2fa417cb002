// Qt's own texts in Japanese, as every other text of the program is: the standard dialogs (files,
// fonts, printing), the system menu of the child windows and the standard buttons.
#pragma once

#include <QLibraryInfo>
#include <QString>

class QTranslator;

namespace trovel::gui {

// Loads "qtbase_ja.qm" from `folder` into `translator` and installs it in the application.
// False when the file is missing or unreadable: Qt's texts then stay English and the program
// runs on.
bool InstallQtTranslations(QTranslator& translator,
                           const QString& folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath));

}  // namespace trovel::gui
