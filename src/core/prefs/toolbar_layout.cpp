/*
 * Converts the toolbar layout between its comma-separated text and a fixed array of entries.
 */
#include "core/prefs/toolbar_layout.h"

#include "core/text/sjis.h"

namespace trovel {

void ParseToolbarLayout(std::string_view value, ToolbarLayoutEntries& layout)
{
    // Filling first puts an end after the last piece: "14,98" gives 14, 98 and then 99 throughout.
    layout.fill(kLayoutEnd);
    if (value.empty()) value = kDefaultToolbarLayout;
    std::size_t entry = 0;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t comma = value.find(',', pos);
        const std::string_view piece =
            value.substr(pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos);
        layout[entry++] = sj::WholeNumberOf(piece);
        // After entry 60 is filled the rest of the text is ignored.
        if (comma == std::string_view::npos || entry == kLayoutEntries) break;
        pos = comma + 1;
    }
}

std::string FormatToolbarLayout(const ToolbarLayoutEntries& layout)
{
    std::string out;
    for (int v : layout) {
        if (!out.empty()) out += ',';
        out += std::to_string(v);
        // Entries after the first end are dropped; a layout without one is written in full.
        if (v == kLayoutEnd) break;
    }
    return out;
}

}  // namespace trovel
