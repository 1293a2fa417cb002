// The program's own artwork, drawn in code: the 39 toolbar icons and their greyed twins, the
// raised and pressed button frames, the program icon and the title logo.
//
// All pictures are pixel art in the classic 16 colours on a transparent background (the logo
// is opaque). `scale` draws them for high-dpi screens: the pixmap has round(size * scale)
// device pixels, every design pixel becomes a crisp block, and the device pixel ratio is set
// to `scale`, so the pixmap keeps its logical size.
#pragma once

#include <QPixmap>

namespace trovel::gui {

inline constexpr int kToolIconSize = 20;   // logical pixels, square
inline constexpr int kToolFrameSize = 25;  // logical pixels, square
inline constexpr int kLogoWidth = 303;
inline constexpr int kLogoHeight = 153;

// The icon of toolbar button n (0..38), 20 x 20. Any other n gives a fully transparent pixmap
// of the same size.
QPixmap ButtonIcon(int n, qreal scale = 1.0);

// The greyed (disabled) twin of ButtonIcon(n): the icon's shape in grey 808080 over a white
// copy one pixel to the lower right. Same size; transparent for any other n.
QPixmap ButtonIconGrey(int n, qreal scale = 1.0);

// The button's raised frame (25 x 25: black rim, white light at the top and left, a grey
// shadow at the bottom and right, face colour C0C0C0). The icon goes 2 pixels in from the
// top-left corner.
QPixmap RaisedFrame(qreal scale = 1.0);

// The pressed frame (25 x 25: black rim, grey shadow at the top and left). The icon goes 3
// pixels in from the top-left corner.
QPixmap SunkenFrame(qreal scale = 1.0);

// The program's icon, size x size device pixels (designed at 32 x 32; multiples of 32 stay
// crisp, other sizes are resampled). A size below 1 gives a null pixmap.
QPixmap ProgramIcon(int size = 32);

// The title logo, 303 x 153: the name "Trovel for Windows" and the program's emblem.
QPixmap LogoBitmap(qreal scale = 1.0);

}  // namespace trovel::gui
