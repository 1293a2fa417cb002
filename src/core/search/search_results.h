// The windows of a finished run: every completed result set becomes a window of its own.
#pragma once

#include <vector>

#include "core/data/doc_table.h"

namespace trovel {

// For each completed result set (the slots a run's results() names, in order): a window is
// created, with "*" in front of its title (the result has never been saved), showing the first
// line; the slot becomes the current one. A window that cannot be built frees its slot again
// with the lack-of-memory message.
void OpenSearchResults(DocTable& docs, const std::vector<int>& sets);

}  // namespace trovel
