#include "core/text/codec.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>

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

std::string ToUtf8(std::string_view sjis)
{
    std::string out;
    out.reserve(sjis.size() * 3 / 2);
    bool ascii = true;
    for (char c : sjis)
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii) return std::string(sjis);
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

// Every one- and two-byte character, converted once.
struct CharTable {
    std::array<char16_t, 256> single{};
    std::unique_ptr<std::array<char16_t, 65536>> pair = std::make_unique<std::array<char16_t, 65536>>();
    CharTable()
    {
        pair->fill(u'\uFFFD');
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
                if (Utf8Len(u) == 1) (*pair)[static_cast<std::size_t>(lead << 8 | trail)] = FirstCodePoint(u);
            }
        }
    }
};

}  // namespace

char16_t SjisCharToUnicode(unsigned char lead, unsigned char trail)
{
    static const CharTable table;
    if (!sj::IsLead(lead)) return table.single[lead];
    return (*table.pair)[static_cast<std::size_t>(lead << 8 | trail)];
}

}  // namespace trovel
