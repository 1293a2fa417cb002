/*
 * Checks that InstallQtTranslations() turns Qt's own dialog texts Japanese for as long as its
 * translator lives, and that a folder without the file leaves them in English.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QTranslator>

#include "gui/qt_translations.h"
#include "support/temp_dir.h"

using namespace trovel;
using namespace trovel::gui;

TEST(QtTranslations, QtsOwnTextsTurnJapaneseOnlyWithTheFile)
{
    ASSERT_TRUE(QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_ja.qm"))
        << "qt6-translations-l10n is not installed";
    const char* const lookIn = "Look in:";
    {
        QTranslator t;
        ASSERT_TRUE(InstallQtTranslations(t));
        EXPECT_EQ(QCoreApplication::translate("QFileDialog", lookIn), QString::fromUtf8("アドレス:"));
        EXPECT_EQ(QCoreApplication::translate("QMdiSubWindow", "&Restore"), QString::fromUtf8("元に戻す(&R)"));
    }
    // The translator ended with the block, and QTranslator's destructor takes it off the
    // application, so the source text is back.
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", lookIn), lookIn);
    test::TempDir empty;
    QTranslator missing;
    EXPECT_FALSE(InstallQtTranslations(missing, QString::fromStdString(empty.path().string())));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", lookIn), lookIn);
}
