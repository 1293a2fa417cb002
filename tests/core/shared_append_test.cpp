#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

#include "core/platform/shared_append.h"
#include "support/temp_dir.h"

using namespace trovel;
using trovel::test::ReadBytes;
using trovel::test::TempDir;

TEST(SharedAppend, TheFirstLineGoesIntoAnEmptyFileAndALineEndIsAddedWhereMissing)
{
    struct Case {
        const char* what;
        bool exists;
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {"missing", false, "", "[H]\r\nx\r\n"},
        {"empty", true, "", "[H]\r\nx\r\n"},
        {"ends in a line end", true, "[H]\r\na\r\n", "[H]\r\na\r\nx\r\n"},
        {"ends in a lone CR", true, "[H]\r", "[H]\rx\r\n"},
        {"ends without one", true, "[H]\r\na", "[H]\r\na\r\nx\r\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string path = dir.file("QX.DAT");
        if (c.exists) dir.write("QX.DAT", c.before);
        EXPECT_EQ(AppendShared(path, "[H]\r\n", "x\r\n"), "") << c.what;
        EXPECT_EQ(ReadBytes(path), c.after) << c.what;
    }
}

// Two runs share the day's list: one that ends without entries removes only a list that holds
// nothing more than its first line, and an entry of the other run written after the removal
// starts a new list, so no entry is lost.
TEST(SharedAppend, ARunThatRemovesAShortListLosesNoEntryOfAnotherRun)
{
    TempDir dir;
    const std::string path = dir.file("QX961224.DAT");
    const std::string header = "[QX Kill DATA 1996/12/24]\r\n";
    const std::string entry = "NIFTY-Serve FSAMPLE/3 " + std::string(60, 'r') + "\r\n";

    ASSERT_EQ(AppendShared(path, header, entry), "");
    RemoveSharedIfShort(path, 50);
    EXPECT_EQ(ReadBytes(path), header + entry);

    dir.write("QX961224.DAT", header);
    RemoveSharedIfShort(path, 50);
    EXPECT_FALSE(std::filesystem::exists(path));
    ASSERT_EQ(AppendShared(path, header, entry), "");
    EXPECT_EQ(ReadBytes(path), header + entry);
    RemoveSharedIfShort(dir.file("missing.dat"), 50);  // nothing to remove
}

// An append waits while another run holds the list, and then adds its line after the other's.
TEST(SharedAppend, AnAppendWaitsForTheLockOfAnotherRun)
{
    TempDir dir;
    const std::string path = dir.write("QX.DAT", "[H]\r\n");
    const int held = ::open(path.c_str(), O_RDWR | O_APPEND);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    std::thread other([&] { EXPECT_EQ(AppendShared(path, "[H]\r\n", "b\r\n"), ""); });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_EQ(::write(held, "a\r\n", 3), 3);
    ::close(held);  // releases the lock
    other.join();
    EXPECT_EQ(ReadBytes(path), "[H]\r\na\r\nb\r\n");
}

TEST(SharedAppend, AFileThatCannotBeWrittenGivesTheSystemsText)
{
    TempDir dir;
    std::filesystem::create_directory(dir.path() / "QX.DAT");
    const std::string error = AppendShared(dir.file("QX.DAT"), "[H]\r\n", "x\r\n");
    EXPECT_NE(error.find("QX.DAT: "), std::string::npos) << error;
}
