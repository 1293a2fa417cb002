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

TEST(Lines, TheWalkStopsWhenAsked)
{
    int seen = 0;
    ForEachLine(std::string_view("a\nb\nc\n"), [&](std::string_view) { return ++seen < 2; });
    EXPECT_EQ(seen, 2);
}
