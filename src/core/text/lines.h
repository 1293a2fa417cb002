// Splitting text files into lines: a line ends at CR LF, at a lone CR or at a lone LF, and a
// last line without an end is a line. An empty input has no lines.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace trovel {

namespace detail {

// Whether the processor has the wide vector instructions GatherLineEnds needs.
bool WideScanAvailable();
// The positions (from base) of the line ends in base[from, from + length), length a multiple
// of 64, into out (room for length + 2 entries); total is the size of the whole text; *tabs
// tells whether a TAB stands in the stretch. Only when WideScanAvailable().
std::size_t GatherLineEnds(const char* base, std::size_t from, std::size_t length, std::size_t total, std::uint32_t* out,
                           bool* tabs);

}  // namespace detail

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

namespace detail {

// Hands one line to f, with whether it holds a TAB when kNoteTabs (looked for only when
// mayHaveTab); false when f asks to stop.
template <bool kNoteTabs, class F>
[[gnu::always_inline]] inline bool HandLine(F& f, std::string_view line, bool mayHaveTab)
{
    if constexpr (kNoteTabs) {
        const bool tab = mayHaveTab && line.find('\t') != std::string_view::npos;
        if constexpr (std::is_same_v<decltype(f(line, tab)), bool>) return f(line, tab);
        else f(line, tab);
    } else {
        if constexpr (std::is_same_v<decltype(f(line)), bool>) return f(line);
        else f(line);
    }
    return true;
}

}  // namespace detail

// Calls f(line) for every line of data, in order, without the line end; with kNoteTabs it
// calls f(line, hasTab). f may return void, or bool where false stops the walk.
template <bool kNoteTabs = false, class F>
void ForEachLine(std::string_view data, F&& f)
{
    const char* const base = data.data();
    const std::size_t n = data.size();
    // With wide vector instructions the ends of a stretch of lines are gathered without a
    // branch per line, and the lines handed out afterwards.
    if (n >= 64 && n < (1ULL << 32) && detail::WideScanAvailable()) {
        constexpr std::size_t kStretch = 4096;
        std::uint32_t ends[kStretch + 2];
        std::size_t start = 0;
        // A line is searched for TABs only when a stretch with a TAB overlaps it: the latest
        // such stretch ends after the line's start.
        std::size_t tabEnd = 0;
        std::size_t pos = 0;
        while (pos + 64 <= n) {
            const std::size_t length = std::min(kStretch, (n - pos) / 64 * 64);
            bool tabs = false;
            const std::size_t count = detail::GatherLineEnds(base, pos, length, n, ends, &tabs);
            if (tabs) tabEnd = pos + length;
            for (std::size_t i = 0; i < count; ++i) {
                const std::size_t e = ends[i];
                const std::size_t stop = e - (base[e] == '\n' && e > start && base[e - 1] == '\r');
                const std::size_t from = start;
                start = e + 1;
                if (!detail::HandLine<kNoteTabs>(f, std::string_view(base + from, stop - from), tabEnd > from))
                    return;
            }
            pos += length;
        }
        // The rest, shorter than 64 bytes, byte by byte.
        const bool tabInRest = std::string_view(base + pos, n - pos).find('\t') != std::string_view::npos;
        for (std::size_t e = pos; e < n; ++e) {
            const char c = base[e];
            if (c != '\n' && (c != '\r' || (e + 1 < n && base[e + 1] == '\n'))) continue;
            const std::size_t stop = e - (c == '\n' && e > start && base[e - 1] == '\r');
            const std::size_t from = start;
            start = e + 1;
            if (!detail::HandLine<kNoteTabs>(f, std::string_view(base + from, stop - from), tabInRest || tabEnd > from))
                return;
        }
        if (start < n) detail::HandLine<kNoteTabs>(f, std::string_view(base + start, n - start), true);
        return;
    }
    const char* p = base;
    const char* const end = p + n;
    while (p < end) {
        bool tab = false;
        const char* e = FindLineEnd<kNoteTabs>(p, end, &tab);
        const std::string_view line(p, static_cast<std::size_t>(e - p));
        if (e < end) p = (*e == '\r' && e + 1 < end && e[1] == '\n') ? e + 2 : e + 1;
        else p = end;
        if (!detail::HandLine<kNoteTabs>(f, line, tab)) return;
    }
}

inline std::vector<std::string_view> SplitLines(std::string_view data)
{
    std::vector<std::string_view> out;
    ForEachLine(data, [&](std::string_view l) { out.push_back(l); });
    return out;
}

}  // namespace trovel
