#include "core/search/piece_lines.h"

#include <bit>
#include <cstdlib>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define TROVEL_WIDE_LINES 1
#endif

namespace trovel {

namespace {

// One bit per byte of a block of 64 bytes.
struct Masks {
    std::uint64_t lf, cr, tab, head;
};

struct Tally {
    std::size_t ends = 0, endBytes = 0;
    bool tabs = false, head = false;
    std::uint64_t prevEnd = 1;  // whether the byte before the block ends a line (the text's start does)
};

inline bool IsHeadByte(unsigned c)
{
    const unsigned l = c | 0x20;
    return c == '[' || l == 'n' || l == 'c' || l == 'm';
}

Masks BlockMasks(const unsigned char* p)
{
    Masks m{0, 0, 0, 0};
    for (unsigned j = 0; j < 64; ++j) {
        const unsigned c = p[j];
        const std::uint64_t bit = std::uint64_t{1} << j;
        if (c == '\n') m.lf |= bit;
        else if (c == '\r') m.cr |= bit;
        else if (c == '\t') m.tab |= bit;
        else if (IsHeadByte(c)) m.head |= bit;
    }
    return m;
}

// A CR is a line end of its own unless an LF follows it, in the block or (nextIsLf) after it.
[[gnu::always_inline]] inline void Take(Tally& t, const Masks& m, bool nextIsLf)
{
    const std::uint64_t lfNext = (m.lf >> 1) | (static_cast<std::uint64_t>(nextIsLf) << 63);
    const std::uint64_t ends = m.lf | m.cr;
    t.ends += static_cast<std::size_t>(std::popcount(m.lf) + std::popcount(m.cr & ~lfNext));
    t.endBytes += static_cast<std::size_t>(std::popcount(ends));
    t.tabs = t.tabs || m.tab != 0;
    t.head = t.head || (((ends << 1) | t.prevEnd) & m.head) != 0;
    t.prevEnd = ends >> 63;
}

#if defined(TROVEL_WIDE_LINES)

__attribute__((target("avx2"))) inline std::uint64_t Bits(__m256i lo, __m256i hi)
{
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(lo)) |
           static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(hi))) << 32;
}

// The bytes that may begin a header or tag line, and some more: with the 0x20 bit set, c to z
// and '{' (so '[' and every letter from C on, in either case).
__attribute__((target("avx2"))) inline __m256i HeadBytes(__m256i x)
{
    const __m256i l = _mm256_or_si256(x, _mm256_set1_epi8(0x20));
    return _mm256_and_si256(_mm256_cmpgt_epi8(l, _mm256_set1_epi8('c' - 1)),
                            _mm256_cmpgt_epi8(_mm256_set1_epi8('{' + 1), l));
}

// The whole blocks of p[0, n) into t and before; returns where the blocks end.
__attribute__((target("avx2,popcnt"))) std::size_t CountWide(const char* p, std::size_t n, Tally& t,
                                                             std::uint32_t* before)
{
    const __m256i lf = _mm256_set1_epi8('\n'), cr = _mm256_set1_epi8('\r'), tab = _mm256_set1_epi8('\t');
    __m256i tabs = _mm256_setzero_si256();
    std::size_t ends = t.ends, endBytes = t.endBytes;
    std::uint64_t prevEnd = t.prevEnd, head = 0;
    std::size_t i = 0;
    for (; i + 64 <= n; i += 64) {
        const __m256i lo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
        const __m256i hi = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i + 32));
        const std::uint64_t lfs = Bits(_mm256_cmpeq_epi8(lo, lf), _mm256_cmpeq_epi8(hi, lf));
        const std::uint64_t crs = Bits(_mm256_cmpeq_epi8(lo, cr), _mm256_cmpeq_epi8(hi, cr));
        const std::uint64_t heads = Bits(HeadBytes(lo), HeadBytes(hi));
        tabs = _mm256_or_si256(tabs, _mm256_or_si256(_mm256_cmpeq_epi8(lo, tab), _mm256_cmpeq_epi8(hi, tab)));
        const bool nextIsLf = i + 64 < n && p[i + 64] == '\n';
        const std::uint64_t lfNext = (lfs >> 1) | (static_cast<std::uint64_t>(nextIsLf) << 63);
        const std::uint64_t e = lfs | crs;
        *before++ = static_cast<std::uint32_t>(endBytes);
        ends += static_cast<std::size_t>(std::popcount(lfs) + std::popcount(crs & ~lfNext));
        endBytes += static_cast<std::size_t>(std::popcount(e));
        head |= ((e << 1) | prevEnd) & heads;
        prevEnd = e >> 63;
    }
    t.ends = ends;
    t.endBytes = endBytes;
    t.prevEnd = prevEnd;
    t.head = t.head || head != 0;
    t.tabs = t.tabs || !_mm256_testz_si256(tabs, tabs);
    return i;
}

bool WideLinesSupported()
{
    // TROVEL_NO_WIDE_SCAN set to anything makes the count run as on a processor without them.
    if (const char* off = std::getenv("TROVEL_NO_WIDE_SCAN"); off && *off) return false;
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
}

#endif

}  // namespace

void PieceLines::count(std::string_view text)
{
    text_ = text;
    endBytesBefore_.resize(text.size() / 64 + 1);
    Tally t;
    const char* const p = text.data();
    const std::size_t n = text.size();
    std::size_t i = 0;
#if defined(TROVEL_WIDE_LINES)
    static const bool wide = WideLinesSupported();
    if (wide) i = CountWide(p, n, t, endBytesBefore_.data());
#endif
    for (; i + 64 <= n; i += 64) {
        endBytesBefore_[i / 64] = static_cast<std::uint32_t>(t.endBytes);
        Take(t, BlockMasks(reinterpret_cast<const unsigned char*>(p + i)), i + 64 < n && p[i + 64] == '\n');
    }
    if (i < n) {
        // The last bytes, followed by zeros, which are none of the bytes looked for.
        unsigned char last[64] = {};
        for (std::size_t k = i; k < n; ++k) last[k - i] = static_cast<unsigned char>(p[k]);
        endBytesBefore_[i / 64] = static_cast<std::uint32_t>(t.endBytes);
        Take(t, BlockMasks(last), false);
    } else {
        endBytesBefore_.pop_back();
    }
    ends_ = t.ends;
    endBytes_ = t.endBytes;
    tabs_ = t.tabs;
    headLike_ = t.head;
}

std::size_t PieceLines::contentOffset(std::size_t need) const
{
    // The last block before which fewer than `need` such bytes stand.
    std::size_t lo = 0, hi = endBytesBefore_.size();
    while (hi - lo > 1) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (64 * mid - endBytesBefore_[mid] < need) lo = mid;
        else hi = mid;
    }
    std::size_t have = lo < endBytesBefore_.size() ? 64 * lo - endBytesBefore_[lo] : 0;
    for (std::size_t x = 64 * lo; x < text_.size(); ++x) {
        if (text_[x] != '\r' && text_[x] != '\n') ++have;
        if (have >= need) return x + 1;
    }
    return text_.size();
}

}  // namespace trovel
