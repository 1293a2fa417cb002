// Where windows stand inside an area: the cascade of the child windows, and the rule that keeps
// a window (a new child window, a dialog) wholly inside the area it belongs to. Coordinates are
// in any one unit (the gui passes pixels).
#pragma once

#include <vector>

namespace trovel {

struct Rect {
    int left = 0, top = 0, width = 0, height = 0;
    int right() const { return left + width; }
    int bottom() const { return top + height; }
    bool operator==(const Rect&) const = default;
};

// `r` moved the least distance that puts it inside `area`; a side longer than the area's is cut
// to it and the window stands at the area's edge.
Rect FitInside(const Rect& r, const Rect& area);

// The places of `count` cascaded windows in `area`, first to last (the last one stands on top):
// each `width` × `height`, cut to what fits the area, each one `step` right of and below the one
// before; a window that would leave the area starts again at the area's top-left corner.
std::vector<Rect> CascadeRects(const Rect& area, int count, int width, int height, int step);

}  // namespace trovel
