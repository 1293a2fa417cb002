#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>

#include "gui/fonts.h"

using namespace trovel::gui;

// The designed font names stand for the installed Japanese font, which must really be used for
// Japanese text.
TEST(Fonts, DesignedNamesResolveToTheJapaneseFont)
{
    for (const char* designed : {"標準ゴシック", "ＭＳ ゴシック", "System"}) {
        const QFont f = JapaneseFont(QString::fromUtf8(designed), 10);
        EXPECT_TRUE(QFontInfo(f).family().contains("IPA", Qt::CaseInsensitive) ||
                    QFontInfo(f).family().contains("Noto", Qt::CaseInsensitive))
            << designed << " -> " << QFontInfo(f).family().toStdString();
        EXPECT_TRUE(QFontMetrics(f).inFont(QChar(0x8868)));  // 表
    }
}
