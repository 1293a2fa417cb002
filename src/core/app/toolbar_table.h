// The toolbar's 39 buttons (0..38); their layout is a setting (prefs/toolbar_layout.h).
#pragma once

#include <array>
#include <string>

#include "core/app/commands.h"
#include "core/prefs/toolbar_layout.h"

namespace trovel {

constexpr int kButtonCount = 39;

struct ToolButton {
    std::string caption;  // the tip, UTF-8
    std::string help;     // the status-bar help text, UTF-8
    Cmd command;
    EnableRule rule;
};

using ToolButtonTable = std::array<ToolButton, kButtonCount>;

// The button table with its captions and help texts (buttons 9..13 as "&n (ﾅｼ)", until the
// recent-file list names its entries there).
ToolButtonTable MakeToolButtons();

}  // namespace trovel
