#include "core/text/codec.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <memory>
#include <mutex>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/text/sjis.h"

namespace trovel {

namespace {

// One iconv descriptor per direction and thread, opened on first use.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) { }
    ~Converter()
    {
        if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts as much as possible; returns false at an invalid or unconvertible sequence,
    // leaving in/inLeft at it.
    bool run(char*& in, std::size_t& inLeft, std::string& out)
    {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char buf[4096];
        while (inLeft > 0) {
            char* o = buf;
            std::size_t oLeft = sizeof buf;
            const std::size_t r = iconv(cd_, &in, &inLeft, &o, &oLeft);
            out.append(buf, static_cast<std::size_t>(o - buf));
            if (r == static_cast<std::size_t>(-1)) {
                if (errno == E2BIG) continue;
                return false;
            }
        }
        return true;
    }

    // Converts the whole input in one go, from the initial state; false when it does not all
    // convert.
    bool convertAll(char*& in, std::size_t& inLeft, char*& out, std::size_t& outLeft)
    {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd_, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1)) return false;
        return inLeft == 0 && iconv(cd_, nullptr, nullptr, &out, &outLeft) != static_cast<std::size_t>(-1);
    }

private:
    iconv_t cd_;
};

Converter& Decoder()
{
    thread_local Converter c("UTF-8", "CP932");
    return c;
}

Converter& Encoder()
{
    thread_local Converter c("CP932", "UTF-8");
    return c;
}

std::size_t Utf8SeqLen(unsigned char c)
{
    if (c < 0x80) return 1;
    if ((c & 0xE0) == 0xC0) return 2;
    if ((c & 0xF0) == 0xE0) return 3;
    if ((c & 0xF8) == 0xF0) return 4;
    return 1;
}

}  // namespace

std::string detail::IconvToUtf8(std::string_view sjis)
{
    std::string out;
    out.reserve(sjis.size() * 3 / 2);
    Converter& dec = Decoder();
    std::string copy(sjis);
    char* in = copy.data();
    std::size_t left = copy.size();
    while (left > 0) {
        if (dec.ok() && dec.run(in, left, out)) break;
        // An invalid byte: show it as the replacement character and go on after it. A lead
        // byte whose trail byte is invalid takes only itself, so the next character survives.
        out += "\xEF\xBF\xBD";
        ++in;
        --left;
    }
    return out;
}

namespace {

// What the conversion through iconv makes of one byte, or of one byte with the byte after it:
// up to four bytes of UTF-8, none when it is no character.
struct Decoded {
    char bytes[4];
    unsigned char size;  // 0: no character; kUnusual: more than one character or four bytes
};
constexpr unsigned char kUnusual = 0xFF;

// The conversion of ToUtf8 as tables, taken from iconv: every byte on its own, and, for a byte
// that is no character alone, a row of the 256 pairs it begins, made when a text first holds
// it. ToUtf8 then goes as iconv does: a byte that is a character is taken alone, else with the
// byte after it when the two are a character, else it becomes U+FFFD and the byte after it
// starts afresh.
class DecodeTable {
public:
    DecodeTable()
    {
        usable_ = Decoder().ok();
        for (int b = 0; b < 256; ++b) {
            const char in[1] = {static_cast<char>(b)};
            Decoded& d = single_[static_cast<std::size_t>(b)];
            d = Convert(in, 1);
            // A byte's output takes at most three bytes of the room ToUtf8 sets aside.
            if (d.size > 3 && d.size != kUnusual) d.size = kUnusual;
            if (b < 0x80) {
                usable_ = usable_ && d.size == 1 && d.bytes[0] == in[0];
            }
        }
    }
    // Whether ASCII converts to itself, as the fast paths need (else ToUtf8 takes iconv).
    bool usable() const { return usable_; }
    const Decoded& single(unsigned char b) const { return single_[b]; }
    const Decoded* row(unsigned char lead) const
    {
        if (const Decoded* made = ready_[lead].load(std::memory_order_acquire)) return made;
        const std::lock_guard<std::mutex> hold(making_);
        if (!rows_[lead]) makeRow(lead);
        ready_[lead].store(rows_[lead].get(), std::memory_order_release);
        return rows_[lead].get();
    }

private:
    // One text of one or two bytes through iconv: the character it is, if it is one.
    static Decoded Convert(const char* bytes, std::size_t n)
    {
        Decoded d{{0, 0, 0, 0}, 0};
        char in[2] = {bytes[0], n > 1 ? bytes[1] : '\0'};
        char* ip = in;
        std::size_t inLeft = n;
        char out[16];
        char* op = out;
        std::size_t outLeft = sizeof out;
        Converter& dec = Decoder();
        if (!dec.ok()) return d;
        if (!dec.convertAll(ip, inLeft, op, outLeft)) return d;
        const auto size = static_cast<std::size_t>(op - out);
        if (size == 0 || size > 4 || Utf8Len(std::string_view(out, size)) != 1) {
            d.size = kUnusual;
            return d;
        }
        std::memcpy(d.bytes, out, size);
        d.size = static_cast<unsigned char>(size);
        return d;
    }
    // The 256 pairs a byte begins, converted in runs: the pairs one after another go through
    // iconv in one call, which stops at the first pair that is no character (left as none).
    // A run whose output is not one character per pair is converted again pair by pair.
    void makeRow(unsigned char lead) const
    {
        auto row = std::make_unique<Decoded[]>(256);
        char in[512];
        for (std::size_t t = 0; t < 256; ++t) {
            in[2 * t] = static_cast<char>(lead);
            in[2 * t + 1] = static_cast<char>(t);
        }
        Converter& dec = Decoder();
        std::size_t t = 0;
        while (dec.ok() && t < 256) {
            char* ip = in + 2 * t;
            std::size_t inLeft = sizeof in - 2 * t;
            char out[4096];
            char* op = out;
            std::size_t outLeft = sizeof out;
            const bool whole = dec.convertAll(ip, inLeft, op, outLeft);
            const auto bytes = static_cast<std::size_t>(ip - (in + 2 * t));
            const std::size_t pairs = bytes / 2;
            const bool split =
                bytes % 2 == 0 &&
                SplitIntoPairs(std::string_view(out, static_cast<std::size_t>(op - out)), pairs, &row[t]);
            if (!split)
                for (std::size_t k = t; k < t + pairs; ++k) row[k] = Convert(in + 2 * k, 2);
            t += pairs;
            if (!whole && t < 256) {
                // The pair iconv stopped at is no character (the decoder keeps no state
                // between characters), unless the stop fell inside it.
                if (!split) row[t] = Convert(in + 2 * t, 2);
                ++t;
            }
        }
        rows_[lead] = std::move(row);
    }
    // The output of `pairs` pairs into one Decoded each, when it is exactly one character of
    // at most four bytes per pair.
    static bool SplitIntoPairs(std::string_view out, std::size_t pairs, Decoded* into)
    {
        std::size_t at = 0;
        for (std::size_t k = 0; k < pairs; ++k) {
            if (at >= out.size()) return false;
            const std::size_t n = Utf8SeqLen(static_cast<unsigned char>(out[at]));
            if (at + n > out.size() || Utf8Len(out.substr(at, n)) != 1) return false;
            Decoded& d = into[k];
            d = Decoded{{0, 0, 0, 0}, static_cast<unsigned char>(n)};
            std::memcpy(d.bytes, out.data() + at, n);
            at += n;
        }
        return at == out.size();
    }

    bool usable_ = false;
    std::array<Decoded, 256> single_{};
    mutable std::mutex making_;
    mutable std::array<std::unique_ptr<Decoded[]>, 256> rows_;      // under making_
    mutable std::array<std::atomic<const Decoded*>, 256> ready_{};  // rows_ once made
};

const DecodeTable& Decoding()
{
    static const DecodeTable table;
    return table;
}

// The bytes of 0x80 and above.
std::size_t HighBytes(const unsigned char* b, std::size_t n)
{
    std::size_t high = 0, k = 0;
#if defined(__SSE2__)
    // Each byte lane counts its high bytes (a signed compare with 0 gives -1) for at most 255
    // blocks of 16, then the lanes are summed.
    const __m128i zero = _mm_setzero_si128();
    while (k + 16 <= n) {
        __m128i lanes = zero;
        const std::size_t end = k + 16 * std::min<std::size_t>((n - k) / 16, 255);
        for (; k < end; k += 16)
            lanes = _mm_sub_epi8(lanes, _mm_cmplt_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b + k)), zero));
        const __m128i sums = _mm_sad_epu8(lanes, zero);
        high += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
                static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
    }
#endif
    for (; k < n; ++k) high += b[k] >> 7;
    return high;
}

}  // namespace

void PrepareToUtf8()
{
    const DecodeTable& t = Decoding();
    if (!t.usable()) return;
    for (int b = 0x80; b < 0x100; ++b) {
        const auto lead = static_cast<unsigned char>(b);
        if (t.single(lead).size == 0) t.row(lead);
    }
}

std::string ToUtf8(std::string_view sjis)
{
    std::string out;
    ToUtf8Into(sjis, out);
    return out;
}

void ToUtf8Into(std::string_view sjis, std::string& out)
{
    const auto* b = reinterpret_cast<const unsigned char*>(sjis.data());
    const std::size_t n = sjis.size();
    std::size_t i = 0;
    while (i < n && b[i] < 0x80) ++i;
    if (i == n) {
        out.assign(sjis);
        return;
    }
    const DecodeTable& t = Decoding();
    if (!t.usable()) {
        out = detail::IconvToUtf8(sjis);
        return;
    }
    // A byte of 0x80 and above becomes at most three bytes (a pair at most four for its two),
    // any other byte one, and a run of ASCII is copied 16 bytes at a time. The room is counted
    // rather than three bytes a byte, which would fill and touch twice the memory of a
    // Japanese text.
    const std::size_t high = HighBytes(b + i, n - i);
    out.resize(n + 2 * high + 16);
    char* const start = out.data();
    std::memcpy(start, b, i);
    char* p = start + i;
    while (i < n) {
#if defined(__SSE2__)
        while (i + 16 <= n) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
            const auto high = static_cast<unsigned>(_mm_movemask_epi8(v));
            if (high != 0) {
                const auto k = static_cast<std::size_t>(__builtin_ctz(high));
                i += k;
                p += k;
                break;
            }
            i += 16;
            p += 16;
        }
#endif
        while (i < n && b[i] < 0x80) *p++ = static_cast<char>(b[i++]);
        // Then the characters up to the next ASCII byte: Japanese text comes in runs.
        while (i < n && b[i] >= 0x80) {
            const Decoded* d = &t.single(b[i]);
            std::size_t took = 1;
            if (d->size == 0 && i + 1 < n) {
                const Decoded* pair = &t.row(b[i])[b[i + 1]];
                if (pair->size != 0) {
                    d = pair;
                    took = 2;
                }
            }
            if (d->size == kUnusual) {
                out = detail::IconvToUtf8(sjis);
                return;
            }
            if (d->size == 0) {
                std::memcpy(p, "\xEF\xBF\xBD", 3);
                p += 3;
            } else {
                std::memcpy(p, d->bytes, 4);  // what lies past the character is overwritten next
                p += d->size;
            }
            i += took;
        }
    }
    out.resize(static_cast<std::size_t>(p - start));
}

std::optional<std::string> TryToSjis(std::string_view utf8)
{
    std::string out;
    bool ascii = true;
    for (char c : utf8)
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii) return std::string(utf8);
    Converter& enc = Encoder();
    if (!enc.ok()) return std::nullopt;
    std::string copy(utf8);
    char* in = copy.data();
    std::size_t left = copy.size();
    if (!enc.run(in, left, out)) return std::nullopt;
    return out;
}

std::string ToSjis(std::string_view utf8)
{
    std::string out;
    Converter& enc = Encoder();
    std::string copy(utf8);
    char* in = copy.data();
    std::size_t left = copy.size();
    while (left > 0) {
        if (enc.ok() && enc.run(in, left, out)) break;
        out += '?';
        const std::size_t skip = std::min(left, Utf8SeqLen(static_cast<unsigned char>(*in)));
        in += skip;
        left -= skip;
    }
    return out;
}

int Utf8Len(std::string_view utf8)
{
    int n = 0;
    for (char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

std::string_view Utf8Right(std::string_view utf8, int chars)
{
    if (chars <= 0) return {};
    std::size_t i = utf8.size();
    while (i > 0 && chars > 0) {
        --i;
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) --chars;
    }
    return utf8.substr(i);
}

}  // namespace trovel

#include <array>
#include <memory>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace trovel {

namespace {

char16_t FirstCodePoint(const std::string& utf8)
{
    if (utf8.empty()) return u'\uFFFD';
    const auto c = static_cast<unsigned char>(utf8[0]);
    if (c < 0x80) return c;
    if ((c & 0xE0) == 0xC0 && utf8.size() >= 2) return static_cast<char16_t>(((c & 0x1F) << 6) | (utf8[1] & 0x3F));
    if ((c & 0xF0) == 0xE0 && utf8.size() >= 3)
        return static_cast<char16_t>(((c & 0x0F) << 12) | ((utf8[1] & 0x3F) << 6) | (utf8[2] & 0x3F));
    return u'\uFFFD';
}

// The UTF-8 bytes of one character, padded to four bytes so that they are copied at once.
struct Utf8Char {
    char bytes[3];
    unsigned char info;  // the number of bytes (1..3), | kReplaced for U+FFFD, 0 for a lead byte
};
constexpr unsigned char kReplaced = 0x80;

constexpr Utf8Char EncodeUtf8(char16_t c)
{
    if (c < 0x80) return {{static_cast<char>(c), 0, 0}, 1};
    if (c < 0x800) return {{static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F)), 0}, 2};
    return {{static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
             static_cast<char>(0x80 | (c & 0x3F))},
            static_cast<unsigned char>(c == u'\uFFFD' ? 3 | kReplaced : 3)};
}
constexpr Utf8Char kReplacement = EncodeUtf8(u'\uFFFD');

// Every one- and two-byte character, converted once, as Unicode and as UTF-8.
struct CharTable {
    std::array<char16_t, 256> single{};
    std::array<char16_t, 65536> pair{};
    std::array<Utf8Char, 256> singleUtf8{};  // info 0 for a lead byte
    std::array<Utf8Char, 65536> pairUtf8{};
    CharTable()
    {
        pair.fill(u'\uFFFD');
        for (int b = 0; b < 256; ++b) {
            const char s[1] = {static_cast<char>(b)};
            single[static_cast<std::size_t>(b)] =
                sj::IsLead(static_cast<unsigned char>(b)) ? u'\uFFFD' : FirstCodePoint(ToUtf8(std::string_view(s, 1)));
        }
        for (int lead = 0x81; lead <= 0xFC; ++lead) {
            if (!sj::IsLead(static_cast<unsigned char>(lead))) continue;
            for (int trail = 0x40; trail <= 0xFC; ++trail) {
                const char s[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                const std::string u = ToUtf8(std::string_view(s, 2));
                // A pair that is no character decodes into more than one character.
                if (Utf8Len(u) == 1) pair[static_cast<std::size_t>(lead << 8 | trail)] = FirstCodePoint(u);
            }
        }
        for (std::size_t b = 0; b < 256; ++b)
            singleUtf8[b] = sj::IsLead(static_cast<unsigned char>(b)) ? Utf8Char{{0, 0, 0}, 0} : EncodeUtf8(single[b]);
        for (std::size_t k = 0; k < pair.size(); ++k) pairUtf8[k] = EncodeUtf8(pair[k]);
    }
};

const CharTable& Chars()
{
    static const std::unique_ptr<const CharTable> table = std::make_unique<const CharTable>();
    return *table;
}

// Whether a byte is an ASCII character that needs no escape in the given form.
template <Utf8Escape kEscape> constexpr bool Plain(unsigned char c)
{
    if constexpr (kEscape == Utf8Escape::Json) return c >= 0x20 && c < 0x80 && c != '"' && c != '\\';
    else if constexpr (kEscape == Utf8Escape::Csv) return c < 0x80 && c != '"';
    else return c < 0x80;
}

#if defined(__SSE2__)
// Bit i is set for every byte b[i] of the 16 that is not Plain.
template <Utf8Escape kEscape> inline unsigned SpecialMask(__m128i v)
{
    // Bytes 0x80..0xFF are negative as signed bytes.
    if constexpr (kEscape == Utf8Escape::Json) {
        const __m128i low = _mm_cmplt_epi8(v, _mm_set1_epi8(0x20));  // negative or a control character
        const __m128i quote = _mm_cmpeq_epi8(v, _mm_set1_epi8('"'));
        const __m128i slash = _mm_cmpeq_epi8(v, _mm_set1_epi8('\\'));
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(low, _mm_or_si128(quote, slash))));
    } else if constexpr (kEscape == Utf8Escape::Csv) {
        const __m128i quote = _mm_cmpeq_epi8(v, _mm_set1_epi8('"'));
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(v, quote)));
    } else {
        return static_cast<unsigned>(_mm_movemask_epi8(v));
    }
}
#endif

// Converts up to `chars` characters of the text b[0, n) from byte i on to p; i and p move on,
// the U+FFFD written are added to `replaced`. Returns the characters that were left to convert
// when the text ended (0 when all were converted).
template <Utf8Escape kEscape>
[[gnu::always_inline]] inline std::size_t ConvertChars(const CharTable& t, const unsigned char* b, std::size_t n,
                                                       std::size_t& iRef, std::size_t chars, char*& pRef,
                                                       int& replacedRef)
{
    // Kept in locals, so that the stores through p need not be taken for changes of them.
    std::size_t i = iRef;
    char* p = pRef;
    std::size_t left = chars;
    int replaced = 0;
    while (i < n && left > 0) {
        // A run of bytes written as they are: ASCII maps to itself in code page 932, one byte
        // a character. Every byte read so far has taken at least one byte of the room, so the
        // 16 bytes stored at p fit.
#if defined(__SSE2__)
        while (left > 0 && i + 16 <= n) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
            // Bytes past the characters left count as special too: the run stops before them.
            const unsigned special = SpecialMask<kEscape>(v) | (left < 16 ? ~0u << left : 0u);
            if (special != 0) {
                const auto k = static_cast<std::size_t>(__builtin_ctz(special));
                i += k;
                p += k;
                left -= k;
                break;
            }
            i += 16;
            p += 16;
            left -= 16;
        }
#endif
        while (i < n && left > 0 && Plain<kEscape>(b[i])) {
            *p++ = static_cast<char>(b[i++]);
            --left;
        }
        // Then the characters up to the next plain byte: Japanese text comes in runs.
        while (i < n && left > 0) {
            const unsigned char c = b[i];
            if (c >= 0x80) {
                const Utf8Char* u = &t.singleUtf8[c];
                if (u->info == 0) {  // a lead byte, with the byte after it, or alone at the end
                    u = i + 1 < n ? &t.pairUtf8[static_cast<std::size_t>(c << 8 | b[i + 1])] : &kReplacement;
                    i += i + 1 < n ? 2 : 1;
                } else {
                    ++i;
                }
                std::memcpy(p, u->bytes, 4);  // the fourth byte is overwritten next
                p += u->info & 3;
                replaced += u->info >> 7;
            } else if (!Plain<kEscape>(c)) {
                // An ASCII character that the form escapes.
                ++i;
                if constexpr (kEscape == Utf8Escape::Json) {
                    static constexpr char kHex[] = "0123456789abcdef";
                    *p++ = '\\';
                    if (c == '"' || c == '\\') {
                        *p++ = static_cast<char>(c);
                    } else {
                        *p++ = 'u';
                        *p++ = '0';
                        *p++ = '0';
                        *p++ = kHex[c >> 4];
                        *p++ = kHex[c & 15];
                    }
                } else if constexpr (kEscape == Utf8Escape::Csv) {
                    *p++ = '"';
                    *p++ = '"';
                }
            } else {
                break;
            }
            --left;
        }
    }
    iRef = i;
    pRef = p;
    replacedRef += replaced;
    return left;
}

template <Utf8Escape kEscape>
char* WriteAs(std::string_view sjis, char* out, const std::size_t* charCuts, std::size_t* outCuts, std::size_t cutCount,
              int& replaced)
{
    const CharTable& t = Chars();
    const auto* b = reinterpret_cast<const unsigned char*>(sjis.data());
    const std::size_t n = sjis.size();
    char* p = out;
    std::size_t i = 0, at = 0;  // at: the characters converted so far
    for (std::size_t k = 0; k < cutCount; ++k) {
        if (charCuts[k] > at) {
            const std::size_t want = charCuts[k] - at;
            at += want - ConvertChars<kEscape>(t, b, n, i, want, p, replaced);
        }
        outCuts[k] = static_cast<std::size_t>(p - out);
    }
    ConvertChars<kEscape>(t, b, n, i, static_cast<std::size_t>(-1), p, replaced);
    return p;
}

}  // namespace

char16_t SjisCharToUnicode(unsigned char lead, unsigned char trail)
{
    const CharTable& table = Chars();
    if (!sj::IsLead(lead)) return table.single[lead];
    return table.pair[static_cast<std::size_t>(lead << 8 | trail)];
}

char* WriteUtf8(std::string_view sjis, char* out, Utf8Escape escape, const std::size_t* charCuts, std::size_t* outCuts,
                std::size_t cutCount, int& replaced)
{
    switch (escape) {
    case Utf8Escape::Json: return WriteAs<Utf8Escape::Json>(sjis, out, charCuts, outCuts, cutCount, replaced);
    case Utf8Escape::Csv: return WriteAs<Utf8Escape::Csv>(sjis, out, charCuts, outCuts, cutCount, replaced);
    case Utf8Escape::None: break;
    }
    return WriteAs<Utf8Escape::None>(sjis, out, charCuts, outCuts, cutCount, replaced);
}

int AppendUtf8(std::string_view sjis, std::string& out, Utf8Escape escape, const std::size_t* charCuts,
               std::size_t* outCuts, std::size_t cutCount)
{
    const std::size_t old = out.size();
    // Room for the worst case first, cut to what was written at the end.
    out.resize(old + Utf8Room(sjis.size(), escape));
    int replaced = 0;
    char* const end = WriteUtf8(sjis, out.data() + old, escape, charCuts, outCuts, cutCount, replaced);
    for (std::size_t k = 0; k < cutCount; ++k) outCuts[k] += old;
    out.resize(static_cast<std::size_t>(end - out.data()));
    return replaced;
}

int AppendUtf8(std::string_view sjis, std::string& out, Utf8Escape escape)
{
    return AppendUtf8(sjis, out, escape, nullptr, nullptr, 0);
}

}  // namespace trovel
