// The byte offsets of the first N characters of a line, so that fixed columns of a listing
// line are read without walking the line again.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "core/text/sjis.h"

namespace trovel {

// at[c] is where character c (from 1) begins, at[N + 1] where the character after the last
// one read begins.
template <int N> struct CharOffsets {
    std::string_view line;
    std::array<std::size_t, N + 2> at{};

    // False when the line has fewer than N characters.
    bool read(std::string_view l)
    {
        line = l;
        std::size_t i = 0;
        for (int c = 1; c <= N; ++c) {
            if (i >= l.size()) return false;
            at[static_cast<std::size_t>(c)] = i;
            i += sj::CharBytes(l, i);
        }
        at[N + 1] = i;
        return true;
    }
    // The character at column c when it is a single byte, else NUL.
    char single(int c) const
    {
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
        const std::size_t b = at[static_cast<std::size_t>(from)];
        return line.substr(b, at[static_cast<std::size_t>(to) + 1] - b);
    }
    // From character c (at most N + 1) to the end of the line.
    std::string_view from(int c) const { return line.substr(at[static_cast<std::size_t>(c)]); }
};

}  // namespace trovel
