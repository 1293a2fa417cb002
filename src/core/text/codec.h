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
// The same into `out`, whose contents it replaces and whose memory it uses again: a caller
// that converts a long text piece by piece keeps one buffer.
void ToUtf8Into(std::string_view sjis, std::string& out);

// Makes ahead what ToUtf8 looks up for every character of two bytes, which ToUtf8 otherwise
// makes row by row as a text first needs them: a caller about to convert a long text can have
// this done on a spare thread meanwhile. Safe to call while other threads convert.
void PrepareToUtf8();

namespace detail {
// ToUtf8 worked out through iconv call by call, which the faster ToUtf8 gives byte for byte.
std::string IconvToUtf8(std::string_view sjis);
}  // namespace detail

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

// How AppendUtf8 writes the characters that the text formats it serves give a meaning.
enum class Utf8Escape {
    None,  // every character as it is
    Json,  // inside a JSON string: '"' and '\' with a backslash, control characters as \u00XX
    Csv,   // inside a quoted CSV field: '"' doubled
};

// Appends the UTF-8 form of a Shift-JIS text character by character, a character as every
// column rule counts it (a lead byte with the byte after it, else one byte): a character that
// code page 932 maps becomes the character that ToUtf8 gives it; a pair with no mapping, a
// lead byte at the end and a single byte with no mapping each become one U+FFFD. Returns the
// number of U+FFFD written.
int AppendUtf8(std::string_view sjis, std::string& out, Utf8Escape escape = Utf8Escape::None);

// The same, telling where characters of the input went: for each of the cutCount character
// positions charCuts[k] (counted from 0, ascending), outCuts[k] becomes the offset in `out` at
// which the UTF-8 form of the character at that position begins, or the end of `out` for a
// position beyond the text.
int AppendUtf8(std::string_view sjis, std::string& out, Utf8Escape escape, const std::size_t* charCuts,
               std::size_t* outCuts, std::size_t cutCount);

// The room that WriteUtf8 needs for a Shift-JIS text of n bytes: a byte becomes at most 3
// bytes of UTF-8 (a pair 3 for its 2), a control character in JSON 6 (\u00XX), and the
// vector scan stores 16 bytes at once.
constexpr std::size_t Utf8Room(std::size_t n, Utf8Escape escape)
{
    return n * (escape == Utf8Escape::Json ? 6 : 3) + 16;
}

// AppendUtf8 into memory of the caller's, which has room for Utf8Room(sjis.size(), escape)
// bytes at out: returns the end of what was written, counts the U+FFFD written in `replaced`,
// and gives outCuts as offsets from out.
char* WriteUtf8(std::string_view sjis, char* out, Utf8Escape escape, const std::size_t* charCuts, std::size_t* outCuts,
                std::size_t cutCount, int& replaced);

}  // namespace trovel
