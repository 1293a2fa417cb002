#include "core/search/folded_search.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "core/text/vector_width.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define TROVEL_WIDE_SEARCH 1
#endif

namespace trovel {

namespace {

// Two bytes of a needle, at offsets `at` from a place, with the value and mask each byte of the
// text there must give, (byte | mask) == value; the places where both agree are compared in
// full. The needle's list of places and the last place it can start go with them.
struct Probe {
    const FoldedNeedle* needle;
    std::size_t at[2];
    char value[2];
    char mask[2];
    std::size_t last;
    std::vector<std::size_t>* places;
};

// In Japanese text the lead bytes of kana stand at every other byte, and a needle's first and
// last bytes are often such bytes: the two bytes of the needle that are rarest in the start of
// the text are compared first.
Probe ProbeFor(const FoldedNeedle& n, const std::array<std::uint32_t, 256>& seen, std::size_t textSize,
               std::vector<std::size_t>& places)
{
    const std::size_t m = n.size();
    const auto weight = [&](std::size_t j) {
        const auto v = static_cast<unsigned char>(n.lower(j));
        return n.mask(j) != 0 ? seen[v] + seen[v & 0xDF] : seen[v];
    };
    std::size_t a = 0;
    for (std::size_t j = 1; j < m; ++j)
        if (weight(j) < weight(a)) a = j;
    std::size_t b = a == 0 ? m - 1 : 0;
    for (std::size_t j = 0; j < m; ++j)
        if (j != a && weight(j) < weight(b)) b = j;
    return {&n, {a, b}, {n.lower(a), n.lower(b)}, {n.mask(a), n.mask(b)}, textSize - m, &places};
}

void Check(const char* p, std::size_t at, std::size_t base, const Probe& probe)
{
    if (at <= probe.last && probe.needle->standsAt(p + at)) probe.places->push_back(base + at);
}

#if defined(TROVEL_WIDE_SEARCH)

// One bit for each of 32 places where both bytes of some probe agree, for N probes whose values
// stay in registers: the probes' compares are joined before their bits are taken, so that a
// stretch without a candidate costs one movemask; a candidate is then checked for every probe.
template <std::size_t N>
__attribute__((target("avx2"))) inline unsigned AnyAgrees(std::size_t i, const char* const* p0, const char* const* p1,
                                                          const __m256i* v0, const __m256i* m0, const __m256i* v1,
                                                          const __m256i* m1)
{
    __m256i any = _mm256_setzero_si256();
#pragma GCC unroll 5
    for (std::size_t k = 0; k < N; ++k) {
        const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p0[k] + i));
        const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p1[k] + i));
        any = _mm256_or_si256(any, _mm256_and_si256(_mm256_cmpeq_epi8(_mm256_or_si256(x, m0[k]), v0[k]),
                                                    _mm256_cmpeq_epi8(_mm256_or_si256(y, m1[k]), v1[k])));
    }
    return static_cast<unsigned>(_mm256_movemask_epi8(any));
}

// The places in [0, end) of p where the probes agree, 64 places a step; end + 63 plus the
// probes' offsets stay inside the text. Returns the first place not looked at.
template <std::size_t N>
__attribute__((target("avx2,bmi"))) std::size_t WideScanOf(const char* p, std::size_t end, std::size_t base,
                                                           const Probe* probes)
{
    __m256i v0[N], m0[N], v1[N], m1[N];
    const char* p0[N];
    const char* p1[N];
#pragma GCC unroll 5
    for (std::size_t k = 0; k < N; ++k) {
        v0[k] = _mm256_set1_epi8(probes[k].value[0]);
        m0[k] = _mm256_set1_epi8(probes[k].mask[0]);
        v1[k] = _mm256_set1_epi8(probes[k].value[1]);
        m1[k] = _mm256_set1_epi8(probes[k].mask[1]);
        p0[k] = p + probes[k].at[0];
        p1[k] = p + probes[k].at[1];
    }
    std::size_t i = 0;
    for (; i + 64 <= end; i += 64) {
        const std::uint64_t bits = AnyAgrees<N>(i, p0, p1, v0, m0, v1, m1) |
                                   static_cast<std::uint64_t>(AnyAgrees<N>(i + 32, p0, p1, v0, m0, v1, m1)) << 32;
        if (bits == 0) continue;
        for (std::uint64_t b = bits; b != 0; b = _blsr_u64(b)) {
            const std::size_t at = i + static_cast<std::size_t>(_tzcnt_u64(b));
            for (std::size_t k = 0; k < N; ++k) Check(p, at, base, probes[k]);
        }
    }
    return i;
}

// Any number of probes, up to five in one pass over the text (a search has at most five
// strings).
std::size_t WideScan(const char* p, std::size_t end, std::size_t base, const std::vector<Probe>& probes)
{
    std::size_t i = 0;
    for (std::size_t k = 0; k < probes.size(); k += 5) {
        const Probe* some = probes.data() + k;
        switch (std::min<std::size_t>(probes.size() - k, 5)) {
        case 1: i = WideScanOf<1>(p, end, base, some); break;
        case 2: i = WideScanOf<2>(p, end, base, some); break;
        case 3: i = WideScanOf<3>(p, end, base, some); break;
        case 4: i = WideScanOf<4>(p, end, base, some); break;
        default: i = WideScanOf<5>(p, end, base, some); break;
        }
    }
    return i;
}

#endif

#if defined(__SSE2__)

// The same, 16 places at a time, from `from`.
std::size_t NarrowScan(const char* p, std::size_t from, std::size_t end, std::size_t base,
                       const std::vector<Probe>& probes)
{
    std::size_t i = from;
    for (; i + 16 <= end; i += 16) {
        for (const Probe& probe : probes) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + probe.at[0] + i));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + probe.at[1] + i));
            const __m128i both = _mm_and_si128(
                _mm_cmpeq_epi8(_mm_or_si128(a, _mm_set1_epi8(probe.mask[0])), _mm_set1_epi8(probe.value[0])),
                _mm_cmpeq_epi8(_mm_or_si128(b, _mm_set1_epi8(probe.mask[1])), _mm_set1_epi8(probe.value[1])));
            auto bits = static_cast<unsigned>(_mm_movemask_epi8(both));
            while (bits != 0) {
                Check(p, i + static_cast<std::size_t>(__builtin_ctz(bits)), base, probe);
                bits &= bits - 1;
            }
        }
    }
    return i;
}

#endif

}  // namespace

FoldedNeedle::FoldedNeedle(std::string_view needle) : lower_(needle), mask_(needle.size(), '\0')
{
    for (std::size_t i = 0; i < lower_.size(); ++i) {
        const char c = lower_[i];
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            lower_[i] = static_cast<char>(c | 0x20);
            mask_[i] = 0x20;
        }
    }
}

bool FoldedNeedle::standsAt(const char* p) const
{
    for (std::size_t j = 0; j < lower_.size(); ++j)
        if (static_cast<char>(p[j] | mask_[j]) != lower_[j]) return false;
    return true;
}

void FindFolded(std::string_view text, std::size_t base, const std::vector<const FoldedNeedle*>& needles,
                std::vector<std::vector<std::size_t>>& places)
{
    places.resize(needles.size());
    const char* const p = text.data();
    std::array<std::uint32_t, 256> seen{};
    const std::size_t sample = text.size() < 2048 ? text.size() : 2048;
    for (std::size_t k = 0; k < sample; ++k) ++seen[static_cast<unsigned char>(p[k])];
    std::vector<Probe> probes;
    std::size_t longest = 0;
    for (std::size_t k = 0; k < needles.size(); ++k) {
        const std::size_t m = needles[k]->size();
        if (m == 0 || m > text.size()) continue;
        probes.push_back(ProbeFor(*needles[k], seen, text.size(), places[k]));
        if (m > longest) longest = m;
    }
    if (probes.empty()) return;
    // The vector loops look at the places from which every needle's bytes still lie in the
    // text; the last few places are compared one by one.
    const std::size_t end = text.size() - longest + 1;
    std::size_t i = 0;
#if defined(TROVEL_WIDE_SEARCH)
    if (WidestVectors() != VectorWidth::None) i = WideScan(p, end, base, probes);
#endif
#if defined(__SSE2__)
    i = NarrowScan(p, i, end, base, probes);
#endif
    for (const Probe& probe : probes)
        for (std::size_t at = i; at <= probe.last; ++at) Check(p, at, base, probe);
}

}  // namespace trovel
