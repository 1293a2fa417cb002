// A file that several runs of the program may append to at once, such as the day's deletion
// list: each append opens the file, takes an exclusive lock on it, writes and closes, so that
// the lines of two runs never mix and a run that removes the file (because it holds nothing
// worth keeping) never does so under another run's feet.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace trovel {

// Appends `bytes` to the file at `path`, creating it when missing. A file that is empty gets
// `firstLine` before them; one whose last byte is no line end gets CR LF first. Returns the
// system's error text, empty on success.
std::string AppendShared(const std::string& path, std::string_view firstLine, std::string_view bytes);

// Removes the file at `path` when it is shorter than `minimum` bytes, under the same lock, so
// that no append of another run is lost. A missing file is left alone.
void RemoveSharedIfShort(const std::string& path, std::size_t minimum);

}  // namespace trovel
