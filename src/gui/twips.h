// Twips and pixels: 1440 twips per inch, so 15 twips per pixel at 96 dpi.
#pragma once

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace trovel::gui {

inline double LogicalDpi()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    const double dpi = s ? s->logicalDotsPerInchX() : 96.0;
    return dpi > 0 ? dpi : 96.0;
}

inline int ToPixels(double twips) { return static_cast<int>(std::lround(twips * LogicalDpi() / 1440.0)); }
inline int ToTwips(double pixels) { return static_cast<int>(std::lround(pixels * 1440.0 / LogicalDpi())); }

}  // namespace trovel::gui
