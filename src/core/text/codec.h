// The one conversion between Shift-JIS (code page 932) content and UTF-8 text for people.
//
// Content is never converted for storage: converted text is for display, messages and file
// system paths only. Japanese literals in the source are UTF-8; where the program compares them
// with content it converts them once through Sj().
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace trovel {

// Shift-JIS bytes to UTF-8; every byte sequence that is not valid CP932 becomes U+FFFD.
std::string ToUtf8(std::string_view sjis);

// UTF-8 to Shift-JIS, or nothing when a character has no CP932 form or the input is not UTF-8.
std::optional<std::string> TryToSjis(std::string_view utf8);

// UTF-8 to Shift-JIS with "?" for every character that CP932 cannot hold.
std::string ToSjis(std::string_view utf8);

// Shorthand for Japanese literals compared with content: Sj("データ名").
inline std::string Sj(std::string_view utf8) { return ToSjis(utf8); }

// Number of characters (code points) of a UTF-8 text, and the code-point slice helpers used by
// the rules that look at the last characters of a path.
int Utf8Len(std::string_view utf8);
std::string_view Utf8Right(std::string_view utf8, int chars);

}  // namespace trovel

namespace trovel {

// The Unicode character (BMP) of one Shift-JIS character of 1 or 2 bytes, for drawing text
// character by character; U+FFFD when the bytes are no character of code page 932.
char16_t SjisCharToUnicode(unsigned char lead, unsigned char trail = 0);

}  // namespace trovel
