// Colours as the settings store them: &H00BBGGRR values, and &H80000008 for the palette's
// window-text colour.
#pragma once

#include <QColor>

#include "core/prefs/settings.h"

namespace trovel::gui {

// The colour of a stored value; the system colour values take `system` instead.
inline QColor FromBgr(Colour value, QColor system = QColor(Qt::black))
{
    const auto v = static_cast<std::uint32_t>(value);
    if (v & 0x80000000u) return system;
    return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>((v >> 16) & 0xFF));
}

// The stored value of a colour.
inline Colour ToBgr(const QColor& c)
{
    return static_cast<Colour>(static_cast<std::uint32_t>(c.red()) | (static_cast<std::uint32_t>(c.green()) << 8) |
                               (static_cast<std::uint32_t>(c.blue()) << 16));
}

}  // namespace trovel::gui
