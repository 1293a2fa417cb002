/*
 * Turns the font name of a record into an installed family, and the record into a QFont, by way of
 * JapaneseFamily(), which asks the font database afresh on each call.
 */
#include "gui/fonts.h"

#include <QApplication>
#include <QFontDatabase>

namespace trovel::gui {

namespace {

const char* const kCandidates[] = {"IPAGothic", "IPAゴシック", "Noto Sans Mono CJK JP", "Noto Sans CJK JP"};

}  // namespace

QString JapaneseFamily(const QString& designedName)
{
    const QStringList families = QFontDatabase::families();
    // These names go to the candidates even where a font of that name is installed.
    static const QStringList designed = {QString::fromUtf8("標準ゴシック"), QString::fromUtf8("ＭＳ ゴシック"),
                                         QStringLiteral("System")};
    if (!designedName.isEmpty() && !designed.contains(designedName) && families.contains(designedName))
        return designedName;
    // The order is the preference: the first installed candidate wins.
    for (const char* c : kCandidates)
        if (families.contains(QString::fromUtf8(c))) return QString::fromUtf8(c);
    return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
}

QFont JapaneseFont(const QString& designedName, double pointSize)
{
    QFont f(JapaneseFamily(designedName));
    // Qt accepts only positive point sizes; otherwise the font keeps its default size.
    if (pointSize > 0) f.setPointSizeF(pointSize);
    return f;
}

QFont RecordQFont(const FontRecord& record)
{
    QFont f = JapaneseFont(QString::fromStdString(record.name), record.size > 0 ? record.size : kSystemFontSize);
    f.setBold(record.bold);
    f.setItalic(record.italic);
    f.setStrikeOut(record.strikethru);
    f.setUnderline(record.underline);
    return f;
}

void ApplyJapaneseUiFont()
{
    // Starting from the current font keeps its size and other attributes.
    QFont f = QApplication::font();
    f.setFamily(JapaneseFamily());
    QApplication::setFont(f);
}

bool JapaneseFontInstalled()
{
    const QStringList families = QFontDatabase::families();
    for (const char* c : kCandidates)
        if (families.contains(QString::fromUtf8(c))) return true;
    return false;
}

}  // namespace trovel::gui
