// Shift-JIS text converted to UTF-8 in parts on several threads, for writing long outputs: the
// conversion takes far longer than producing the bytes, and a line end is never part of a
// character, so the parts, cut after line ends, convert to exactly what the whole converts to.
#pragma once

#include <string>
#include <string_view>

namespace trovel::cli {

// ToUtf8(sjis), converted in parts of at least a few hundred kilobytes each on as many threads
// as help (none for short texts).
std::string ToUtf8InParts(std::string_view sjis);

}  // namespace trovel::cli
