// The Japanese fonts: the designed "標準ゴシック", "ＭＳ ゴシック" and "System" are replaced by an
// installed Japanese font.
#pragma once

#include <QFont>
#include <QString>

#include "core/app/font_command.h"

namespace trovel::gui {

// The family to use for a designed font name: IPAGothic, then Noto Sans Mono CJK JP, then the
// system's fixed-pitch font. A name that is installed as it stands is kept.
QString JapaneseFamily(const QString& designedName = {});

// A font of the family above at the given point size.
QFont JapaneseFont(const QString& designedName, double pointSize);

// The font of a record: a designed name stands for the Japanese family, as above.
QFont RecordQFont(const FontRecord& record);

// Makes the Japanese family the application's font, so that every widget shows Japanese text.
void ApplyJapaneseUiFont();

// True when one of the Japanese families is installed.
bool JapaneseFontInstalled();

}  // namespace trovel::gui
