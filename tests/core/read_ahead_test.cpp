// Files read ahead on worker threads: each is what reading it then and there gives, files
// passed over are dropped, and a file of the other kind, a changed file or a pipe is left to
// the caller.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <limits>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

#include "core/app/program_state.h"
#include "core/data/data_file.h"
#include "core/data/read_ahead.h"
#include "core/text/codec.h"
#include "support/temp_dir.h"

using namespace trovel;

namespace {

class ReadAheadTest : public ::testing::Test {
protected:
    trovel::test::ProgramHome home;
    trovel::ProgramState& state = home.state();

    std::string write(const std::string& name, const std::string& bytes) { return home.dir().write(name, bytes); }

    static std::vector<std::string> Records(const DocumentFile& d)
    {
        std::vector<std::string> out;
        for (int i = 0; i < d.lines.size(); ++i) out.emplace_back(d.lines[i]);
        return out;
    }
    static void ExpectSame(const DocumentFile& a, const DocumentFile& b)
    {
        EXPECT_EQ(a.read, b.read);
        EXPECT_EQ(a.dataSlot, b.dataSlot);
        EXPECT_EQ(Records(a), Records(b));
        EXPECT_EQ(a.marks, b.marks);
        EXPECT_EQ(a.netIndex, b.netIndex);
        EXPECT_EQ(a.command, b.command);
        EXPECT_EQ(a.msg1, b.msg1);
        EXPECT_EQ(a.msg2, b.msg2);
        EXPECT_EQ(a.cutAtLimit, b.cutAtLimit);
        EXPECT_EQ(a.progress, b.progress);
        EXPECT_TRUE(a.stamp == b.stamp);
    }
};

}  // namespace

TEST_F(ReadAheadTest, AFileReadAheadIsWhatReadingItThenGives)
{
    std::string many = "NetName=NIFTY-Serve\r\n";
    for (int i = 0; i < 10005; ++i) many += "  " + std::to_string(i) + " x\r\n";
    const std::vector<std::string> paths = {
        write("A.DAT", "NetName=NIFTY-Serve\r\nCommand=fsample/3\r\nMsg1=" + Sj("＜フォーラム＞") +
                           "\r\n*  2 marked\r\n  1 a\tb\r\n"),
        write("R.DAT", "[ZA200 Search DAT]\r\nNetName=PC-VAN\r\nMsg2=x\r\nFSAMPLE/3       * not a mark\r\n"),
        write("MANY.DAT", many),
        write("EMPTY.DAT", ""),
        write("C.DAT", "netname=nifty-serve\n   3 c\r   4 d"),
    };
    ReadAhead ahead(paths, state.networks, {}, 3);
    for (const std::string& path : paths) {
        const bool data = path.find("R.DAT") == std::string::npos;
        const auto early = ahead.take(path, data);
        ASSERT_TRUE(early) << path;
        ExpectSame(*early, ReadDocumentFile(path, data, state.networks));
    }
    EXPECT_TRUE(ahead.handedAll());
    EXPECT_FALSE(ahead.take(paths[0], true));  // each file is handed out once
    EXPECT_FALSE(ahead.handedAll());
}

TEST_F(ReadAheadTest, TheCallerReadsWhatWasPassedOverOfTheOtherKindChangedOrNoFile)
{
    const std::string a = write("A.DAT", "NetName=NIFTY-Serve\r\n  1 a\r\n");
    const std::string b = write("B.DAT", "NetName=NIFTY-Serve\r\n  1 b\r\n");
    const std::string r = write("R.DAT", "[ZA200 Search DAT]\r\nNetName=NIFTY-Serve\r\n");
    const std::string c = write("C.DAT", "NetName=NIFTY-Serve\r\n  1 c\r\n");
    const std::string pipe = home.dir().file("PIPE.DAT");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string d = write("D.DAT", "NetName=NIFTY-Serve\r\n  1 d\r\n");
    ReadAhead ahead({a, b, r, c, pipe, d, "/no/such/file"}, state.networks, {}, 2);

    // Taking B passes over A, which is then not handed out any more.
    ASSERT_TRUE(ahead.take(b, true));
    EXPECT_TRUE(ahead.handedAll());
    EXPECT_FALSE(ahead.take(a, true));
    EXPECT_FALSE(ahead.handedAll());
    // A search-result file asked for as a data file.
    EXPECT_FALSE(ahead.take(r, true));
    // A file changed after it may have been read: what is handed out is the file as it is now.
    write("C.DAT", "NetName=NIFTY-Serve\r\n  1 changed, longer\r\n");
    if (const auto now = ahead.take(c, true)) {
        EXPECT_EQ(Records(*now), std::vector<std::string>{"  1 changed, longer"});
    }
    // A pipe is never read ahead (it would be emptied, or block the reader).
    EXPECT_FALSE(ahead.take(pipe, true));
    ASSERT_TRUE(ahead.take(d, true));
    EXPECT_FALSE(ahead.take("/no/such/file", true));
}

TEST_F(ReadAheadTest, EachFileIsReadByTheReaderGiven)
{
    std::vector<std::string> paths;
    for (int i = 0; i < 20; ++i)
        paths.push_back(write("L" + std::to_string(i) + ".DAT", "NetName=NIFTY-Serve\r\n  1 a\r\n  2 b\r\n"));
    const auto read = [this](const std::string& path, ByteBuffer& bytes) {
        std::optional<DocumentFile> d = ReadForItsKind(path, state.networks, bytes);
        if (d) d->command = "SEEN";
        return d;
    };
    ReadAhead ahead(paths, state.networks, read, 4);
    for (const std::string& path : paths) {
        const auto early = ahead.take(path, true);
        ASSERT_TRUE(early);
        EXPECT_EQ(early->command, "SEEN");
    }
}

TEST_F(ReadAheadTest, HowFarItReadsAheadOfTheFileTaken)
{
    std::vector<std::string> paths;
    for (int i = 0; i < 30; ++i)
        paths.push_back(write("L" + std::to_string(i) + ".DAT", "NetName=NIFTY-Serve\r\n  1 a\r\n"));
    std::atomic<int> reads{0};
    const auto read = [&](const std::string& path, ByteBuffer& bytes) {
        ++reads;
        return ReadForItsKind(path, state.networks, bytes);
    };
    // The files read once the first is taken: at most the window of two threads (six) past
    // it, or all.
    const auto readAfterFirst = [&](std::size_t ahead, int expected) {
        reads = 0;
        ReadAhead reading(paths, state.networks, read, 2, ahead);
        EXPECT_TRUE(reading.take(paths[0], true));
        for (int i = 0; i < 500 && reads < expected; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return reads.load();
    };
    EXPECT_EQ(readAfterFirst(0, 7), 7);
    EXPECT_EQ(readAfterFirst(std::numeric_limits<std::size_t>::max(), 30), 30);
}
