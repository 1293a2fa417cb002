/*
 * Turns a layout into button positions, places the tip, and tracks one press through down, moveTo
 * and up. The press state lives in pressed_ and button_; button_ keeps its old value after a
 * release, so pressed_ decides whether it counts.
 */
#include "core/app/toolbar_model.h"

namespace trovel {

std::vector<PlacedButton> LayoutToolbar(const std::array<int, kLayoutEntries>& layout)
{
    std::vector<PlacedButton> out;
    int x = kToolbarStartX;
    for (int entry : layout) {
        if (entry == kLayoutEnd) break;
        if (entry == kLayoutGap) {
            // A gap widens the distance to the next button: button, gap, button gives left edges
            // 120 and 525 (120 + 375 + 30).
            x += kToolbarGap;
        } else if (entry >= 0 && entry < kButtonCount) {
            out.push_back({entry, x});
            x += kFrameSize;
        }
    }
    return out;
}

int TipLeft(int frameLeft, int tipWidth, int toolbarWidth)
{
    const int right = frameLeft + kFrameSize + 30;
    // With a toolbar width of 6000, a frame at 5500 and a tip of 900, the right side would end at
    // 6805, past 5940, so the tip goes to 4570.
    if (right + tipWidth > toolbarWidth - 60 && frameLeft - tipWidth - 30 > 0) return frameLeft - 30 - tipWidth;
    return right;
}

bool ToolbarPress::down(int n, bool enabled, bool startupFinished)
{
    if (!startupFinished || !enabled) return false;
    pressed_ = true;
    button_ = n;
    return true;
}

void ToolbarPress::moveTo(bool insideFrame)
{
    // Leaving the frame ends the press for good: moving back in does not sink the button again,
    // and up then returns nothing.
    if (pressed_ && !insideFrame) pressed_ = false;
}

std::optional<int> ToolbarPress::up(bool insideFrame)
{
    const bool was = pressed_;
    pressed_ = false;
    if (was && insideFrame) return button_;
    return std::nullopt;
}

}  // namespace trovel
