// The column heading line of a document as its window and its printout show it.
#pragma once

#include <string>

#include "core/data/doc_table.h"
#include "core/net/network_table.h"

namespace trovel {

// The heading of the slot's network (Shift-JIS); in a search result behind "コマンド        ",
// the 16 characters of the library command with which every result line begins. "" (or the
// prefix alone) for a document without a network.
std::string ColumnHeading(const DocTable& docs, const NetworkTable& nets, int slot);

}  // namespace trovel
