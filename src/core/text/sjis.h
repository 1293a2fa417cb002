// Shift-JIS strings counted in characters.
//
// Content (record lines, header values, log lines, network names) stays Shift-JIS bytes in
// std::string. A character is a lead byte 0x81-0x9F or 0xE0-0xFC together with the byte after
// it, or any other single byte (ASCII, half-width katakana); a lead byte at the very end of a
// text counts as one character. Every column rule of the program counts such characters from 1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace trovel::sj {

// Lead bytes are 81..9F and E0..FC; with bit 5 flipped they are the one range A1..DC.
constexpr bool IsLead(unsigned char c) { return static_cast<unsigned char>((c ^ 0x20) - 0xA1) < 0x3C; }

// Bytes taken by the character that starts at byte offset i (1 or 2).
constexpr std::size_t CharBytes(std::string_view s, std::size_t i)
{
    return (IsLead(static_cast<unsigned char>(s[i])) && i + 1 < s.size()) ? 2 : 1;
}

// Number of characters.
int Len(std::string_view s);

// Byte offset of the character with 0-based index `chars`; s.size() when the text is shorter.
std::size_t ByteOffset(std::string_view s, int chars);

// The number of leading bytes below 0x80 (each a character of its own), looking at no more
// than `limit` bytes.
std::size_t AsciiPrefix(std::string_view s, std::size_t limit);

// The number of leading bytes that are characters of one byte each (no lead byte among them),
// looking at no more than `limit` bytes: within them character c is byte c - 1.
std::size_t SingleBytePrefix(std::string_view s, std::size_t limit);

// The lead bytes of a text as bits: bit i % 64 of bits[i / 64] is set when byte i is a lead
// byte. bits gets (s.size() + 63) / 64 + 1 words, the bits past the text clear, so that the 64
// bits from any offset of the text can be read (LeadBitsFrom).
void LeadBitmap(std::string_view s, std::vector<std::uint64_t>& bits);
// The 64 bits of such a bitmap from byte offset at on.
inline std::uint64_t LeadBitsFrom(const std::uint64_t* bits, std::size_t at)
{
    const std::size_t w = at / 64, b = at % 64;
    return b == 0 ? bits[w] : (bits[w] >> b) | (bits[w + 1] << (64 - b));
}
// SingleBytePrefix(s.substr(at, length), limit) for a limit of at most 64, from the bitmap of s.
inline std::size_t SingleBytePrefixAt(const std::uint64_t* bits, std::size_t at, std::size_t length, std::size_t limit)
{
    const std::uint64_t lead = LeadBitsFrom(bits, at);
    const std::size_t n = length < limit ? length : limit;
    if (lead == 0) return n;
    const auto first = static_cast<std::size_t>(__builtin_ctzll(lead));
    return first < n ? first : n;
}

// Turns the lead bitmap of a text into the bitmap of its trail bytes (the second bytes of its
// double-byte characters), the text cut into lines at the offsets set in lineStarts (a bitmap
// of the same size): each line is read as a text of its own, so that a lead byte at a line's end
// stands alone even where the next line follows it without a line end. A line's characters are
// then its length less the trail bits in it (BitsBefore at its end less those at its start).
void TrailBitmap(std::vector<std::uint64_t>& bits, const std::vector<std::uint64_t>& lineStarts);
// The bits set in the words before each word of a bitmap, into before (as many counts as
// words), for BitsBefore. Inlined, as BitsBefore, so that a caller compiled for the processor's
// bit count counts with it.
[[gnu::always_inline]] inline void CountBitsBefore(const std::vector<std::uint64_t>& bits,
                                                   std::vector<std::uint32_t>& before)
{
    std::uint32_t count = 0;
    for (std::size_t w = 0; w < bits.size(); ++w) {
        before[w] = count;
        count += static_cast<std::uint32_t>(__builtin_popcountll(bits[w]));
    }
}
// The bits set in bits[0, at) of a bitmap of a text, at most the text's size, from the counts
// of CountBitsBefore.
[[gnu::always_inline]] inline std::size_t BitsBefore(const std::uint64_t* bits, const std::uint32_t* before,
                                                     std::size_t at)
{
    const std::uint64_t below = (std::uint64_t{1} << (at % 64)) - 1;
    return before[at / 64] + static_cast<std::size_t>(__builtin_popcountll(bits[at / 64] & below));
}

// True when the text has more than `chars` characters; counts only as far as it must.
bool LongerThan(std::string_view s, int chars);

// Characters start..start+length-1 (start counted from 1, a start below 1 read as 1).
// Out-of-range parts are cut off; a length of 0 or below gives an empty text.
std::string_view Mid(std::string_view s, int start, int length);
// Characters from start to the end.
std::string_view Mid(std::string_view s, int start);
// The first or last `length` characters (empty for a length of 0 or below).
std::string_view Left(std::string_view s, int length);
std::string_view Right(std::string_view s, int length);

// The single character at position pos (from 1), or "" beyond the end.
inline std::string_view CharAt(std::string_view s, int pos) { return Mid(s, pos, 1); }

// Position (from 1, in characters) of the first occurrence of `what` at or after character
// `start`, or 0. A match counts only when it begins on a character boundary. An empty `what`
// is found at `start` when start <= Len + 1.
int InStr(std::string_view s, std::string_view what, int start = 1);

// Position of the last occurrence of `what` on a character boundary, or 0.
int InStrRev(std::string_view s, std::string_view what);

// True when every character of s is a single byte.
bool AllSingleByte(std::string_view s);

// True when s begins with the bytes of p (p a whole text of characters, so a match is one).
// The first bytes are compared before the rest, as most lines differ there.
constexpr bool StartsWith(std::string_view s, std::string_view p)
{
    return s.size() >= p.size() && (p.empty() || (s[0] == p[0] && s.substr(0, p.size()) == p));
}

// Blanks (ASCII space) removed at both ends, the start or the end.
inline std::string_view TrimLeft(std::string_view s)
{
    std::size_t b = 0;
    while (b < s.size() && s[b] == ' ') ++b;
    return b == s.size() ? std::string_view{} : s.substr(b);
}
// A blank is always a character of its own, so cutting at the last non-blank byte is safe: 0x20
// is never a trail byte.
inline std::string_view TrimRight(std::string_view s)
{
    std::size_t e = s.size();
    while (e > 0 && s[e - 1] == ' ') --e;
    return e == 0 ? std::string_view{} : s.substr(0, e);
}
inline std::string_view Trim(std::string_view s) { return TrimRight(TrimLeft(s)); }

// Upper-casing of ASCII a-z only; trail bytes of double-byte characters are never touched.
std::string Upper(std::string_view s);
// Lower-casing with the same rule.
std::string Lower(std::string_view s);
// Comparison after Upper() of both sides.
bool EqualsNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view s, std::string_view prefix);

// The numeric value at the start of a text with blanks ignored anywhere ("1 2" is 12,
// " -3.5x" is -3.5); an optional sign and a decimal point are read; 0 when there is none.
double NumberOf(std::string_view s);

// NumberOf of a short field (the entry numbers and counts of listing lines): blanks and
// digits are summed up here, up to a double-byte character, which ends a number; anything
// else goes to NumberOf.
inline double NumberOfField(std::string_view s)
{
    if (s.size() > 9) return NumberOf(s);
    long v = 0;
    bool digits = false;
    for (char c : s) {
        const unsigned d = static_cast<unsigned char>(c) - static_cast<unsigned>('0');
        if (d <= 9) {
            v = v * 10 + static_cast<long>(d);
            digits = true;
        } else if (c == ' ') {
            continue;
        } else if (static_cast<unsigned char>(c) >= 0x80) {
            break;
        } else {
            return NumberOf(s);
        }
    }
    return digits ? static_cast<double>(v) : 0.0;
}
// NumberOf of the first n characters. It is that of the first n bytes: a number ends at the
// first byte of a double-byte character, and the bytes before it are the same in both.
// The usual text has at least n bytes: they are then read as a fixed number of bytes, a loop
// the compiler unrolls where n is a constant.
[[gnu::always_inline]] inline double NumberOfFirst(std::string_view s, std::size_t n)
{
    if (s.size() < n || n > 9) return NumberOfField(s.substr(0, n));
    long v = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const auto c = static_cast<unsigned char>(s[k]);
        const unsigned d = c - static_cast<unsigned>('0');
        if (d <= 9) v = v * 10 + static_cast<long>(d);
        else if (c >= 0x80) break;
        else if (c != ' ') return NumberOf(s.substr(0, n));
    }
    return static_cast<double>(v);  // 0 also when there is no digit
}
// NumberOf rounded to a whole number (ties to even), clamped to the range of int.
int WholeNumberOf(std::string_view s);

// The leading-number value of the search: leading blanks skipped, then an optional sign,
// digits and a decimal point up to the first other character, a blank included ("1 2" is 1).
double LeadingValue(std::string_view s);

// Rounding to the nearest whole number with ties to the even neighbour.
long long RoundHalfEven(double v);
// part * 100 / whole rounded with ties to even, exact in integers; 0 when whole <= 0.
int Percent(long long part, long long whole);

// A number as decimal text: whole numbers without a point ("50"), others in the shortest form.
std::string NumberText(double v);

// Decimal text of a number right-aligned in `width` characters (wider numbers in full).
std::string PadNumber(long long v, int width);

}  // namespace trovel::sj
