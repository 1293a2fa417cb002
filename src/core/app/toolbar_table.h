// The toolbar's 39 buttons (0..38) and its layout.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/app/commands.h"

namespace trovel {

constexpr int kButtonCount = 39;
constexpr int kLayoutEntries = 61;
constexpr int kLayoutGap = 98;
constexpr int kLayoutEnd = 99;
inline constexpr std::string_view kDefaultToolbarLayout =
    "14,98,0,1,2,3,4,5,98,6,98,9,10,11,12,13,98,15,98,16,17,18,19,20,21,98,28,29,98,38,99";

struct ToolButton {
    std::string caption;  // the tip, UTF-8
    std::string help;     // the status-bar help text, UTF-8
    Cmd command;
    EnableRule rule;
};

inline std::array<ToolButton, kButtonCount> ToolButtons;
// Entries 0..60: a button number, 98 for a gap, 99 for the end.
inline std::array<int, kLayoutEntries> ToolbarLayout;

// Fills the button table with its captions and help texts (buttons 9..13 as "&n (ﾅｼ)").
void InitToolbarTable();

// Reads a "ToolBar" value into entries 0..60 as the settings file stores it: pieces between
// commas as whole numbers, at most 61 entries; an empty value gives the default layout.
// Entries not filled are set to 99.
void ParseToolbarLayout(std::string_view value, std::array<int, kLayoutEntries>& layout);

// The "ToolBar" text of a layout, up to and including its first 99.
std::string FormatToolbarLayout(const std::array<int, kLayoutEntries>& layout);

}  // namespace trovel
