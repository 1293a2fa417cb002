// A long Shift-JIS output written as UTF-8 piece by piece: a line end is never part of a
// character, so pieces cut after line ends convert to exactly what the whole converts to, and
// the converted text never has to be held whole beside the original.
#pragma once

#include <cstdio>
#include <string_view>

namespace trovel::cli {

// Writes ToUtf8(sjis) to `out`: a short text through one buffer used again for each piece, a
// long one converted in parts on as many threads as help. False when a write failed.
bool WriteAsUtf8(std::string_view sjis, std::FILE* out);

}  // namespace trovel::cli
