#include "core/search/folded_search.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace trovel {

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

void FoldedNeedle::findAll(std::string_view text, std::size_t base, std::vector<std::size_t>& out) const
{
    const std::size_t m = lower_.size();
    if (m == 0 || text.size() < m) return;
    const char* const p = text.data();
    const std::size_t last = text.size() - m;  // the last place the needle can start
    std::size_t i = 0;
#if defined(__SSE2__)
    // Sixteen places at a time: the first and the last byte of the needle are compared at each,
    // and the places where both agree are compared in full.
    const __m128i first = _mm_set1_epi8(lower_.front());
    const __m128i firstMask = _mm_set1_epi8(mask_.front());
    const __m128i final = _mm_set1_epi8(lower_.back());
    const __m128i finalMask = _mm_set1_epi8(mask_.back());
    for (; i + 15 <= last; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + m - 1));
        const __m128i both = _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(a, firstMask), first),
                                           _mm_cmpeq_epi8(_mm_or_si128(b, finalMask), final));
        auto bits = static_cast<unsigned>(_mm_movemask_epi8(both));
        while (bits != 0) {
            const std::size_t at = i + static_cast<std::size_t>(__builtin_ctz(bits));
            bits &= bits - 1;
            if (standsAt(p + at)) out.push_back(base + at);
        }
    }
#endif
    for (; i <= last; ++i)
        if (standsAt(p + i)) out.push_back(base + i);
}

}  // namespace trovel
