/*
 * Computes dialog positions in twips from the main window's inner rectangle, rounding halves to
 * even and giving 0 for a negative result.
 */
#include "core/app/dialog_place.h"

#include "core/platform/host.h"
#include "core/text/sjis.h"

namespace trovel {

int CenterLeft(double width)
{
    const Placement m = host().mainInner();
    const double v = m.left + m.width / 2.0 - width / 2.0;
    return v < 0 ? 0 : static_cast<int>(sj::RoundHalfEven(v));
}

int CenterTop(double height)
{
    const Placement m = host().mainInner();
    // With top 1000, height 6000 and a dialog 3000 high: 800 + 1000 + 3000 - 1500 = 3300.
    const double v = 800 + m.top + m.height / 2.0 - height / 2.0;
    return v < 0 ? 0 : static_cast<int>(sj::RoundHalfEven(v));
}

}  // namespace trovel
