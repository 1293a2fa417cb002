// Splitting text files into lines: a line ends at CR LF, at a lone CR or at a lone LF, and a
// last line without an end is a line. An empty input has no lines.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <vector>

namespace trovel {

namespace detail {

// The positions (from base) of the line ends in base[from, from + length), length a multiple
// of 64, into out (room for length + 2 entries); total is the size of the whole text; *tabs
// tells whether a TAB stands in the stretch. Only when WidestVectors() gives some width.
std::size_t GatherLineEnds(const char* base, std::size_t from, std::size_t length, std::size_t total,
                           std::uint32_t* out, bool* tabs);

// The line ends of one stretch of a text, found together.
constexpr std::size_t kStretch = 4096;
struct Stretch {
    std::size_t count;  // line ends found, as offsets from the stretch's start
    std::size_t end;    // where the next stretch begins
    bool tabs;          // whether a TAB stands in the stretch
};
// The stretch of base[0, size) that begins at `from` and ends at `limit` (from < limit <= size)
// at the latest: its line ends go to ends (room for kStretch + 2). An LF that follows a CR is
// the line's end (the CR is taken off the line by LineStop); the bytes up to size are known,
// so such an LF may lie past the stretch.
Stretch FindLineEnds(const char* base, std::size_t size, std::size_t limit, std::size_t from, std::uint32_t* ends);

// Where the line that begins at `start` and ends at base[e] stops: before the CR of a CR LF.
inline std::size_t LineStop(const char* base, std::size_t start, std::size_t e)
{
    // The CR and the LF tested in one load of two bytes.
    return e - (e > start && std::memcmp(base + e - 1, "\r\n", 2) == 0);
}

}  // namespace detail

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

// The lines of a stretch whose ends a walk found, from the next line on, as ForEachLine offers
// them to a caller that takes many at once.
struct LineRun {
    const char* base;
    const std::uint32_t* ends;  // the stretch's line ends, from `stretch`
    std::size_t stretch;
    std::size_t next, count;  // the next line's end in ends, and the count of ends
    std::size_t start;        // where the next line begins
};

namespace detail {

struct NoRuns {
    bool operator()(LineRun&) const { return false; }
};

}  // namespace detail

// Calls f(line) for every line of data, in order, without the line end; with kNoteTabs it
// calls f(line, hasTab). f may return void, or bool where false stops the walk. The ends of a
// stretch of lines are found together and the lines handed out afterwards; f is called from
// one place only, so that it can be inlined. The walk itself is inlined into its caller, so
// that the state f refers to stays in registers rather than behind the references of f.
//
// With `runs`, the lines of a stretch that holds no TAB are first offered to runs(r): it may
// take lines of its own from r (moving r.next and r.start on past them) and returns true to be
// offered the lines after them too, false to hand the next line to f.
template <bool kNoteTabs = false, class F, class Runs = detail::NoRuns>
[[gnu::always_inline]] inline void ForEachLine(std::string_view data, F&& f, Runs&& runs = {})
{
    constexpr bool kRuns = !std::is_same_v<std::remove_cvref_t<Runs>, detail::NoRuns>;
    const char* const base = data.data();
    const std::size_t n = data.size();
    std::uint32_t ends[detail::kStretch + 2];
    std::size_t count = 0, next = 0, stretch = 0, scanned = 0;
    std::size_t start = 0;   // where the next line begins
    std::size_t tabEnd = 0;  // the end of the latest stretch with a TAB
    for (;;) {
        std::size_t e, stop;
        if (next < count) [[likely]] {
            if constexpr (kRuns) {
                if (tabEnd <= start) {
                    LineRun r{base, ends, stretch, next, count, start};
                    const bool more = runs(r);
                    next = r.next;
                    start = r.start;
                    if (more || next == count) continue;
                }
            }
            e = stretch + ends[next++];  // before n: a line end stands there
            stop = detail::LineStop(base, start, e);
        } else if (scanned < n) {
            const detail::Stretch s = detail::FindLineEnds(base, n, n, scanned, ends);
            stretch = scanned;
            scanned = s.end;
            count = s.count;
            next = 0;
            if (s.tabs) tabEnd = scanned;
            continue;
        } else if (start < n) {
            e = stop = n;  // the last line, without an end
        } else {
            return;
        }
        const std::string_view line(base + start, stop - start);
        // Only a line that a stretch with a TAB overlaps is searched.
        const bool mayHaveTab = tabEnd > start;
        start = e + 1;
        if (!detail::HandLine<kNoteTabs>(f, line, mayHaveTab)) return;
    }
}

inline std::vector<std::string_view> SplitLines(std::string_view data)
{
    std::vector<std::string_view> out;
    ForEachLine(data, [&](std::string_view l) { out.push_back(l); });
    return out;
}

}  // namespace trovel
