// Conversions at the boundary between content (Shift-JIS bytes) and Qt text.
#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "core/text/codec.h"

namespace trovel::gui {

inline QString FromUtf8(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
inline QString FromSjis(std::string_view s) { return FromUtf8(ToUtf8(s)); }
inline std::string ToStd(const QString& s) { return s.toStdString(); }

}  // namespace trovel::gui
