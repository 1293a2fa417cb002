/*
 * Computes window rectangles by plain arithmetic, cutting sizes to the area before working out
 * positions.
 */
#include "core/app/window_layout.h"

#include <algorithm>

namespace trovel {

Rect FitInside(const Rect& r, const Rect& area)
{
    Rect out = r;
    out.width = std::min(r.width, std::max(0, area.width));
    out.height = std::min(r.height, std::max(0, area.height));
    // The size is cut first because the furthest left edge depends on it: in an area 0 to 100
    // wide, a window 30 wide at 90 moves to 70.
    out.left = std::clamp(r.left, area.left, area.right() - out.width);
    out.top = std::clamp(r.top, area.top, area.bottom() - out.height);
    return out;
}

std::vector<Rect> CascadeRects(const Rect& area, int count, int width, int height, int step)
{
    std::vector<Rect> out;
    if (count <= 0) return out;
    const int w = std::clamp(width, 1, std::max(1, area.width));
    const int h = std::clamp(height, 1, std::max(1, area.height));
    out.reserve(static_cast<std::size_t>(count));
    int offset = 0;
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            offset += std::max(0, step);
            // One offset serves both directions, so leaving either side restarts both: 60 x 60
            // windows in a 100 x 100 area with step 20 stand at 0, 20, 40, then 0.
            if (offset + w > area.width || offset + h > area.height) offset = 0;
        }
        out.push_back({area.left + offset, area.top + offset, w, h});
    }
    return out;
}

}  // namespace trovel
