// A data file read in pieces for a batch search keeps what reading it whole and then keeping
// the searched records keeps, whatever the pieces cut; files it cannot take so are left to the
// whole read.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "core/app/program_state.h"
#include "core/data/read_ahead.h"
#include "core/search/match_record.h"
#include "core/search/search_criteria.h"
#include "core/search/searched_records.h"
#include "support/temp_dir.h"

using namespace trovel;

namespace {

// The part before the description is 52 characters wide for any n from 0 to 99999, so the
// description starts in the same column. Record(3, "miss") begins with "    3 ABC00003" and has
// SMP00003.LZH just before the text.
std::string Record(int n, const std::string& desc)
{
    char buf[96];
    std::snprintf(buf, sizeof buf, "%5d ABC%05d 96/05/03   12345   12   SMP%05d.LZH ", n, n, n);
    return buf + desc;
}

// Joins the records from "from" to "to", both included. The number picks the kind: multiples of 5
// hold the searched word, other multiples of 7 a TAB (or a blank), and multiples of 6 start with a
// "*" mark. So 30 is a marked hit, and 35 is a hit without a TAB.
std::string Lines(int from, int to, int step, const std::string& end = "\r\n", bool tabs = true)
{
    std::string out;
    // The loop ends only when i equals to + step, so the steps must land on "to" exactly: Lines(3,
    // 1, -1) runs through 3, 2, 1 and stops at 0.
    for (int i = from; i != to + step; i += step)
        out += (i % 6 == 0 ? "*" : "") +
               Record(i, i % 5 == 0   ? "a Hit"
                         : i % 7 == 0 ? (tabs ? "hi\tt" : "hi t")
                                      : "miss") +
               end;
    return out;
}

// Without TABs, so that long runs of lines are counted instead of split.
std::string Plain(int from, int to, int step, const std::string& end = "\r\n")
{
    return Lines(from, to, step, end, false);
}

// The order of the members matters: state refers into home, and matcher takes its networks from
// state.
class SearchedRecordsTest : public ::testing::Test {
protected:
    trovel::test::ProgramHome home;
    trovel::ProgramState& state = home.state();
    // The word is in lower case while the records hold "Hit", "HIT" and "hit", so the tests need a
    // match that ignores case.
    RecordMatcher matcher{state.networks, 11, {"hit", "", "", "", ""}, 0};

    // Copies the lines into strings, so that two documents compare by their text.
    static std::vector<std::string> Records(const DocumentFile& d)
    {
        std::vector<std::string> out;
        out.reserve(static_cast<std::size_t>(d.lines.size()));
        for (int i = 0; i < d.lines.size(); ++i) out.emplace_back(d.lines[i]);
        return out;
    }
};

}  // namespace

// The whole read, cut down by KeepSearchedRecords, is the reference; each piece size must then
// give the same records and the same fields beside them.
TEST_F(SearchedRecordsTest, PiecesKeepWhatTheWholeFileKeeps)
{
    const std::string head = "NetName=NIFTY-Serve\r\nCommand=fsample/1\r\nMsg1=forum\r\nMsg2=lib\r\n";
    // The limit cases turn on record 10000. A header line after fewer records makes the read in
    // pieces give up (see the next test), but one behind the limit must not, so these files still
    // have to be taken.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"marks, TABs, CR LF", head + Lines(300, 1, -1)},
        {"numbered upwards", head + Lines(1, 300, 1)},
        {"lone CR and LF ends, no end at the end",
         "NetName=NIFTY-Serve\r" + Lines(40, 1, -1, "\r") + Lines(80, 41, -1, "\n") + Record(5, "last hit")},
        {"a tag line among the records", head + Lines(20, 11, -1) + "[QX20 x]\r\n" + Lines(10, 1, -1)},
        {"a record longer than a piece", head + Record(3, "HIT " + std::string(3000, 'x')) + "\r\n" + Lines(2, 1, -1)},
        {"over the record limit", head + Lines(10005, 1, -1) + "Msg1=after the limit\r\n"},
        {"the record limit, then a header line", head + Lines(10000, 1, -1) + "Msg1=after the limit\r\n"},
        {"the record limit at the end", head + Lines(10000, 1, -1)},
        {"no record", head},
        {"no TABs, marks, CR LF", head + Plain(3000, 1, -1)},
        {"no TABs, numbered upwards", head + Plain(1, 3000, 1)},
        {"no TABs, lone CR and LF ends, empty lines, no end at the end",
         head + Plain(900, 401, -1, "\r") + "\r\n\n\r" + Plain(400, 1, -1, "\n") + Record(5, "last hit")},
        {"no TABs, a line that ends in a lone CR before an LF", head + Plain(900, 1, -1, "\r\r\n")},
        {"no TABs, a tag line and a record like a header line among the records",
         head + Plain(3000, 1501, -1) + "[QX20 x]\r\n" + Plain(1500, 801, -1) + "Note hit\r\n" + Plain(800, 1, -1)},
        {"no TABs, a TAB late", head + Plain(3000, 11, -1) + Lines(10, 1, -1)},
        {"no TABs, over the record limit", head + Plain(10005, 1, -1) + "Msg1=after the limit\r\n"},
        {"no TABs, the record limit, then a header line", head + Plain(10000, 1, -1) + "Msg1=after\r\n"},
        {"no TABs, the record limit at the end", head + Plain(10000, 1, -1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = home.dir().write("LIB.DAT", c.bytes);
        ByteBuffer bytes;
        std::optional<DocumentFile> whole = ReadForItsKind(path, state.networks, bytes);
        ASSERT_TRUE(whole);
        // Cuts the document down in place; from here on it holds what each read in pieces must
        // equal.
        KeepSearchedRecords(*whole, matcher);
        // 7 bytes is shorter than any record, so each one is cut several times. 256 KiB takes the
        // files of 3000 records (about 175,000 bytes) in one piece, but not those of 10000 (about
        // 584,000).
        for (const std::size_t piece : {7u, 100u, 4096u, 256u * 1024}) {
            SCOPED_TRACE(piece);
            // A copy for each read, so that nothing one read leaves in the matcher can reach the
            // next.
            RecordMatcher own = matcher;
            ByteBuffer buffer;
            const std::optional<DocumentFile> read = ReadSearchedRecords(path, state.networks, own, buffer, piece);
            ASSERT_TRUE(read);
            EXPECT_EQ(Records(*read), Records(*whole));
            EXPECT_EQ(read->marks, whole->marks);
            EXPECT_EQ(read->netIndex, whole->netIndex);
            EXPECT_EQ(read->command, whole->command);
            EXPECT_EQ(read->msg1, whole->msg1);
            EXPECT_EQ(read->msg2, whole->msg2);
            EXPECT_EQ(read->cutAtLimit, whole->cutAtLimit);
            EXPECT_EQ(read->progress, whole->progress);
            EXPECT_EQ(read->ordered, whole->ordered);
            // The file is not written between the two reads, so both must carry the same stamp.
            EXPECT_TRUE(read->stamp == whole->stamp);
        }
        // Two empty results would also compare equal. Each file with records is longer than this
        // bound and holds at least one hit; the file of header lines alone is left out.
        if (c.bytes.size() > head.size() + 100) {
            EXPECT_FALSE(Records(*whole).empty());
        }
    }
}

// An empty result here means that the caller has to read the whole file, not that nothing matched:
// most of these files do hold records.
TEST_F(SearchedRecordsTest, FilesLeftToTheWholeRead)
{
    // The late "msg2=" line follows some 174,000 bytes of records, so a check of the first small
    // piece alone would miss it. Its lower case shows that header names count in any case.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"a result file", "[ZA200 Search DAT]\r\nNetName=NIFTY-Serve\r\n" + Lines(3, 1, -1)},
        {"an unknown network", "NetName=Unknown\r\n" + Lines(3, 1, -1)},
        {"records before the network", Lines(3, 1, -1) + "NetName=NIFTY-Serve\r\n"},
        {"a header line after a record", "NetName=NIFTY-Serve\r\n" + Lines(3, 1, -1) + "NetName=PC-VAN\r\n"},
        {"a header line in lower case far after the records",
         "NetName=NIFTY-Serve\r\n" + Plain(3000, 1, -1) + "msg2=late\r\n" + Plain(3, 1, -1)},
        {"an empty file", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = home.dir().write("LIB.DAT", c.bytes);
        // The small size spreads a file over many pieces and the large one holds each of these
        // files whole; the refusal must not depend on that.
        for (const std::size_t piece : {64u, 256u * 1024}) {
            ByteBuffer buffer;
            EXPECT_FALSE(ReadSearchedRecords(path, state.networks, matcher, buffer, piece));
        }
    }
    // A missing file, and a pipe (which is not waited on).
    ByteBuffer buffer;
    // Without a piece size the call uses its default.
    EXPECT_FALSE(ReadSearchedRecords((home.dir().path() / "NONE.DAT").string(), state.networks, matcher, buffer));
    const std::string pipe = (home.dir().path() / "PIPE.DAT").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // No one opens the pipe for writing, so a plain blocking open would hang the test here instead
    // of failing it.
    EXPECT_FALSE(ReadSearchedRecords(pipe, state.networks, matcher, buffer));
}
