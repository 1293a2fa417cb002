#include "core/text/lines.h"

#include <cstdlib>
#include <cstring>

#include "core/text/vector_width.h"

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

struct EndBits {
    unsigned long long lfs, crs;
};

// The LFs and CRs of blocks of 64 bytes, with vectors of 32 bytes. The smallest byte of each
// place is kept: a TAB can stand in a block only where a byte of at most 9 does, and keeping
// the smallest bytes takes two instructions a block where comparing with TAB and merging took
// four.
struct Blocks32 {
    __m256i least;
    __attribute__((target("avx2"))) Blocks32() : least(_mm256_set1_epi8(-1)) { }
    __attribute__((target("avx2"))) EndBits at(const char* p)
    {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
        least = _mm256_min_epu8(least, _mm256_min_epu8(a, b));
        const __m256i lf = _mm256_set1_epi8('\n');
        const __m256i cr = _mm256_set1_epi8('\r');
        return {Mask(_mm256_cmpeq_epi8(a, lf), _mm256_cmpeq_epi8(b, lf)),
                Mask(_mm256_cmpeq_epi8(a, cr), _mm256_cmpeq_epi8(b, cr))};
    }
    // Whether some byte seen was at most 9.
    __attribute__((target("avx2"))) bool sawLow() const
    {
        const __m256i low = _mm256_cmpeq_epi8(_mm256_min_epu8(least, _mm256_set1_epi8(9)), least);
        return !_mm256_testz_si256(low, low);
    }
    // The line ends of the block at p, whose next byte is there to be read: every LF, and
    // every CR that no LF follows (found by comparing the bytes one further on).
    __attribute__((target("avx2"))) unsigned long long endsAt(const char* p)
    {
        return Mask(endsOfHalf(p), endsOfHalf(p + 32));
    }
    __attribute__((target("avx2"))) __m256i endsOfHalf(const char* p)
    {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 1));
        least = _mm256_min_epu8(least, a);
        const __m256i lf = _mm256_set1_epi8('\n');
        return _mm256_or_si256(_mm256_cmpeq_epi8(a, lf), _mm256_andnot_si256(_mm256_cmpeq_epi8(next, lf),
                                                                             _mm256_cmpeq_epi8(a, _mm256_set1_epi8('\r'))));
    }
};

// The same with vectors of 64 bytes, one compare each.
struct Blocks64 {
    __m512i least;
    __attribute__((target("avx512f,avx512bw"))) Blocks64() : least(_mm512_set1_epi8(-1)) { }
    __attribute__((target("avx512f,avx512bw"))) EndBits at(const char* p)
    {
        const __m512i a = _mm512_loadu_si512(p);
        least = _mm512_min_epu8(least, a);
        return {_mm512_cmpeq_epi8_mask(a, _mm512_set1_epi8('\n')), _mm512_cmpeq_epi8_mask(a, _mm512_set1_epi8('\r'))};
    }
    __attribute__((target("avx512f,avx512bw"))) bool sawLow() const
    {
        return _mm512_cmple_epu8_mask(least, _mm512_set1_epi8(9)) != 0;
    }
    // The line ends of the block at p, whose next byte is there to be read: every LF, and
    // every CR that no LF follows (found by comparing the bytes one further on).
    __attribute__((target("avx512f,avx512bw"))) unsigned long long endsAt(const char* p)
    {
        const __m512i a = _mm512_loadu_si512(p);
        const __m512i next = _mm512_loadu_si512(p + 1);
        least = _mm512_min_epu8(least, a);
        const __m512i lf = _mm512_set1_epi8('\n');
        const __mmask64 crs = _mm512_cmpeq_epi8_mask(a, _mm512_set1_epi8('\r'));
        return _mm512_cmpeq_epi8_mask(a, lf) | _mm512_mask_cmpneq_epi8_mask(crs, next, lf);
    }
};

// Writes the line ends of a block, one bit each, as positions from `at`; hands back how many.
__attribute__((target("popcnt,bmi"))) inline std::size_t WriteEndBits(unsigned long long ends, std::uint32_t at,
                                                                      std::uint32_t* o)
{
    const auto count = static_cast<std::size_t>(_mm_popcnt_u64(ends));
    // Two positions are written whatever the count (a listing line is longer than 32 bytes);
    // a third and more only when there are.
    o[0] = at + static_cast<std::uint32_t>(_tzcnt_u64(ends));
    ends = _blsr_u64(ends);
    o[1] = at + static_cast<std::uint32_t>(_tzcnt_u64(ends));
    ends = _blsr_u64(ends);
    if (ends != 0) [[unlikely]] {
        for (o += 2; ends != 0; ++o) {
            *o = at + static_cast<std::uint32_t>(_tzcnt_u64(ends));
            ends = _blsr_u64(ends);
        }
    }
    return count;
}

// The same from the LFs and CRs of a block (every LF, and every CR that no LF follows; nextLf
// tells whether the byte after the block is an LF).
__attribute__((target("popcnt,bmi"))) inline std::size_t WriteEnds(EndBits bits, unsigned long long nextLf,
                                                                   std::uint32_t at, std::uint32_t* o)
{
    return WriteEndBits(bits.lfs | (bits.crs & ~((bits.lfs >> 1) | (nextLf << 63))), at, o);
}

// GatherLineEnds with the blocks read by Blocks. The loop is written once: each width's entry
// below is compiled for its own instructions and, being flattened, takes the loop and its
// block reader in whole, so that no call is left in it.
template <class Blocks>
std::size_t Gather(const char* base, std::size_t from, std::size_t length, std::size_t total, std::uint32_t* out,
                   bool* tabs)
{
    Blocks blocks;
    std::uint32_t* o = out;  // where the next position goes
    const std::size_t stop = from + length;
    std::size_t block = from;
    // Two blocks a step while a byte follows them within the stretch: the bytes one further
    // on, which tell a CR of a CR LF from a lone one, are then read without a bounds check.
    for (; block + 128 < stop; block += 128) {
        const char* p = base + block;
        const auto at = static_cast<std::uint32_t>(block);
        o += WriteEndBits(blocks.endsAt(p), at, o);
        o += WriteEndBits(blocks.endsAt(p + 64), at + 64, o);
    }
    // The last one or two blocks of the stretch, the byte after each tested on its own.
    for (; block < stop; block += 64) {
        const char* p = base + block;
        const EndBits bits = blocks.at(p);
        const unsigned long long nextLf = block + 64 < total && p[64] == '\n';
        o += WriteEnds(bits, nextLf, static_cast<std::uint32_t>(block), o);
    }
    // Only where some byte was at most 9 is the stretch searched for a TAB.
    *tabs = blocks.sawLow() && std::memchr(base + from, '\t', length) != nullptr;
    return static_cast<std::size_t>(o - out);
}

__attribute__((target("avx2,popcnt,bmi"), flatten)) std::size_t
GatherAvx2(const char* base, std::size_t from, std::size_t length, std::size_t total, std::uint32_t* out, bool* tabs)
{
    return Gather<Blocks32>(base, from, length, total, out, tabs);
}

__attribute__((target("avx512f,avx512bw,popcnt,bmi"), flatten)) std::size_t
GatherAvx512(const char* base, std::size_t from, std::size_t length, std::size_t total, std::uint32_t* out, bool* tabs)
{
    return Gather<Blocks64>(base, from, length, total, out, tabs);
}

}  // namespace

std::size_t GatherLineEnds(const char* base, std::size_t from, std::size_t length, std::size_t total,
                           std::uint32_t* out, bool* tabs)
{
    if (WidestVectors() == VectorWidth::Avx512) return GatherAvx512(base, from, length, total, out, tabs);
    return GatherAvx2(base, from, length, total, out, tabs);
}

#else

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
    if (WidestVectors() != VectorWidth::None && from + 64 <= limit && size - from < (1ULL << 32)) {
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
