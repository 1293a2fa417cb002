// Documents put into the document table directly, for tests that need open windows without
// files.
#pragma once

#include <string>

#include "core/data/doc_table.h"

namespace trovel::test {

// Occupies a slot as an open window whose caption is `caption` (Shift-JIS, "<name> [<label>]",
// the name empty for a document without a network), as opening a file leaves it.
inline DocSlot& OpenSlot(DocTable& docs, int slot, const std::string& caption, int netIndex = 0)
{
    docs.open(slot);
    DocSlot& d = docs[slot];
    const std::size_t open = caption.find(" [");
    d.captionName = caption.substr(0, open);
    d.captionLabel = open == std::string::npos ? std::string() : caption.substr(open + 2);
    if (!d.captionLabel.empty() && d.captionLabel.back() == ']') d.captionLabel.pop_back();
    d.netIndex = netIndex;
    return d;
}

}  // namespace trovel::test
