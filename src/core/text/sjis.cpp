#include "core/text/sjis.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/text/vector_width.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The processor's own bit count, where the compiler can be told to use it for one function.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define TROVEL_POPCNT_TARGET 1
#include <immintrin.h>
#endif

namespace trovel::sj {

namespace {

constexpr bool IsAsciiLower(unsigned char c) { return c >= 'a' && c <= 'z'; }
constexpr bool IsAsciiUpper(unsigned char c) { return c >= 'A' && c <= 'Z'; }
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// True when the eight bytes at p all lie below 0x80.
inline bool AsciiWord(const char* p)
{
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return (w & 0x8080808080808080ULL) == 0;
}

}  // namespace

std::size_t AsciiPrefix(std::string_view s, std::size_t limit)
{
    const std::size_t n = std::min(s.size(), limit);
    std::size_t i = 0;
#if defined(__SSE2__)
    while (i + 16 <= n) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + i));
        const int high = _mm_movemask_epi8(v);
        if (high != 0) return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(high)));
        i += 16;
    }
#endif
    while (i < n && static_cast<unsigned char>(s[i]) < 0x80) ++i;
    return i;
}

namespace {

// Bit k set when byte k of the 64 bytes at p is a lead byte.
inline std::uint64_t LeadBits(const unsigned char* p)
{
#if defined(__SSE2__)
    // Lead bytes 81..9F and E0..FC: with bit 5 flipped and A1 taken off (wrapping) they are the
    // bytes 00..3B, those that an unsigned minimum with 3B leaves as they are.
    const __m128i flip = _mm_set1_epi8(0x20), base = _mm_set1_epi8(static_cast<char>(0xA1));
    const __m128i top = _mm_set1_epi8(0x3B);
    std::uint64_t bits = 0;
    for (int k = 0; k < 4; ++k) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
        const __m128i x = _mm_sub_epi8(_mm_xor_si128(v, flip), base);
        const __m128i lead = _mm_cmpeq_epi8(_mm_min_epu8(x, top), x);
        bits |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(lead))) << (16 * k);
    }
    return bits;
#else
    std::uint64_t bits = 0;
    for (int k = 0; k < 64; ++k) bits |= static_cast<std::uint64_t>(IsLead(p[k])) << k;
    return bits;
#endif
}

#if defined(TROVEL_POPCNT_TARGET)
// The lead bytes of 32 bytes, as LeadBits computes them.
__attribute__((target("avx2"))) inline std::uint32_t LeadBits32(const unsigned char* p)
{
    const __m256i x = _mm256_sub_epi8(
        _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)), _mm256_set1_epi8(0x20)),
        _mm256_set1_epi8(static_cast<char>(0xA1)));
    return static_cast<std::uint32_t>(
        _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_min_epu8(x, _mm256_set1_epi8(0x3B)), x)));
}

__attribute__((target("avx2"))) void LeadWordsAvx2(const unsigned char* b, std::size_t words, std::uint64_t* out)
{
    for (std::size_t w = 0; w < words; ++w)
        out[w] = LeadBits32(b + 64 * w) | static_cast<std::uint64_t>(LeadBits32(b + 64 * w + 32)) << 32;
}
#endif

// LeadBits of the 64-byte words of b.
void LeadWords(const unsigned char* b, std::size_t words, std::uint64_t* out)
{
#if defined(TROVEL_POPCNT_TARGET)
    if (WidestVectors() != VectorWidth::None) return LeadWordsAvx2(b, words, out);
#endif
    for (std::size_t w = 0; w < words; ++w) out[w] = LeadBits(b + 64 * w);
}

}  // namespace

void LeadBitmap(std::string_view s, std::vector<std::uint64_t>& bits)
{
    const std::size_t whole = s.size() / 64;
    bits.resize(whole + 2);
    const auto* b = reinterpret_cast<const unsigned char*>(s.data());
    LeadWords(b, whole, bits.data());
    bits[whole] = bits[whole + 1] = 0;
    for (std::size_t i = 64 * whole; i < s.size(); ++i)
        bits[whole] |= static_cast<std::uint64_t>(IsLead(b[i])) << (i % 64);
}

std::size_t SingleBytePrefix(std::string_view s, std::size_t limit)
{
    const std::size_t n = std::min(s.size(), limit);
    const auto* b = reinterpret_cast<const unsigned char*>(s.data());
    std::size_t i = 0;
    // A few bytes one at a time (the head of a record's number).
    if (n <= 8) {
        while (i < n && !IsLead(b[i])) ++i;
        return i;
    }
    // The first 64 bytes at once when the text has them and most of them are asked: the columns
    // of a listing lie there.
    if (s.size() >= 64 && limit >= 48) {
        const std::uint64_t lead = LeadBits(b);
        if (lead != 0) return std::min(n, static_cast<std::size_t>(__builtin_ctzll(lead)));
        if (n <= 64) return n;
        i = 64;
    }
#if defined(__SSE2__)
    // Lead bytes 81..9F and E0..FC, compared as signed bytes after flipping the top bit.
    const __m128i flip = _mm_set1_epi8(-128);
    // 16 bytes a step while the text has them, even past the limit (the bytes past it do not
    // count).
    while (i < n && i + 16 <= s.size()) {
        const __m128i x = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i)), flip);
        const __m128i low =
            _mm_and_si128(_mm_cmpgt_epi8(x, _mm_setzero_si128()), _mm_cmplt_epi8(x, _mm_set1_epi8(0x20)));
        const __m128i high =
            _mm_and_si128(_mm_cmpgt_epi8(x, _mm_set1_epi8(0x5F)), _mm_cmplt_epi8(x, _mm_set1_epi8(0x7D)));
        const auto lead = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(low, high)));
        if (lead != 0) return std::min(n, i + static_cast<std::size_t>(__builtin_ctz(lead)));
        i += 16;
    }
    if (i >= n) return n;
#endif
    while (i < n && !IsLead(b[i])) ++i;
    return i;
}

namespace {

// The bytes a character takes by its first byte (a lead byte at the very end is checked by
// the callers).
struct StepTable {
    unsigned char step[256];
    constexpr StepTable() : step()
    {
        for (int c = 0; c < 256; ++c) step[c] = IsLead(static_cast<unsigned char>(c)) ? 2 : 1;
    }
};
constexpr StepTable kSteps;

// True when the 16 bytes at p are eight double-byte characters: every other byte, from the
// first, is a lead byte (the bytes after them are their trail bytes whatever their value).
inline bool DoubleByteRun(const unsigned char* p)
{
#if defined(__SSE2__)
    // Lead bytes 81..9F and E0..FC, compared as signed bytes after flipping the top bit.
    const __m128i x = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), _mm_set1_epi8(-128));
    const __m128i low = _mm_and_si128(_mm_cmpgt_epi8(x, _mm_setzero_si128()), _mm_cmplt_epi8(x, _mm_set1_epi8(0x20)));
    const __m128i high = _mm_and_si128(_mm_cmpgt_epi8(x, _mm_set1_epi8(0x5F)), _mm_cmplt_epi8(x, _mm_set1_epi8(0x7D)));
    return (_mm_movemask_epi8(_mm_or_si128(low, high)) & 0x5555) == 0x5555;
#else
    for (int k = 0; k < 16; k += 2)
        if (!IsLead(p[k])) return false;
    return true;
#endif
}

// Walks s from byte *at over at most `limit` characters and tells how many it passed; *at is
// then where the next character begins (one past the end after a lead byte that ends s).
// Runs of single bytes and of double-byte characters are passed many at a time.
std::size_t WalkChars(std::string_view s, std::size_t* at, std::size_t limit)
{
    const std::size_t n = s.size();
    const auto* b = reinterpret_cast<const unsigned char*>(s.data());
    std::size_t i = *at;
    std::size_t count = 0;
    while (count < limit && i < n) {
        const unsigned char c = b[i];
        if (c < 0x80) {
            if (limit - count >= 8 && i + 8 <= n && AsciiWord(s.data() + i)) {
                i += 8;
                count += 8;
                continue;
            }
        } else if (limit - count >= 8 && i + 16 <= n && DoubleByteRun(b + i)) {
            i += 16;
            count += 8;
            continue;
        }
        i += kSteps.step[c];
        ++count;
    }
    *at = i;
    return count;
}

}  // namespace

namespace {

// The bits set in v.
template <bool kHardware> [[gnu::always_inline]] inline unsigned Popcount(std::uint64_t v)
{
    if constexpr (kHardware) {
        return static_cast<unsigned>(__builtin_popcountll(v));
    } else {
        v -= (v >> 1) & 0x5555555555555555ULL;
        v = (v & 0x3333333333333333ULL) + ((v >> 2) & 0x3333333333333333ULL);
        v = (v + (v >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
        return static_cast<unsigned>((v * 0x0101010101010101ULL) >> 56);
    }
}

// The number of characters of n bytes, counted 63 bytes at a time from the bits of their lead
// bytes. The first byte of a run of lead bytes always begins a character (the byte before the
// run is no lead byte, so it either is a character of its own or ends one); from there the run
// is double-byte characters, ceil(length / 2) of them, the last of which takes the byte after
// the run when the length is odd (or stands alone when the text ends there).
template <bool kHardware>
[[gnu::always_inline]] inline std::size_t CountCharsWith(const unsigned char* p, std::size_t n)
{
    constexpr std::uint64_t kEven = 0x5555555555555555ULL, kOdd = ~kEven;
    std::size_t count = 0;
    std::size_t i = 0;
    while (i + 16 <= n) {
        const std::size_t m = std::min<std::size_t>(63, n - i);
        std::uint64_t lead;
        if (n - i >= 64) {
            lead = LeadBits(p + i);
        } else if (n >= 64) {  // the last 64 bytes of the text, of which the first are counted already
            lead = LeadBits(p + n - 64) >> (64 - (n - i));
        } else {
            unsigned char tail[64] = {};
            std::memcpy(tail, p + i, n - i);
            lead = LeadBits(tail);
        }
        lead &= (std::uint64_t{1} << m) - 1;
        const std::uint64_t starts = lead & ~(lead << 1);
        // The bit just past each run, by carrying through it from its start; kept where the
        // run's length is odd.
        const std::uint64_t evenEnds = (lead + (starts & kEven)) & ~lead;
        const std::uint64_t oddEnds = (lead + (starts & kOdd)) & ~lead;
        const std::uint64_t oddRuns = (evenEnds & kOdd) | (oddEnds & kEven);
        const std::size_t doubles = (Popcount<kHardware>(lead) + Popcount<kHardware>(oddRuns)) / 2;
        // The last character of an odd run that reaches the block's end takes the next byte.
        const std::size_t spill = static_cast<std::size_t>((oddRuns >> m) & 1);
        count += m - (doubles - spill);
        i += m + spill;
    }
    // Fewer than 16 bytes left: one character at a time.
    while (i < n) {
        i += IsLead(p[i]) && i + 1 < n ? 2 : 1;
        ++count;
    }
    return count;
}

#if defined(TROVEL_POPCNT_TARGET)
__attribute__((target("popcnt"))) std::size_t CountCharsPopcnt(const unsigned char* p, std::size_t n)
{
    return CountCharsWith<true>(p, n);
}
#endif

std::size_t CountChars(const unsigned char* p, std::size_t n)
{
#if defined(TROVEL_POPCNT_TARGET)
    if (WidestVectors() != VectorWidth::None) return CountCharsPopcnt(p, n);
#endif
    return CountCharsWith<false>(p, n);
}

}  // namespace

void TrailBitmap(std::vector<std::uint64_t>& bits, const std::vector<std::uint64_t>& lineStarts)
{
    constexpr std::uint64_t kOdd = 0xAAAAAAAAAAAAAAAAULL;
    std::uint64_t carry = 0;  // the last byte of the word before is a lead byte that takes this word's first
    const std::size_t words = std::min(bits.size(), lineStarts.size());
    std::uint64_t starts = words > 0 ? lineStarts[0] : 0;
    for (std::size_t w = 0; w < words; ++w) {
        // The byte before a line's start is no lead byte here: as the end of its line it stands
        // alone, or it is the second byte of a character anyway.
        const std::uint64_t next = w + 1 < words ? lineStarts[w + 1] : 0;
        const std::uint64_t lead = bits[w] & ~(starts >> 1 | next << 63) & ~carry;
        starts = next;
        // Each run of lead bytes is double-byte characters from its first byte: the lead bytes
        // proper are those of the run's first byte's parity. Adding the runs' first bits at even
        // bytes carries through those runs, which clears them.
        const std::uint64_t evenRuns = lead & ~(lead + (lead & ~(lead << 1) & ~kOdd));
        const std::uint64_t leads = evenRuns ^ (lead & kOdd);
        bits[w] = leads << 1 | carry;
        carry = leads >> 63;
    }
}

int Len(std::string_view s)
{
    const std::size_t count = CountChars(reinterpret_cast<const unsigned char*>(s.data()), s.size());
    return static_cast<int>(std::min<std::size_t>(count, INT_MAX));
}

std::size_t ByteOffset(std::string_view s, int chars)
{
    if (chars <= 0) return 0;
    // Columns of listing lines mostly lie in their single-byte part.
    std::size_t at = AsciiPrefix(s, static_cast<std::size_t>(chars));
    WalkChars(s, &at, static_cast<std::size_t>(chars) - at);
    return std::min(at, s.size());  // a lead byte at the end takes only itself
}

bool LongerThan(std::string_view s, int chars)
{
    if (static_cast<long long>(s.size()) <= chars) return false;
    if (static_cast<long long>(s.size()) > 2LL * chars + 1) return true;  // a character has at most 2 bytes
    return CountChars(reinterpret_cast<const unsigned char*>(s.data()), s.size()) > static_cast<std::size_t>(chars);
}

std::string_view Mid(std::string_view s, int start, int length)
{
    if (length <= 0) return {};
    const std::string_view rest = Mid(s, start);
    return rest.substr(0, ByteOffset(rest, length));
}

std::string_view Mid(std::string_view s, int start)
{
    if (start < 1) start = 1;
    const std::size_t from = ByteOffset(s, start - 1);
    return from >= s.size() ? std::string_view{} : s.substr(from);
}

std::string_view Left(std::string_view s, int length)
{
    if (length <= 0) return {};
    return s.substr(0, ByteOffset(s, length));
}

std::string_view Right(std::string_view s, int length)
{
    if (length <= 0) return {};
    const int total = Len(s);
    if (length >= total) return s;
    return s.substr(ByteOffset(s, total - length));
}

int InStr(std::string_view s, std::string_view what, int start)
{
    if (start < 1) start = 1;
    std::size_t cur = ByteOffset(s, start - 1);
    int index = start;
    if (cur >= s.size()) {
        // Only an empty text can be found just past the end.
        return (what.empty() && Len(s) + 1 >= start) ? start : 0;
    }
    if (what.empty()) return start;
    for (;;) {
        const std::size_t p = s.find(what, cur);
        if (p == std::string_view::npos) return 0;
        while (cur < p) {
            cur += CharBytes(s, cur);
            ++index;
        }
        if (cur == p) return index;
        // p fell on a trail byte; cur is the boundary right after that character.
    }
}

int InStrRev(std::string_view s, std::string_view what)
{
    int last = 0;
    for (int pos = InStr(s, what, 1); pos != 0; pos = InStr(s, what, pos + 1)) {
        last = pos;
        if (what.empty()) break;
    }
    return last;
}

bool AllSingleByte(std::string_view s)
{
    for (std::size_t i = 0; i < s.size(); ++i)
        if (CharBytes(s, i) == 2) return false;
    return true;
}

std::string Upper(std::string_view s)
{
    std::string out(s);
    for (std::size_t i = 0; i < out.size();) {
        const std::size_t w = CharBytes(out, i);
        if (w == 1 && IsAsciiLower(static_cast<unsigned char>(out[i]))) out[i] = static_cast<char>(out[i] - 32);
        i += w;
    }
    return out;
}

std::string Lower(std::string_view s)
{
    std::string out(s);
    for (std::size_t i = 0; i < out.size();) {
        const std::size_t w = CharBytes(out, i);
        if (w == 1 && IsAsciiUpper(static_cast<unsigned char>(out[i]))) out[i] = static_cast<char>(out[i] + 32);
        i += w;
    }
    return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && (a == b || Upper(a) == Upper(b));
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix)
{
    if (s.size() < prefix.size()) return false;
    // The prefix must end on a character boundary of s; cutting s from its start keeps every
    // boundary before the cut, so folding the cut part folds exactly what Upper(s) would.
    if (prefix.size() < s.size() && ByteOffset(s, Len(s.substr(0, prefix.size()))) != prefix.size()) return false;
    return Upper(s.substr(0, prefix.size())) == Upper(prefix);
}

namespace {

// Reads [sign] digits [. digits] from s. With skipBlanks, blanks and TABs are passed over
// anywhere; otherwise only before the number.
double ReadNumber(std::string_view s, bool skipBlanks)
{
    // Whole numbers of up to 15 digits, the usual case, are added up directly; anything else
    // goes through strtod.
    {
        std::size_t i = 0;
        auto blank = [](char c) { return c == ' ' || c == '\t'; };
        while (i < s.size() && blank(s[i])) ++i;
        bool negative = false;
        if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
            negative = s[i] == '-';
            ++i;
        }
        long long v = 0;
        int digits = 0;
        for (; i < s.size(); ++i) {
            const char c = s[i];
            if (IsDigit(c)) {
                if (++digits > 15) break;
                v = v * 10 + (c - '0');
            } else if (!(skipBlanks && blank(c))) {
                break;
            }
        }
        // Stopped at the end or at a character that ends the number (not a point, nor a
        // digit beyond the 15th): the value is complete.
        const bool complete = digits <= 15 && (i == s.size() || s[i] != '.');
        if (complete) return negative ? -static_cast<double>(v) : static_cast<double>(v);
    }
    std::string buf;
    bool signSeen = false, digitSeen = false, pointSeen = false;
    std::size_t i = 0;
    auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    if (!skipBlanks)
        while (i < s.size() && isBlank(s[i])) ++i;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (skipBlanks && isBlank(c)) continue;
        if ((c == '-' || c == '+') && !signSeen && !digitSeen && !pointSeen) {
            signSeen = true;
            buf.push_back(c);
        } else if (IsDigit(c)) {
            digitSeen = true;
            buf.push_back(c);
        } else if (c == '.' && !pointSeen) {
            pointSeen = true;
            buf.push_back(c);
        } else {
            break;
        }
    }
    if (!digitSeen) return 0.0;
    const double v = std::strtod(buf.c_str(), nullptr);
    return std::isfinite(v) ? v : (v > 0 ? 1e308 : -1e308);
}

}  // namespace

double NumberOf(std::string_view s) { return ReadNumber(s, true); }

double LeadingValue(std::string_view s) { return ReadNumber(s, false); }

long long RoundHalfEven(double v)
{
    if (std::isnan(v)) return 0;
    if (v >= 9.2e18) return LLONG_MAX;
    if (v <= -9.2e18) return LLONG_MIN;
    return static_cast<long long>(std::nearbyint(v));
}

int WholeNumberOf(std::string_view s)
{
    const long long v = RoundHalfEven(NumberOf(s));
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

int Percent(long long part, long long whole)
{
    if (whole <= 0 || part <= 0) return 0;
    // part * 100 stays far inside 64 bits for any file the program handles.
    const long long num = part * 100;
    long long q = num / whole;
    const long long r2 = (num % whole) * 2;
    if (r2 > whole || (r2 == whole && (q & 1))) ++q;
    return static_cast<int>(q);
}

std::string NumberText(double v)
{
    if (v > -1e15 && v < 1e15 && v == std::trunc(v)) return std::to_string(static_cast<long long>(v));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

std::string PadNumber(long long v, int width)
{
    std::string t = std::to_string(v);
    if (static_cast<int>(t.size()) < width) t.insert(0, static_cast<std::size_t>(width) - t.size(), ' ');
    return t;
}

}  // namespace trovel::sj
