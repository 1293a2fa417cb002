#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/line_reader.h"
#include "core/text/lines.h"
#include "support/temp_dir.h"

using namespace trovel;
using trovel::test::TempDir;

namespace {

std::vector<std::string> ReadAll(const std::string& path, std::size_t block)
{
    LineReader reader(path, block);
    std::vector<std::string> out;
    std::string_view l;
    while (reader.next(l)) out.emplace_back(l);
    return out;
}

std::vector<std::string> Split(const std::string& data)
{
    std::vector<std::string> out;
    for (std::string_view l : SplitLines(data)) out.emplace_back(l);
    return out;
}

}  // namespace

TEST(LineReader, ReadsTheLinesSplittingWouldGiveWhateverTheBlockSize)
{
    // Line ends of every kind falling everywhere, CR LF pairs split across blocks and stretches
    // included, and a file ending with and without a line end or in a lone CR.
    TempDir dir;
    unsigned seed = 3;
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int round = 0; round < 60; ++round) {
        std::string d;
        const std::size_t size = next() % 20000;
        while (d.size() < size) {
            const unsigned r = next() % 100;
            if (r < 3) d += "\r\n";
            else if (r < 4) d += '\r';
            else if (r < 5) d += '\n';
            else d += std::string(next() % (r < 50 ? 8 : 150), static_cast<char>('a' + r % 26));
        }
        if (round % 3 == 1) d += '\r';
        const std::string path = dir.write("log" + std::to_string(round), d);
        for (std::size_t block : {1u, 7u, 64u, 4097u, 1u << 20})
            EXPECT_EQ(ReadAll(path, block), Split(d)) << "round " << round << " block " << block;
    }
}

TEST(LineReader, AMissingFileOrAFolderIsAnError)
{
    TempDir dir;
    for (const std::string& path : {dir.file("none.log"), dir.path().string()}) {
        LineReader reader(path);
        EXPECT_FALSE(reader.ok());
        EXPECT_FALSE(reader.error().empty());
        std::string_view l;
        EXPECT_FALSE(reader.next(l));
    }
}
