#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/lines.h"

using namespace trovel;

namespace {

std::vector<std::string> Lines(const std::string& data)
{
    std::vector<std::string> out;
    for (std::string_view l : SplitLines(data)) out.emplace_back(l);
    return out;
}

}  // namespace

TEST(Lines, EndAtCrLfLoneCrAndLoneLf)
{
    using V = std::vector<std::string>;
    const std::string long32(40, 'x');  // longer than one step of the fast scan
    struct Case {
        std::string data;
        V lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"\r\n", {""}},
        {"\n\n", {"", ""}},
        {"a\n\rb", {"a", "", "b"}},
        {"a\r", {"a"}},
        {long32 + "\r\n" + long32 + "\r" + long32 + "\n" + long32, {long32, long32, long32, long32}},
        {std::string(31, 'y') + "\r\n" + "z", {std::string(31, 'y'), "z"}},  // CR LF across a step
        {std::string("a\0b\r\nc", 6), {std::string("a\0b", 3), "c"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Lines(c.data), c.lines) << c.data;
}

TEST(Lines, TabsAreNotedPerLine)
{
    const std::string data = std::string(50, 'a') + "\tb\r\n" + std::string(50, 'c') + "\r\n" + "\t\r\n" +
                             std::string(20, 'd') + "\r\n" + std::string(10, 'e') + "\t";
    std::vector<bool> tabs;
    ForEachLine<true>(data, [&](std::string_view, bool tab) { tabs.push_back(tab); });
    EXPECT_EQ(tabs, (std::vector<bool>{true, false, true, false, true}));
}

TEST(Lines, TabsOfLongLinesAreNotedWhereverTheyStand)
{
    // Lines longer than one stretch of the fast scan, with the TAB near their start or end.
    const std::string early = "\t" + std::string(10000, 'a');
    const std::string late = std::string(10000, 'b') + "\t";
    const std::string plain(9000, 'c');
    const std::string data = early + "\r\n" + plain + "\r\n" + late + "\r\n" + plain + "\n\t" + plain;
    std::vector<bool> tabs;
    ForEachLine<true>(data, [&](std::string_view, bool tab) { tabs.push_back(tab); });
    EXPECT_EQ(tabs, (std::vector<bool>{true, false, true, false, true}));
}

TEST(Lines, TheWalkStopsWhenAsked)
{
    int seen = 0;
    ForEachLine(std::string_view("a\nb\nc\n"), [&](std::string_view) { return ++seen < 2; });
    EXPECT_EQ(seen, 2);
}

TEST(Lines, LongTextsSplitAsTheSimpleRuleSays)
{
    // A plain reference: CR LF, lone CR, lone LF, and a last line without an end.
    auto reference = [&](const std::string& d) {
        std::vector<std::string> out;
        std::string cur;
        for (std::size_t i = 0; i < d.size(); ++i) {
            if (d[i] == '\r' || d[i] == '\n') {
                out.push_back(cur);
                cur.clear();
                if (d[i] == '\r' && i + 1 < d.size() && d[i + 1] == '\n') ++i;
            } else {
                cur += d[i];
            }
        }
        if (!cur.empty()) out.push_back(cur);
        return out;
    };
    unsigned seed = 7;
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int round = 0; round < 300; ++round) {
        std::string d;
        const std::size_t size = next() % 9000;
        // Mostly long lines, with line ends of every kind falling at every place of a block.
        for (std::size_t i = 0; i < size; ++i) {
            const unsigned r = next() % 100;
            d += r < 2 ? '\r' : r < 4 ? '\n' : r < 5 ? '\t' : static_cast<char>('a' + r % 26);
            if (r == 50) d += "\r\n";
        }
        EXPECT_EQ(Lines(d), reference(d)) << "round " << round;
        // Every line's TAB flag is right too.
        ForEachLine<true>(d, [&](std::string_view l, bool tab) {
            EXPECT_EQ(tab, l.find('\t') != std::string_view::npos) << "round " << round;
        });
    }
    // A CR LF split across two blocks of 64 bytes, and a CR ending the text.
    const std::string split = std::string(63, 'x') + "\r\n" + std::string(70, 'y') + "\r";
    EXPECT_EQ(Lines(split), (std::vector<std::string>{std::string(63, 'x'), std::string(70, 'y')}));
    // A CR LF whose CR is the last byte of a block, of the last block scanned together, and of
    // a whole stretch, with the LF in the next block or after the scanned bytes.
    for (const std::size_t cut : {63, 127, 191, 4095, 4159}) {
        for (const std::size_t rest : {1, 10, 70, 5000}) {
            const std::string d = std::string(cut, 'x') + "\r\n" + std::string(rest, 'y');
            EXPECT_EQ(Lines(d), (std::vector<std::string>{std::string(cut, 'x'), std::string(rest, 'y')}))
                << cut << " " << rest;
        }
    }
}
