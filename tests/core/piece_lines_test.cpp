// The count of a stretch of data file bytes agrees with a byte-by-byte reading of the same
// bytes: line ends as ForEachLine takes them, TABs, lines that may be header lines, the
// offsets at which a count of bytes other than CR and LF is reached, and the line around each
// offset, whatever the length and wherever the ends fall against the blocks read at once.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/search/piece_lines.h"

using namespace trovel;

namespace {

struct Reading {
    std::size_t ends = 0, endBytes = 0;
    bool tabs = false;
    bool exactHead = false;                // a line begins with '[' or n, c, m in either case
    bool broadHead = false;                // a line begins with '[', '{' or a letter from c on
    std::vector<std::size_t> contentEnds;  // after the k-th byte other than CR and LF
};

Reading Read(const std::string& s)
{
    Reading r;
    bool lineStart = true;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == '\r' || c == '\n') {
            ++r.endBytes;
            if (c == '\n' || i + 1 == s.size() || s[i + 1] != '\n') ++r.ends;
            lineStart = true;
            continue;
        }
        r.contentEnds.push_back(i + 1);
        if (c == '\t') r.tabs = true;
        if (lineStart) {
            const unsigned l = c | 0x20;
            r.exactHead = r.exactHead || c == '[' || l == 'n' || l == 'c' || l == 'm';
            r.broadHead = r.broadHead || (l >= 'c' && l <= '{');
        }
        lineStart = false;
    }
    return r;
}

void ExpectCounted(const std::string& text)
{
    SCOPED_TRACE("size " + std::to_string(text.size()));
    PieceLines census;
    census.count(text);
    const Reading r = Read(text);
    EXPECT_EQ(census.ends(), r.ends);
    EXPECT_EQ(census.endBytes(), r.endBytes);
    EXPECT_EQ(census.tabs(), r.tabs);
    if (r.exactHead) {
        EXPECT_TRUE(census.headLike());
    }
    if (!r.broadHead) {
        EXPECT_FALSE(census.headLike());
    }
    for (std::size_t need = 1; need <= r.contentEnds.size(); ++need)
        ASSERT_EQ(census.contentOffset(need), r.contentEnds[need - 1]) << "need " << need;
    // The line around each offset.
    const auto isEnd = [&](std::size_t i) { return text[i] == '\r' || text[i] == '\n'; };
    for (std::size_t p = 0; p <= text.size(); ++p) {
        std::size_t start = p, end = p;
        while (start > 0 && !isEnd(start - 1)) --start;
        while (end < text.size() && !isEnd(end)) ++end;
        ASSERT_EQ(LineStartAt(text, p), start) << "at " << p;
        ASSERT_EQ(LineEndFrom(text, p), end) << "at " << p;
    }
}

// Lines of Shift-JIS-like bytes with every kind of line end, empty lines among them; the first
// byte of a line from `starts`, a TAB now and then when `tabs`.
std::string Text(std::mt19937& rng, std::size_t size, const std::string& starts, bool tabs)
{
    static const std::string body = "x1 .AbMnZ\x82\xA0\x9F\xE0";
    static const char* const ends[] = {"\r\n", "\n", "\r", "\r\n\r\n", "\n\r"};
    std::string s;
    while (s.size() < size) {
        const std::size_t length = rng() % 90;
        if (length > 0) s += starts[rng() % starts.size()];
        for (std::size_t k = 1; k < length; ++k) s += body[rng() % body.size()];
        if (tabs && rng() % 40 == 0) s += '\t';
        s += ends[rng() % 5];
    }
    s.resize(size);
    return s;
}

}  // namespace

TEST(PieceLinesTest, AgreesWithAReadingByteByByte)
{
    std::mt19937 rng(19);
    const std::size_t sizes[] = {0, 1, 2, 31, 32, 33, 63, 64, 65, 255, 256, 257, 288, 511, 512, 513, 1000, 4096, 5003};
    for (const std::size_t size : sizes) {
        for (int round = 0; round < 6; ++round) {
            ExpectCounted(Text(rng, size, " *1\x82", false));  // no header line, no TAB
            ExpectCounted(Text(rng, size, " *1\x82", true));
            ExpectCounted(Text(rng, size,
                               " *1\x82"
                               "AB[nCm",
                               false));
        }
    }
}

TEST(PieceLinesTest, EndsAndHeadsAcrossTheBlocksReadAtOnce)
{
    // A CR as the last byte of a stretch read at once with its LF as the first of the next, a
    // lone CR there, and a header line that begins right after such a boundary.
    for (const std::size_t at : {31u, 63u, 255u, 256u, 511u, 767u}) {
        SCOPED_TRACE("at " + std::to_string(at));
        std::string s(1024, 'x');
        s[0] = ' ';
        s[at] = '\r';
        s[at + 1] = '\n';
        ExpectCounted(s);
        s[at + 1] = 'y';
        ExpectCounted(s);
        s[at + 1] = 'N';
        ExpectCounted(s);
        s[at + 1] = '\n';
        s[at + 2] = '[';
        ExpectCounted(s);
        s[at + 2] = '\t';
        ExpectCounted(s);
    }
    // The first byte of the text begins a line.
    ExpectCounted("Msg1=" + std::string(600, ' ') + "\r\n");
    ExpectCounted("\n" + std::string(600, ' '));
}
