/*
 * Moves an icon about a rectangle, each axis on its own. The constructor brings sizes and start
 * position into range; from then on each tick hands the position and direction of both axes to
 * Step, which changes them in place.
 */
#include "core/app/about_bounce.h"

#include <algorithm>

namespace trovel {

namespace {

int NonNegative(int v) { return std::max(v, 0); }

// The furthest position on an axis at which the icon is still wholly inside the area.
int FurthestPos(int size, int area) { return std::max(area - size, 0); }

}  // namespace

// The sizes are declared before left_ and top_, so they are already set when the clamps read them.
// FurthestPos is never below 0, which std::clamp needs for its range.
AboutBounce::AboutBounce(int innerWidth, int innerHeight, int iconWidth, int iconHeight, int left, int top)
    : innerWidth_(NonNegative(innerWidth)), innerHeight_(NonNegative(innerHeight)), iconWidth_(NonNegative(iconWidth)),
      iconHeight_(NonNegative(iconHeight)), left_(std::clamp(left, 0, FurthestPos(iconWidth_, innerWidth_))),
      top_(std::clamp(top, 0, FurthestPos(iconHeight_, innerHeight_)))
{ }

void AboutBounce::tick()
{
    Step(top_, down_, iconHeight_, innerHeight_);
    Step(left_, right_, iconWidth_, innerWidth_);
}

void AboutBounce::Step(int& pos, bool& forward, int size, int area)
{
    const int furthest = FurthestPos(size, area);
    if (forward) {
        pos = std::min(pos + kStep, furthest);
        // With size 200 and area 1000, 600 goes to 720 and keeps on (980 < 1000); the next step is
        // cut from 840 to 800 and turns.
        if (pos + size + kEdgeGap >= area) forward = false;
    } else {
        pos = std::max(pos - kStep, 0);
        if (pos <= 0) forward = true;
    }
}

}  // namespace trovel
