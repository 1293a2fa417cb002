// A long output written piece by piece is what converting it whole gives: pieces are cut only
// after line ends, also where a lead byte or an invalid byte stands just before one, and the
// buffer used again for each piece holds only that piece.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "cli/utf8_output.h"
#include "core/text/codec.h"

using namespace trovel;

namespace {

// What WriteAsUtf8 writes, through a stream in memory.
std::string Written(const std::string& sjis)
{
    char* buf = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&buf, &size);
    EXPECT_NE(out, nullptr);
    if (!out) return {};
    EXPECT_TRUE(cli::WriteAsUtf8(sjis, out));
    std::fclose(out);
    std::string text(buf, size);
    std::free(buf);
    return text;
}

}  // namespace

TEST(Utf8Output, PiecesGiveWhatTheWholeGives)
{
    // Records of kanji, half-width kana and ASCII; every 97th ends in a lone lead byte, every
    // 89th holds an invalid byte, and some lines end in LF alone.
    const std::string kanji = "\x95\x5C\x8E\xA6\x83\x76\x83\x8D\x83\x4F\x83\x89\x83\x80";  // 表示プログラム
    std::string text;
    for (int i = 0; i < 6000; ++i) {
        text += "FSAMPLE/1        " + std::to_string(i) + " SMP.LZH " + kanji + "\xC3\xB7\xBD\xC4";
        if (i % 97 == 0) text += '\x81';
        if (i % 89 == 0) text += "\x80x";
        // Some long lines, so that a piece is shorter than the one before it.
        if (i % 1000 == 999) text += std::string(70000, 'a');
        text += i % 13 == 0 ? "\n" : "\r\n";
    }
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"records, written through one buffer", text},
        {"records, converted on threads", text + text + text},
        {"no line end at the end", text + "\x83\x76\x83"},
        {"one long line", std::string(600000, 'a') + kanji},
        {"short", "abc" + kanji + "\r\n"},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Written(c.text), ToUtf8(c.text));
    }
}

TEST(Utf8Output, AFailedWriteIsReported)
{
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    std::setvbuf(full, nullptr, _IONBF, 0);
    EXPECT_FALSE(cli::WriteAsUtf8(std::string(100000, 'a') + "\x83\x76\r\n", full));
    std::fclose(full);
}
