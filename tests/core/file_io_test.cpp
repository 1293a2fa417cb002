/*
 * Checks file reading and writing against real entries in a temporary directory: recognising and
 * clearing temporary names, refusing what is no plain file, creating without overwriting, batch
 * replacement, and buffered output. Each test owns its own directory and judges a call by reading
 * the files back or by listing what the directory holds, so a leftover temporary file shows up as
 * an extra name. The batch tests follow one order: add the files, commit, then ask for each result
 * by the index that add returned.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/platform/file_io.h"
#include "support/temp_dir.h"

using namespace trovel;
using trovel::test::TempDir;

TEST(FileIo, TemporaryFilesOfASaveHaveANameOfTheirOwn)
{
    struct Case {
        const char* name;
        bool temporary;
    };
    // An accepted name is a dot, a file name, a dot, six letters or digits, and the fixed suffix.
    // Each refused name breaks one part of that form.
    const Case cases[] = {
        {".LIB3.DAT.Ab12Cd.trovel-tmp", true},
        {".x.000000.trovel-tmp", true},
        {"LIB3.DAT", false},
        {".LIB3.DAT.Ab12Cd", false},             // a hidden file of someone else
        {"LIB3.DAT.Ab12Cd.trovel-tmp", false},   // not hidden
        {".LIB3.DAT.Ab12C.trovel-tmp", false},   // five characters
        {".LIB3.DAT.Ab-2Cd.trovel-tmp", false},  // not of the random set
        {"..Ab12Cd.trovel-tmp", false},          // no file name in it
        {".trovel-tmp", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsTemporaryName(c.name), c.temporary) << c.name;

    // Writing leaves nothing but the file.
    TempDir dir;
    ASSERT_TRUE(WriteFileAtomic(dir.file("LIB3.DAT"), "a\r\n"));
    // The second call replaces an existing file, the first creates it. A temporary file left by
    // either would bring the count below to 2 or more.
    ASSERT_TRUE(WriteFileAtomic(dir.file("LIB3.DAT"), "b\r\n"));
    int files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++files;
    EXPECT_EQ(files, 1);
}

TEST(FileIo, OnlyTemporaryFilesThatNoWriterHoldsAreRemoved)
{
    TempDir dir;
    dir.write(".LIB3.DAT.Ab12Cd.trovel-tmp", "NetName=NIFTY-Serve\r\n");  // left by a save cut short
    dir.write(".LIB4.DAT.Ef34Gh.trovel-tmp", "NetName=NIFTY-Serve\r\n");  // a save under way
    dir.write(".LIB3.DAT.Ab12Cd", "someone else's");
    dir.write("notes.tmp", "someone else's");
    // The two temporary names differ in nothing but this lock. It belongs to this open descriptor,
    // so the descriptor has to stay open until the sweep has run; closing it would release the
    // lock.
    const int writer = ::open(dir.file(".LIB4.DAT.Ef34Gh.trovel-tmp").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::flock(writer, LOCK_EX), 0);

    RemoveStaleTemporaries(dir.path());
    std::set<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) left.insert(e.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string>{".LIB4.DAT.Ef34Gh.trovel-tmp", ".LIB3.DAT.Ab12Cd", "notes.tmp"}));
    ::close(writer);
}

TEST(FileIo, FoldersAndDevicesAreNeverReadAsText)
{
    TempDir dir;
    // A folder can be opened for reading although it has no text, and /dev/zero has no end, so a
    // reader that went on to end of file would not come back.
    for (const std::string& path : {dir.path().string(), std::string("/dev/zero")}) {
        std::string error;
        EXPECT_FALSE(ReadWholeFile(path, &error)) << path;
        // Searching backwards from position 0 can match at the very start alone, so this tests
        // that the message begins with the path.
        EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << error;
        EXPECT_FALSE(ReadFirstLine(path)) << path;
    }
    // A named pipe without a writer is passed over at once instead of being waited on.
    const std::string pipe = dir.file("PIPE.DAT");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // The read runs on a thread of its own so that a blocking open can be timed out.
    auto first = std::async(std::launch::async, [&pipe] { return ReadFirstLine(pipe); });
    // Opening the write end releases a reader stuck in open. Without that, get() below would wait
    // for good, as would the destructor of the future.
    if (first.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ADD_FAILURE() << "waited on the pipe";
        ::close(::open(pipe.c_str(), O_WRONLY | O_CLOEXEC));  // lets it go
    }
    EXPECT_FALSE(first.get());
}

TEST(FileIo, ANewFileIsNeverWrittenOverAnEntryOfItsName)
{
    TempDir dir;
    const std::string path = dir.file("F50.TXT");
    EXPECT_EQ(CreateFileAtomic(path, "first\r\n"), CreateResult::Created);
    std::string error;
    EXPECT_EQ(CreateFileAtomic(path, "second\r\n", &error), CreateResult::Exists);
    EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << error;
    EXPECT_EQ(*ReadWholeFile(path), "first\r\n");
    // A dangling symbolic link holds the name too.
    std::filesystem::create_symlink(dir.file("nowhere"), dir.file("F50.1"));
    EXPECT_EQ(CreateFileAtomic(dir.file("F50.1"), "x"), CreateResult::Exists);
    // exists() follows links, so a file created through the dangling link would be seen here.
    EXPECT_FALSE(std::filesystem::exists(dir.file("nowhere")));
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) names.insert(e.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"F50.TXT", "F50.1"}));  // no temporary file is left
}

TEST(FileIo, ABatchReplacesEachFileItCanAndKeepsTheErrorOfEachOther)
{
    TempDir dir;
    std::filesystem::create_directory(dir.file("sub"));
    const std::string a = dir.write("A.DAT", "old a");
    const std::string b = dir.write("sub/B.DAT", "old b");
    const std::string locked = dir.write("R.DAT", "old r");
    // Read permission stays, so that the unchanged text can be read back after the commit.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read);
    const std::string taken = dir.write("T.DAT", "old t");
    {
        AtomicWriteBatch batch;
        const std::size_t ia = batch.add(a, "new a");
        const std::size_t ib = batch.add(b, "new b");
        const std::size_t ir = batch.add(locked, "new r");
        // With false as the last argument an existing file is refused: T.DAT gives EEXIST, while
        // N.DAT, which is not there yet, is created.
        const std::size_t it = batch.add(taken, "new t", false);
        const std::size_t in = batch.add(dir.file("N.DAT"), "new n", false);
        const std::size_t im = batch.add(dir.file("missing/M.DAT"), "new m");
        batch.commit();
        for (std::size_t i : {ia, ib, in}) EXPECT_TRUE(batch.ok(i)) << batch.error(i);
        EXPECT_EQ(batch.written(ia), *StampOf(a));
        EXPECT_EQ(batch.errorNumber(ir), EACCES);
        EXPECT_EQ(batch.errorNumber(it), EEXIST);
        EXPECT_FALSE(batch.ok(im));
        EXPECT_EQ(batch.error(ir).rfind(locked + ": ", 0), 0u) << batch.error(ir);
    }
    EXPECT_EQ(*ReadWholeFile(a), "new a");
    EXPECT_EQ(*ReadWholeFile(b), "new b");
    EXPECT_EQ(*ReadWholeFile(dir.file("N.DAT")), "new n");
    EXPECT_EQ(*ReadWholeFile(locked), "old r");
    EXPECT_EQ(*ReadWholeFile(taken), "old t");
    // No temporary file is left, committed or not.
    {
        AtomicWriteBatch dropped;
        // The batch goes out of scope without commit(), so A.DAT has to keep the text of the first
        // batch.
        dropped.add(a, "never");
    }
    EXPECT_EQ(*ReadWholeFile(a), "new a");
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path()))
        EXPECT_FALSE(IsTemporaryName(e.path().filename().string())) << e.path();
}

TEST(FileIo, PiecesWrittenThroughABufferGiveTheWholeAndAFailedWriteIsTold)
{
    TempDir dir;
    // Pieces shorter than the buffer, as long as it, longer, and empty ones, in every order.
    const std::string pieces[] = {"", "a", "0123456789abcde", "0123456789abcdef", std::string(40, 'x'), "\r\n"};
    unsigned seed = 9;
    // The seed is fixed, so a failing round can be repeated. The shift drops the low bits, which
    // repeat after a short period in this kind of generator.
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int round = 0; round < 50; ++round) {
        const std::string path = dir.file("p" + std::to_string(round));
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        std::string whole;
        {
            PieceWriter out(fd, 16);
            // Between 0 and 29 pieces are written, so finish() also meets a writer that was given
            // nothing. A 15-byte piece followed by "a" fills the 16 bytes exactly.
            for (unsigned k = next() % 30; k > 0; --k) {
                const std::string& p = pieces[next() % std::size(pieces)];
                if (p == "a") out.push_back('a');
                else out.append(p);
                whole += p;
            }
            EXPECT_TRUE(out.finish());
        }
        ::close(fd);
        EXPECT_EQ(*ReadWholeFile(path), whole) << "round " << round;
    }
    // A device that takes nothing: the write fails, and so does the batch's file.
    const int full = ::open("/dev/full", O_WRONLY);
    if (full >= 0) {
        PieceWriter out(full, 16);
        out.append(std::string(100, 'x'));
        out.append("more");
        // 100 bytes do not fit in the buffer, so the device may have refused them before finish().
        // Clearing errno here shows that finish() itself sets the reason again.
        errno = 0;
        EXPECT_FALSE(out.finish());
        EXPECT_EQ(errno, ENOSPC);
        ::close(full);
    }
    const std::string a = dir.write("A.DAT", "old a");
    AtomicWriteBatch batch;
    // The content comes from a callback instead of a string. The records add up to 128890 bytes: 9
    // fixed bytes for each of the 10000, and 38890 digits.
    const std::size_t i = batch.add(a, [](PieceWriter& out) {
        for (int k = 0; k < 10000; ++k) out.append("record " + std::to_string(k) + "\r\n");
    });
    batch.commit();
    EXPECT_TRUE(batch.ok(i)) << batch.error(i);
    std::string expected;
    for (int k = 0; k < 10000; ++k) expected += "record " + std::to_string(k) + "\r\n";
    EXPECT_EQ(*ReadWholeFile(a), expected);
}
