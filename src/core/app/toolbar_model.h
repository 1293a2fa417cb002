// The toolbar's behaviour without widgets: where the buttons stand, how a press becomes a
// command, and where the caption tip goes.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "core/app/toolbar_table.h"

namespace trovel {

// Geometry in twips: 25 x 25 pixel frames, icons 30 twips inside them.
constexpr int kFrameSize = 375;
constexpr int kToolbarStartX = 120;
constexpr int kToolbarGap = 30;
constexpr int kFrameTop = 45;
constexpr int kIconInset = 30;
constexpr int kIconPressedInset = 45;
constexpr int kToolbarHeight = kFrameSize + 120;

struct PlacedButton {
    int button;  // 0..38
    int left;    // twips; the frame's top is kFrameTop
};

// The buttons of a layout from left to right: a gap adds 30 twips, 99 ends the layout, any
// other value outside 0..38 is passed over.
std::vector<PlacedButton> LayoutToolbar(const std::array<int, kLayoutEntries>& layout);

// The tip's left edge: 30 twips right of the frame, or 30 twips left of it when it would pass
// the toolbar's width minus 60 and there is room on the left.
int TipLeft(int frameLeft, int tipWidth, int toolbarWidth);

// One press of a toolbar button: the mouse went down on a button, may move off it, and comes
// up again. A command runs only when the button comes up inside its frame.
class ToolbarPress {
public:
    // Mouse down with the left button on button n. Returns true when the button goes down
    // (start-up finished and the button enabled).
    bool down(int n, bool enabled, bool startupFinished);
    // The pointer moved while the button is held; outside the frame the press is released
    // without a command.
    void moveTo(bool insideFrame);
    // Mouse up: the button to run, if any.
    std::optional<int> up(bool insideFrame);

    bool pressed() const { return pressed_; }
    // The button shown sunken (-1 for none).
    int sunken() const { return pressed_ ? button_ : -1; }

private:
    bool pressed_ = false;
    int button_ = -1;
};

}  // namespace trovel
