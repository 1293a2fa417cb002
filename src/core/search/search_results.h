// The windows of a finished run: every completed result set becomes a window of its own.
#pragma once

namespace trovel {

// For each result slot from -25 to -1 that holds a completed set ("_/" caption): the caption
// becomes the network's name + " [検索結果]", a window is created with "*" in front of its
// title (the result has never been saved) and shows the first line. A window that cannot be
// built frees its slot again with the lack-of-memory message.
void OpenSearchResults();

}  // namespace trovel
