// A long output converted in parts is what converting it whole gives: parts are cut only after
// line ends, also where a lead byte or an invalid byte stands just before one.
#include <gtest/gtest.h>

#include <string>

#include "cli/utf8_in_parts.h"
#include "core/text/codec.h"

using namespace trovel;

TEST(Utf8InParts, PartsGiveWhatTheWholeGives)
{
    // Records of kanji, half-width kana and ASCII; every 97th ends in a lone lead byte, every
    // 89th holds an invalid byte, and some lines end in LF alone.
    const std::string kanji = "\x95\x5C\x8E\xA6\x83\x76\x83\x8D\x83\x4F\x83\x89\x83\x80";  // 表示プログラム
    std::string text;
    for (int i = 0; i < 6000; ++i) {
        text += "FSAMPLE/1        " + std::to_string(i) + " SMP.LZH " + kanji + "\xC3\xB7\xBD\xC4";
        if (i % 97 == 0) text += '\x81';
        if (i % 89 == 0) text += "\x80x";
        text += i % 13 == 0 ? "\n" : "\r\n";
    }
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"records", text},
        {"no line end at the end", text + "\x83\x76\x83"},
        {"one long line", std::string(200000, 'a') + kanji},
        {"short", "abc" + kanji + "\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cli::ToUtf8InParts(c.text), ToUtf8(c.text));
    }
}
