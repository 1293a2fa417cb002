// Text of the batch tool's messages as it goes to the terminal.
#pragma once

#include <string>
#include <string_view>

namespace trovel::cli {

// `utf8` with every control character shown in caret form, so that text quoted from a log
// cannot drive the terminal: ESC as "^[", the other C0 controls as "^@".."^_", DEL as "^?".
// Line feeds are the messages' own line breaks and stay.
std::string TerminalText(std::string_view utf8);

}  // namespace trovel::cli
