// The toolbar layout as the settings store it: up to 61 entries (0..60), each a button number
// 0..38, 98 for a gap or 99 for the end.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace trovel {

constexpr int kLayoutEntries = 61;
constexpr int kLayoutGap = 98;
constexpr int kLayoutEnd = 99;
inline constexpr std::string_view kDefaultToolbarLayout =
    "14,98,0,1,2,3,4,5,98,6,98,9,10,11,12,13,98,15,98,16,17,18,19,20,21,98,28,29,98,38,99";

using ToolbarLayoutEntries = std::array<int, kLayoutEntries>;

// Reads a "ToolBar" value into entries 0..60 as the settings file stores it: pieces between
// commas as whole numbers, at most 61 entries; an empty value gives the default layout.
// Entries not filled are set to 99.
void ParseToolbarLayout(std::string_view value, ToolbarLayoutEntries& layout);

// The "ToolBar" text of a layout, up to and including its first 99.
std::string FormatToolbarLayout(const ToolbarLayoutEntries& layout);

}  // namespace trovel
