#include "core/search/piece_lines.h"

#include <bit>
#include <cstring>

#include "core/text/vector_width.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define TROVEL_WIDE_LINES 1
#endif

namespace trovel {

namespace {

// The bytes of text for which endBytesBefore_ holds one count.
constexpr std::size_t kGroup = 256;

// Eight bytes of text as one word, the first in the lowest byte on this processor.
inline std::uint64_t Word(const char* p)
{
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}

// The top bit of each byte of w that is CR or LF: a byte of w is such a byte when w XOR that
// byte repeated has a zero byte there, which this test, free of carries between the bytes,
// marks with its top bit.
constexpr std::uint64_t kOnes = 0x0101010101010101, kLow7 = 0x7F7F7F7F7F7F7F7F;
inline std::uint64_t EndBytesOf(std::uint64_t w)
{
    const auto zeros = [](std::uint64_t v) { return ~(((v & kLow7) + kLow7) | v) & ~kLow7; };
    return zeros(w ^ (kOnes * '\n')) | zeros(w ^ (kOnes * '\r'));
}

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

// Whether a byte may begin a header or tag line, and some more: with the 0x20 bit set, c to z
// and '{' (so '[' and every letter from C on, in either case). Adding 4 moves that range to
// 0x67..0x7F, the top of the positive signed bytes, so that one signed compare picks it out.
__attribute__((target("avx2"))) inline __m256i HeadBytes(__m256i x)
{
    const __m256i l = _mm256_or_si256(x, _mm256_set1_epi8(0x20));
    return _mm256_cmpgt_epi8(_mm256_add_epi8(l, _mm256_set1_epi8(4)), _mm256_set1_epi8(0x66));
}

__attribute__((target("avx2"))) inline __m256i At(const char* p)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// The sum of the four 64-bit lanes of s.
__attribute__((target("avx2"))) inline std::size_t LaneSum(__m256i s)
{
    const __m128i h = _mm_add_epi64(_mm256_castsi256_si128(s), _mm256_extracti128_si256(s, 1));
    return static_cast<std::size_t>(_mm_cvtsi128_si64(_mm_add_epi64(h, _mm_unpackhi_epi64(h, h))));
}

// The groups of p[0, n) into t and before while a byte follows the group; returns where they
// end. Each byte is compared with the byte before it and the byte after it (read from memory,
// not shifted): a CR followed by an LF is one line end, and a byte after a CR or LF begins a
// line (the text's first byte too: an LF stands before it here). The counts add up in byte
// lanes (a compare gives -1, subtracted), summed once a group.
__attribute__((target("avx2"))) std::size_t CountWide(const char* p, std::size_t n, Tally& t, std::uint32_t* before)
{
    const __m256i lf = _mm256_set1_epi8('\n'), cr = _mm256_set1_epi8('\r'), tab = _mm256_set1_epi8('\t');
    __m256i tabs = _mm256_setzero_si256(), heads = _mm256_setzero_si256();  // heads: at a line start
    __m256i pairs = _mm256_setzero_si256();                                 // CR LF pairs, in 64-bit lanes
    std::size_t endBytes = 0;
    char first[32] = {'\n'};
    if (n >= 31) std::memcpy(first + 1, p, 31);
    const auto step = [&](std::size_t k, __m256i prev, __m256i & bytes, __m256i & crLf)
        __attribute__((target("avx2"), always_inline))
    {
        const __m256i x = At(p + k);
        const __m256i isCr = _mm256_cmpeq_epi8(x, cr);
        const __m256i starts = _mm256_or_si256(_mm256_cmpeq_epi8(prev, lf), _mm256_cmpeq_epi8(prev, cr));
        tabs = _mm256_or_si256(tabs, _mm256_cmpeq_epi8(x, tab));
        heads = _mm256_or_si256(heads, _mm256_and_si256(starts, HeadBytes(x)));
        bytes = _mm256_sub_epi8(bytes, _mm256_add_epi8(_mm256_cmpeq_epi8(x, lf), isCr));
        crLf = _mm256_sub_epi8(crLf, _mm256_and_si256(isCr, _mm256_cmpeq_epi8(At(p + k + 1), lf)));
    };
    std::size_t i = 0;
    for (; i + kGroup < n; i += kGroup) {
        before[i / kGroup] = static_cast<std::uint32_t>(endBytes);
        __m256i bytes = _mm256_setzero_si256(), crLf = _mm256_setzero_si256();
        step(i, i == 0 ? At(first) : At(p + i - 1), bytes, crLf);
#pragma GCC unroll 8
        for (std::size_t k = 32; k < kGroup; k += 32) step(i + k, At(p + i + k - 1), bytes, crLf);
        endBytes += LaneSum(_mm256_sad_epu8(bytes, _mm256_setzero_si256()));
        pairs = _mm256_add_epi64(pairs, _mm256_sad_epu8(crLf, _mm256_setzero_si256()));
    }
    t.ends = endBytes - LaneSum(pairs);
    t.endBytes = endBytes;
    if (i > 0) t.prevEnd = p[i - 1] == '\n' || p[i - 1] == '\r';
    t.tabs = !_mm256_testz_si256(tabs, tabs);
    t.head = !_mm256_testz_si256(heads, heads);
    return i;
}

// CountWide with 64-byte vectors, whose compares give bit masks: the line ends, the CR LF
// pairs and the line starts are then counted and tested on the masks as Take does.
__attribute__((target("avx512f,avx512bw,popcnt"))) std::size_t CountWide512(const char* p, std::size_t n, Tally& t,
                                                                            std::uint32_t* before)
{
    const __m512i lf = _mm512_set1_epi8('\n'), cr = _mm512_set1_epi8('\r'), tab = _mm512_set1_epi8('\t');
    const __m512i lower = _mm512_set1_epi8(0x20), shift = _mm512_set1_epi8(4), top = _mm512_set1_epi8(0x66);
    std::uint64_t tabs = 0, heads = 0, prevEnd = 1, pairs = 0;
    std::size_t endBytes = 0, i = 0;
    for (; i + kGroup < n; i += kGroup) {
        before[i / kGroup] = static_cast<std::uint32_t>(endBytes);
#pragma GCC unroll 4
        for (std::size_t k = i; k < i + kGroup; k += 64) {
            const __m512i x = _mm512_loadu_si512(p + k);
            const std::uint64_t lfs = _mm512_cmpeq_epi8_mask(x, lf), crs = _mm512_cmpeq_epi8_mask(x, cr);
            const std::uint64_t ends = lfs | crs;
            // The head bytes of HeadBytes, at the line starts.
            const std::uint64_t head = _mm512_cmpgt_epi8_mask(_mm512_add_epi8(_mm512_or_si512(x, lower), shift), top);
            tabs |= _mm512_cmpeq_epi8_mask(x, tab);
            heads |= head & ((ends << 1) | prevEnd);
            const std::uint64_t lfNext = (lfs >> 1) | (static_cast<std::uint64_t>(p[k + 64] == '\n') << 63);
            pairs += static_cast<std::uint64_t>(_mm_popcnt_u64(crs & lfNext));
            endBytes += static_cast<std::size_t>(_mm_popcnt_u64(ends));
            prevEnd = ends >> 63;
        }
    }
    t.ends = endBytes - pairs;
    t.endBytes = endBytes;
    t.prevEnd = prevEnd;
    t.tabs = tabs != 0;
    t.head = heads != 0;
    return i;
}

#endif

}  // namespace

void PieceLines::count(std::string_view text)
{
    text_ = text;
    const char* const p = text.data();
    const std::size_t n = text.size();
    endBytesBefore_.resize((n + kGroup - 1) / kGroup);
    Tally t;
    std::size_t i = 0;
#if defined(TROVEL_WIDE_LINES)
    switch (WidestVectors()) {
    case VectorWidth::Avx512: i = CountWide512(p, n, t, endBytesBefore_.data()); break;
    case VectorWidth::Avx2: i = CountWide(p, n, t, endBytesBefore_.data()); break;
    case VectorWidth::None: break;
    }
#endif
    for (; i + 64 <= n; i += 64) {
        if (i % kGroup == 0) endBytesBefore_[i / kGroup] = static_cast<std::uint32_t>(t.endBytes);
        Take(t, BlockMasks(reinterpret_cast<const unsigned char*>(p + i)), i + 64 < n && p[i + 64] == '\n');
    }
    if (i < n) {
        // The last bytes, followed by zeros, which are none of the bytes looked for.
        unsigned char last[64] = {};
        for (std::size_t k = i; k < n; ++k) last[k - i] = static_cast<unsigned char>(p[k]);
        if (i % kGroup == 0) endBytesBefore_[i / kGroup] = static_cast<std::uint32_t>(t.endBytes);
        Take(t, BlockMasks(last), false);
    }
    ends_ = t.ends;
    endBytes_ = t.endBytes;
    tabs_ = t.tabs;
    headLike_ = t.head;
}

std::size_t PieceLines::contentOffset(std::size_t need) const
{
    // The last group before which fewer than `need` such bytes stand.
    std::size_t lo = 0, hi = endBytesBefore_.size();
    while (hi - lo > 1) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (kGroup * mid - endBytesBefore_[mid] < need) lo = mid;
        else hi = mid;
    }
    std::size_t x = kGroup * lo;
    std::size_t have = lo < endBytesBefore_.size() ? x - endBytesBefore_[lo] : 0;
    // Eight bytes at a time while they do not reach `need`.
    for (; x + 8 <= text_.size(); x += 8) {
        // The top bits of the line end bytes moved to the bottom of their bytes and added up
        // in the top byte.
        const auto ends = static_cast<std::size_t>(((EndBytesOf(Word(text_.data() + x)) >> 7) * kOnes) >> 56);
        if (have + 8 - ends >= need) break;
        have += 8 - ends;
    }
    for (; x < text_.size(); ++x) {
        if (text_[x] != '\r' && text_[x] != '\n') ++have;
        if (have >= need) return x + 1;
    }
    return text_.size();
}

std::size_t LineStartAt(std::string_view text, std::size_t p)
{
    if constexpr (std::endian::native == std::endian::little) {
        for (; p >= 8; p -= 8) {
            // The last line end byte of the eight before p.
            const std::uint64_t e = EndBytesOf(Word(text.data() + p - 8));
            if (e != 0) return p - 8 + static_cast<std::size_t>(63 - std::countl_zero(e)) / 8 + 1;
        }
    }
    while (p > 0 && text[p - 1] != '\n' && text[p - 1] != '\r') --p;
    return p;
}

std::size_t LineEndFrom(std::string_view text, std::size_t p)
{
    if constexpr (std::endian::native == std::endian::little) {
        for (; p + 8 <= text.size(); p += 8) {
            const std::uint64_t e = EndBytesOf(Word(text.data() + p));
            if (e != 0) return p + static_cast<std::size_t>(std::countr_zero(e)) / 8;
        }
    }
    while (p < text.size() && text[p] != '\n' && text[p] != '\r') ++p;
    return p;
}

}  // namespace trovel
