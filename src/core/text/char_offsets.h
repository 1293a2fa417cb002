// The byte offsets of the first N characters of a line, so that fixed columns of a listing
// line are read without walking the line again.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "core/text/sjis.h"

namespace trovel {

// at[c] is where character c (from 1) begins, at[N + 1] where the character after the last
// one read begins. A line whose first N characters are single bytes (the usual listing line)
// is read without filling `at`: character c is then byte c - 1.
template <int N> struct CharOffsets {
    std::string_view line;
    std::array<std::size_t, N + 2> at;  // filled by read() when the line is not direct
    bool direct = false;

    // False when the line has fewer than N characters.
    bool read(std::string_view l) { return read(l, sj::SingleBytePrefix(l, N)); }
    // The same for a line whose leading single-byte characters are known: `single` is
    // sj::SingleBytePrefix(l, limit) for some limit of at least N.
    bool read(std::string_view l, std::size_t single)
    {
        line = l;
        direct = single >= N;
        if (direct) {
            at[N + 1] = N;
            return true;
        }
        // The leading single-byte characters begin at their byte offsets.
        std::size_t i = 0;
        int c = 1;
        for (; static_cast<std::size_t>(c) <= single; ++c) at[static_cast<std::size_t>(c)] = i++;
        for (; c <= N; ++c) {
            if (i >= l.size()) return false;
            at[static_cast<std::size_t>(c)] = i;
            i += sj::CharBytes(l, i);
        }
        at[N + 1] = i;
        return true;
    }
    // Where character c (1..N + 1) begins.
    std::size_t offset(int c) const
    {
        return direct ? static_cast<std::size_t>(c - 1) : at[static_cast<std::size_t>(c)];
    }
    // The character at column c when it is a single byte, else NUL.
    char single(int c) const
    {
        if (direct) return line[static_cast<std::size_t>(c - 1)];
        const std::size_t b = at[static_cast<std::size_t>(c)];
        return at[static_cast<std::size_t>(c) + 1] - b == 1 ? line[b] : '\0';
    }
    bool blanks(int from, int to) const
    {
        for (int c = from; c <= to; ++c)
            if (single(c) != ' ') return false;
        return true;
    }
    // Characters from..to (both at most N); empty when to is before from.
    std::string_view mid(int from, int to) const
    {
        if (to < from) return {};
        const std::size_t b = offset(from);
        return line.substr(b, offset(to + 1) - b);
    }
    // From character c (at most N + 1) to the end of the line.
    std::string_view from(int c) const { return line.substr(offset(c)); }
};

// The character at column c (from 1) of a line when it is a single byte, else NUL (also past the
// line's end), as CharOffsets::single gives it; `single` is sj::SingleBytePrefix of the line for
// some limit. Reads no further than column c, so that a parser passes over most lines before
// reading all their columns.
inline char SingleAt(std::string_view l, std::size_t single, int c)
{
    const auto column = static_cast<std::size_t>(c);
    if (column <= single) return l[column - 1];
    std::size_t i = single;  // where character single + 1 begins
    for (std::size_t k = single + 1; k < column; ++k) {
        if (i >= l.size()) return '\0';
        i += sj::CharBytes(l, i);
    }
    if (i >= l.size()) return '\0';
    return sj::CharBytes(l, i) == 1 ? l[i] : '\0';
}

// Up to 8 bytes of fixed columns, "_" standing for any byte: the bytes as one little-endian
// word (byte k of the text is byte k of the word) and a mask of the bytes that count.
struct BytePattern {
    std::uint64_t bytes = 0, mask = 0;
};
consteval BytePattern PatternOf(std::string_view s)
{
    BytePattern p;
    for (std::size_t k = 0; k < s.size() && k < 8; ++k) {
        if (s[k] == '_') continue;
        p.bytes |= std::uint64_t{static_cast<unsigned char>(s[k])} << (8 * k);
        p.mask |= std::uint64_t{0xFF} << (8 * k);
    }
    return p;
}
// True when the 8 bytes at p match the pattern: fixed columns of a line whose characters there
// are single bytes, tested at once.
inline bool Matches(const char* p, BytePattern pattern)
{
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
    return ((w ^ pattern.bytes) & pattern.mask) == 0;
}

}  // namespace trovel
