#include "core/text/lines.h"

#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define TROVEL_WIDE_SCAN 1
#endif

namespace trovel::detail {

#if defined(TROVEL_WIDE_SCAN)

namespace {

// The bits of the bytes of two halves of a block of 64 that a comparison picked.
__attribute__((target("avx2"), always_inline)) inline unsigned long long Mask(__m256i lo, __m256i hi)
{
    return static_cast<unsigned>(_mm256_movemask_epi8(lo)) |
           (static_cast<unsigned long long>(static_cast<unsigned>(_mm256_movemask_epi8(hi))) << 32);
}

__attribute__((target("avx2,popcnt,bmi"))) std::size_t
GatherAvx2(const char* base, std::size_t from, std::size_t length, std::size_t total, std::uint32_t* out, bool* tabs)
{
    const __m256i cr = _mm256_set1_epi8('\r');
    const __m256i lf = _mm256_set1_epi8('\n');
    const __m256i ht = _mm256_set1_epi8('\t');
    __m256i tabSeen = _mm256_setzero_si256();
    std::size_t count = 0;
    const std::size_t stop = from + length;
    if (length == 0) {
        *tabs = false;
        return 0;
    }
    // The LFs of each block are found one block ahead, for the CR that may end the block.
    __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(base + from));
    __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(base + from + 32));
    unsigned long long lfs = Mask(_mm256_cmpeq_epi8(a, lf), _mm256_cmpeq_epi8(b, lf));
    for (std::size_t block = from; block < stop; block += 64) {
        const char* p = base + block;
        tabSeen = _mm256_or_si256(tabSeen, _mm256_or_si256(_mm256_cmpeq_epi8(a, ht), _mm256_cmpeq_epi8(b, ht)));
        const unsigned long long crs = Mask(_mm256_cmpeq_epi8(a, cr), _mm256_cmpeq_epi8(b, cr));
        unsigned long long nextLfs;
        if (block + 64 < stop) {
            a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 64));
            b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 96));
            nextLfs = Mask(_mm256_cmpeq_epi8(a, lf), _mm256_cmpeq_epi8(b, lf));
        } else {
            nextLfs = static_cast<unsigned long long>(block + 64 < total && p[64] == '\n');
        }
        // Every LF ends a line, and so does every CR that no LF follows.
        unsigned long long ends = lfs | (crs & ~((lfs >> 1) | (nextLfs << 63)));
        lfs = nextLfs;
        const auto bits = static_cast<std::size_t>(_mm_popcnt_u64(ends));
        std::uint32_t* o = out + count;
        const auto at = static_cast<std::uint32_t>(block);
        // Two positions are written whatever the count (a listing line is longer than 32
        // bytes); a third and more only when there are.
        o[0] = at + static_cast<std::uint32_t>(_tzcnt_u64(ends));
        ends = _blsr_u64(ends);
        o[1] = at + static_cast<std::uint32_t>(_tzcnt_u64(ends));
        ends = _blsr_u64(ends);
        for (std::size_t i = 2; i < bits; ++i) {
            o[i] = at + static_cast<std::uint32_t>(_tzcnt_u64(ends));
            ends = _blsr_u64(ends);
        }
        count += bits;
    }
    *tabs = _mm256_movemask_epi8(tabSeen) != 0;
    return count;
}

bool WideScanSupported()
{
    // TROVEL_NO_WIDE_SCAN set to anything makes the program read as on a processor without it.
    if (const char* off = std::getenv("TROVEL_NO_WIDE_SCAN"); off && *off) return false;
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt") && __builtin_cpu_supports("bmi");
}

}  // namespace

bool WideScanAvailable()
{
    static const bool available = WideScanSupported();
    return available;
}

std::size_t GatherLineEnds(const char* base, std::size_t from, std::size_t length, std::size_t total,
                           std::uint32_t* out, bool* tabs)
{
    return GatherAvx2(base, from, length, total, out, tabs);
}

#else

bool WideScanAvailable() { return false; }
std::size_t GatherLineEnds(const char*, std::size_t, std::size_t, std::size_t, std::uint32_t*, bool*) { return 0; }

#endif

namespace {

// The first CR or LF at or after p, or end.
const char* FindLineEnd(const char* p, const char* end)
{
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    auto mask = [](__m128i v) { return static_cast<unsigned>(_mm_movemask_epi8(v)); };
    // 32 bytes a step: lines of a listing are some 80 bytes long.
    while (end - p >= 32) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
        const unsigned m = mask(_mm_or_si128(_mm_cmpeq_epi8(a, cr), _mm_cmpeq_epi8(a, lf))) |
                           (mask(_mm_or_si128(_mm_cmpeq_epi8(b, cr), _mm_cmpeq_epi8(b, lf))) << 16);
        if (m != 0) return p + __builtin_ctz(m);
        p += 32;
    }
#endif
    while (p < end && *p != '\r' && *p != '\n') ++p;
    return p;
}

}  // namespace

Stretch FindLineEnds(const char* base, std::size_t size, std::size_t limit, std::size_t from, std::uint32_t* ends)
{
    const char* const at = base + from;
    if (WideScanAvailable() && from + 64 <= limit && size - from < (1ULL << 32)) {
        const std::size_t length = std::min(kStretch, (limit - from) / 64 * 64);
        bool tabs = false;
        const std::size_t count = GatherLineEnds(at, 0, length, size - from, ends, &tabs);
        return {count, from + length, tabs};
    }
    // Line by line (with the wide scan, only the rest of the text, under 64 bytes).
    const char* const text = base + size;
    const char* const end = base + std::min(limit, from + kStretch);
    const char* p = at;
    std::size_t count = 0;
    while (count < kStretch && p < end) {
        p = FindLineEnd(p, end);
        if (p == end) break;
        // The LF of a CR LF may lie past the stretch.
        if (*p == '\r' && p + 1 < text && p[1] == '\n') ++p;
        ends[count++] = static_cast<std::uint32_t>(p - at);
        ++p;
    }
    const auto length = static_cast<std::size_t>(p - at);
    return {count, from + length, std::memchr(at, '\t', length) != nullptr};
}

}  // namespace trovel::detail
