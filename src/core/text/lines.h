// Splitting text files into lines: a line ends at CR LF, at a lone CR or at a lone LF, and a
// last line without an end is a line. An empty input has no lines.
#pragma once

#include <string_view>
#include <type_traits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace trovel {

// The first CR or LF at or after p, or end. With kNoteTabs, *tab is set when a TAB stands
// before it.
template <bool kNoteTabs = false>
inline const char* FindLineEnd(const char* p, const char* end, bool* tab = nullptr)
{
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i ht = _mm_set1_epi8('\t');
    auto mask = [](__m128i v) { return static_cast<unsigned>(_mm_movemask_epi8(v)); };
    // 32 bytes a step: lines of a listing are some 80 bytes long.
    while (end - p >= 32) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
        const unsigned m = mask(_mm_or_si128(_mm_cmpeq_epi8(a, cr), _mm_cmpeq_epi8(a, lf))) |
                           (mask(_mm_or_si128(_mm_cmpeq_epi8(b, cr), _mm_cmpeq_epi8(b, lf))) << 16);
        if constexpr (kNoteTabs) {
            const unsigned t = mask(_mm_cmpeq_epi8(a, ht)) | (mask(_mm_cmpeq_epi8(b, ht)) << 16);
            // Only a TAB before the line end belongs to this line.
            const unsigned before = m != 0 ? (m & (0u - m)) - 1 : ~0u;
            if (t & before) *tab = true;
        }
        if (m != 0) return p + __builtin_ctz(m);
        p += 32;
    }
#endif
    while (p < end && *p != '\r' && *p != '\n') {
        if constexpr (kNoteTabs)
            if (*p == '\t') *tab = true;
        ++p;
    }
    return p;
}

// Calls f(line) for every line of data, in order, without the line end; with kNoteTabs it
// calls f(line, hasTab). f may return void, or bool where false stops the walk.
template <bool kNoteTabs = false, class F>
void ForEachLine(std::string_view data, F&& f)
{
    const char* p = data.data();
    const char* const end = p + data.size();
    while (p < end) {
        bool tab = false;
        const char* e = FindLineEnd<kNoteTabs>(p, end, &tab);
        const std::string_view line(p, static_cast<std::size_t>(e - p));
        if (e < end) p = (*e == '\r' && e + 1 < end && e[1] == '\n') ? e + 2 : e + 1;
        else p = end;
        auto call = [&] {
            if constexpr (kNoteTabs) return f(line, tab);
            else return f(line);
        };
        if constexpr (std::is_same_v<decltype(call()), bool>) {
            if (!call()) return;
        } else {
            call();
        }
    }
}

inline std::vector<std::string_view> SplitLines(std::string_view data)
{
    std::vector<std::string_view> out;
    ForEachLine(data, [&](std::string_view l) { out.push_back(l); });
    return out;
}

}  // namespace trovel
