/*
 * Rewrites control bytes one by one; bytes from 0x80 up pass unchanged, so the multibyte
 * characters of UTF-8 stay whole.
 */
#include "cli/terminal_text.h"

namespace trovel::cli {

std::string TerminalText(std::string_view utf8)
{
    std::string out;
    // A lower bound only: each escaped byte takes two.
    out.reserve(utf8.size());
    for (const char c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\n' || (u >= 0x20 && u != 0x7F)) {
            out.push_back(c);
        } else {
            out.push_back('^');
            out.push_back(static_cast<char>(u ^ 0x40));  // 0x1B -> '[', 0x01 -> 'A', 0x7F -> '?'
        }
    }
    return out;
}

}  // namespace trovel::cli
