#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/import/log_loop.h"
#include "core/platform/line_reader.h"
#include "core/platform/read_ahead_lines.h"
#include "core/text/sjis.h"
#include "core/text/lines.h"
#include "support/temp_dir.h"

using namespace trovel;
using trovel::test::TempDir;

namespace {

std::vector<std::string> ReadAll(const std::string& path, std::size_t block, bool readAhead = false)
{
    LineReader reader(path, block, LineReader::kMaxLine, readAhead);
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

// What a reader with the bound maxLine hands out, each line with whether it is a piece. With
// takeFound, the lines found already are taken through it, a few at a time, and the rest
// through next().
using Handed = std::vector<std::pair<std::string, bool>>;
Handed ReadPieces(const std::string& path, std::size_t block, std::size_t maxLine, bool takeFound = false,
                  bool readAhead = false)
{
    LineReader reader(path, block, maxLine, readAhead);
    Handed out;
    std::string_view l;
    for (std::size_t round = 0;; ++round) {
        if (takeFound && reader.holdsNextLine()) {
            std::size_t taken = 0;
            reader.takeFound([&](std::string_view found) {
                out.emplace_back(std::string(found), false);
                return ++taken < round % 4 + 1;
            });
            if (taken > 0) continue;
        }
        if (!reader.next(l)) break;
        out.emplace_back(std::string(l), reader.piece());
    }
    return out;
}

// The same from the lines of the text: a line longer than maxLine goes out maxLine bytes at a
// time as long as more than maxLine are left, then the rest; all of them pieces.
Handed Pieces(const std::string& data, std::size_t maxLine)
{
    Handed out;
    for (std::string_view l : SplitLines(data)) {
        const bool piece = l.size() > maxLine;
        for (; l.size() > maxLine; l.remove_prefix(maxLine)) out.emplace_back(std::string(l.substr(0, maxLine)), true);
        out.emplace_back(std::string(l), piece);
    }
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
        // Each block read in turn, or the next one read ahead on the reader's thread.
        for (bool readAhead : {false, true}) {
            for (std::size_t block : {1u, 7u, 64u, 4097u, 1u << 20})
                EXPECT_EQ(ReadAll(path, block, readAhead), Split(d))
                    << "round " << round << " block " << block << " ahead " << readAhead;
            // Lines longer than the bound come in pieces.
            for (std::size_t maxLine : {1u, 6u, 100u})
                for (std::size_t block : {7u, 64u, 4097u})
                    for (bool takeFound : {false, true})
                        EXPECT_EQ(ReadPieces(path, block, maxLine, takeFound, readAhead), Pieces(d, maxLine))
                            << "round " << round << " max " << maxLine << " block " << block << " takeFound "
                            << takeFound << " ahead " << readAhead;
        }
    }
}

TEST(LineReader, ALineOfSomeMegabytesComesInPiecesInBoundedMemory)
{
    TempDir dir;
    const std::size_t max = LineReader::kMaxLine;
    std::string d = "first\r\n";
    for (std::size_t i = 0; i < 3 * max + 12345; ++i) d += static_cast<char>('a' + i % 26);
    d += "\r\nnext\r\n" + std::string(2 * max + 7, '\x95');  // a last line of lead bytes without an end
    const std::string path = dir.write("long.log", d);
    for (bool readAhead : {false, true}) {
        const Handed handed = ReadPieces(path, 1 << 20, max, readAhead, readAhead);
        EXPECT_EQ(handed, Pieces(d, max)) << "ahead " << readAhead;
        EXPECT_EQ(handed.size(), 9u);  // first, four pieces, next, three pieces
    }

    // A 40 MB file without any line end is read without holding more than a few blocks.
    const std::string big = dir.write("big.log", std::string(40u << 20, 'x'));
    LineReader reader(big);
    std::string_view l;
    std::size_t bytes = 0, most = 0;
    while (reader.next(l)) {
        bytes += l.size();
        most = std::max(most, reader.bufferBytes());
    }
    EXPECT_EQ(bytes, 40u << 20);
    EXPECT_LE(most, 3 * max);
}

TEST(LineReader, AMissingFileAFolderOrADeviceIsAnError)
{
    TempDir dir;
    // A device such as /dev/zero never ends: reading it as a log would never finish.
    for (const std::string& path : {dir.file("none.log"), dir.path().string(), std::string("/dev/zero")}) {
        LineReader reader(path);
        EXPECT_FALSE(reader.ok());
        EXPECT_FALSE(reader.error().empty());
        std::string_view l;
        EXPECT_FALSE(reader.next(l));
    }
}

TEST(ReadAheadLines, HandsOutTheLinesPiecesAndMeasuresOfALineReaderAcrossItsBatches)
{
    // Some megabytes, so that the lines cross many batches of the reading thread: single-byte
    // and double-byte text, a lead byte at a line's end, empty lines, and an overlong line that
    // comes in pieces.
    TempDir dir;
    unsigned seed = 11;
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    std::string d;
    bool overlong = false;
    while (d.size() < (3u << 20)) {
        const unsigned r = next() % 100;
        if (r < 40) d += std::string(next() % 90, static_cast<char>('0' + r % 10));
        else if (r < 70)
            d += "12  " + std::string(next() % 30, ' ') + "\x95\x5C\x8A\xBF" + std::string(next() % 100, 'x');
        else if (r < 72) d += "abc\x81";
        else if (r == 99 && !overlong && d.size() > (1u << 20)) {
            d += std::string(LineReader::kMaxLine + next() % 5000, 'y');
            overlong = true;
        }
        d += r % 3 == 0 ? "\r\n" : "\n";
    }
    d += "last";
    const std::string path = dir.write("big.log", d);

    // A classifier's reading of each line comes with it; pieces are 0.
    const LineClassifier classify = [](std::string_view l, std::size_t single) {
        return static_cast<std::uint32_t>(l.size() * 131 + single + (l.empty() ? 0 : static_cast<unsigned char>(l[0])) +
                                          1);
    };
    for (const auto& [c, countChars] : {std::pair{LineClassifier{}, false}, std::pair{classify, true}}) {
        LineReader plain(path);
        ReadAheadLines ahead(path, c, countChars);
        ASSERT_TRUE(ahead.ok());
        EXPECT_EQ(ahead.size(), static_cast<long long>(d.size()));
        std::string_view a, b;
        std::size_t lines = 0, pieces = 0;
        while (plain.next(a)) {
            ASSERT_TRUE(ahead.next(b)) << "line " << lines;
            ASSERT_EQ(a, b) << "line " << lines;
            ASSERT_EQ(plain.piece(), ahead.piece()) << "line " << lines;
            for (int n : {0, 3, 40, 43, 63, 64, 70})
                ASSERT_EQ(ahead.facts().longerThan(b, n), sj::Len(a) > n) << "line " << lines << " n " << n;
            ASSERT_EQ(ahead.facts().single, sj::SingleBytePrefix(a, LineFacts::kPrefixLimit)) << "line " << lines;
            ASSERT_EQ(ahead.facts().kind, c && !plain.piece() ? c(a, ahead.facts().single) : 0u) << "line " << lines;
            ASSERT_EQ(ahead.facts().chars, countChars ? static_cast<std::uint32_t>(sj::Len(a)) : LineFacts::kUncounted)
                << "line " << lines;
            ++lines;
            pieces += plain.piece();
        }
        EXPECT_FALSE(ahead.next(b));
        EXPECT_TRUE(ahead.error().empty());
        EXPECT_GT(lines, 50000u);
        EXPECT_GT(pieces, 0u);
    }
    std::string_view b;
    // A reader given up in the middle of the file stops its thread.
    {
        ReadAheadLines early(path);
        ASSERT_TRUE(early.next(b));
    }
    // A file that cannot be read is an error at once, as with LineReader.
    ReadAheadLines none(dir.file("none.log"));
    EXPECT_FALSE(none.ok());
    EXPECT_FALSE(none.error().empty());
    EXPECT_FALSE(none.next(b));
}

TEST(LogLines, KeepsLinesWhileTheReaderMovesOnThroughItsBatches)
{
    // Distinct lines over many batches of the reading thread; lines kept now and then, by the
    // main loop and by reading ahead, must read as they were however far the reader went on.
    TempDir dir;
    std::string d;
    for (int i = 0; d.size() < (3u << 20); ++i)
        d += std::to_string(i) + std::string(static_cast<std::size_t>(i * 7919 % 120), i % 2 ? 'x' : ' ') + "\r\n";
    ReadAheadLines reader(dir.write("big.log", d));
    ASSERT_TRUE(reader.ok());
    LogLines lines(reader);
    std::string expected[LogLines::kKeptLines];
    std::string_view l;
    std::size_t count = 0;
    for (bool ahead = false; ahead ? lines.readAhead(l) : lines.next(l); ahead = count % 3 == 0) {
        ++count;
        // Five lines in a row kept, then some batches go by before the next five.
        if (count % 20011 < 5) {
            const std::size_t k = count % LogLines::kKeptLines;
            lines.keep(k, l);
            expected[k].assign(l);
        }
        for (std::size_t k = 0; k < LogLines::kKeptLines; ++k) ASSERT_EQ(lines.kept(k), expected[k]) << count;
    }
    EXPECT_GT(reader.batch(), 10u);
}
