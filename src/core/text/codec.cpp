#include "core/text/codec.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>

namespace trovel {

namespace {

// One iconv descriptor per direction and thread, opened on first use.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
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
