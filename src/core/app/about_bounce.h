// The bouncing icon of the About box: where the icon stands and where it is heading, in twips,
// inside the dialog's inner area. Every tick moves it one step down or up and one step right or
// left. Going down it turns upwards once its bottom edge plus kEdgeGap reaches the inner height,
// going up it turns downwards once its top is at or above 0; the horizontal movement works the
// same with the inner width. It starts moving down and to the right.
//
// A whole step from just short of the turning point would carry the icon past the edge (up to
// 60 twips past the bottom or right, up to 119 above the top or left of the area), so a step is
// cut short at the edge: the icon stays inside the area whatever its size. When the area is
// smaller than the icon, the icon stays at the upper left corner.
#pragma once

namespace trovel {

class AboutBounce {
public:
    static constexpr int kStep = 120;    // twips per tick, on each axis
    static constexpr int kEdgeGap = 60;  // twips before the bottom or right edge where it turns

    // innerWidth × innerHeight is the area the icon moves in; left and top its start position
    // (moved inside the area when outside it). Negative sizes count as 0.
    AboutBounce(int innerWidth, int innerHeight, int iconWidth, int iconHeight, int left = 0, int top = 0);

    // One timer tick: moves the icon, then turns it where it has reached a turning point.
    void tick();

    int left() const { return left_; }
    int top() const { return top_; }
    int iconWidth() const { return iconWidth_; }
    int iconHeight() const { return iconHeight_; }
    int innerWidth() const { return innerWidth_; }
    int innerHeight() const { return innerHeight_; }
    bool movingDown() const { return down_; }
    bool movingRight() const { return right_; }

private:
    // One axis of a tick: pos moves by a step in its direction, kept within [0, area - size]
    // (0 when the icon is larger than the area), and the direction turns at the turning points.
    static void Step(int& pos, bool& forward, int size, int area);

    int innerWidth_, innerHeight_;
    int iconWidth_, iconHeight_;
    int left_, top_;
    bool down_ = true;
    bool right_ = true;
};

}  // namespace trovel
