/*
 * Works leftwards from the right edge, so each position depends on the one found before it.
 */
#include "core/app/status_layout.h"

#include <algorithm>

namespace trovel {

StatusLayout LayoutStatusBar(int innerWidth, int indicatorWidth, const int counterWidth[3])
{
    StatusLayout s;
    s.indicatorLeft = innerWidth - 120 - indicatorWidth;
    int left = s.indicatorLeft;
    for (int i = 2; i >= 0; --i) {
        left -= 60 + counterWidth[i];
        s.counterLeft[i] = left;
    }
    // 180 is helpLeft plus a 60-twip gap; the minimum of 15 holds when a narrow window leaves no
    // room.
    s.helpWidth = std::max(15, s.counterLeft[0] - 180);
    return s;
}

}  // namespace trovel
