// The status bar's layout on every resize: from the right edge the insert indicator and the
// three counters, and the help line (with the progress box over it) taking what is left.
#pragma once

namespace trovel {

struct StatusLayout {
    int indicatorLeft = 0;
    int counterLeft[3] = {0, 0, 0};
    int helpLeft = 120;
    int helpWidth = 15;
};

// innerWidth and the widths are in twips; counterWidth[i] is the width of counter i.
StatusLayout LayoutStatusBar(int innerWidth, int indicatorWidth, const int counterWidth[3]);

}  // namespace trovel
