/*
 * Checks ReadProfileString and WriteProfileString against real INI files in a fresh TempDir for
 * each test. The early tests fix how a key is looked up and which bytes a write may touch: a write
 * is compared with the whole expected file, so a change to a neighbouring line shows up. The later
 * tests make the write fail, or aim it at a link or a folder, and then look at what is left on
 * disk. A failed write must return false, name the file in the error text and leave the old
 * contents in place.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "core/platform/profile.h"
#include "core/text/codec.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"

using namespace trovel;
using trovel::test::ReadBytes;
using trovel::test::TempDir;

TEST(Profile, ReadsKeysWithoutRegardToCaseAndKeepsTheValueAsItStands)
{
    TempDir dir;
    const std::string ini = dir.write("QX.INI", "; comment\r\n"
                                                "[Settei]\r\n"
                                                "ToolVis=0\r\n"
                                                "  SoundVis = 1 \r\n"
                                                "Dup=first\r\n"
                                                "Dup=second\r\n"
                                                "[UseNet]\r\n"
                                                "NetCap7=   ID  Date\r\n"
                                                "NetName7==x=\n"
                                                "[settei]\r\n"
                                                "Late=1\r\n");
    EXPECT_EQ(ReadProfileString(ini, "SETTEI", "toolvis"), "0");
    // Blanks around the key are dropped, but the value runs from just after the "=" to the line
    // end, so both blanks of " 1 " stay.
    EXPECT_EQ(ReadProfileString(ini, "Settei", "SoundVis"), " 1 ");
    EXPECT_EQ(ReadProfileString(ini, "Settei", "Dup"), "first");
    EXPECT_EQ(ReadProfileString(ini, "usenet", "NetCap7"), "   ID  Date");
    // The line is split at its first "=": "NetName7==x=" gives the value "=x=". It also ends in a
    // bare line feed, which counts as a line end like CR LF.
    EXPECT_EQ(ReadProfileString(ini, "UseNet", "NetName7"), "=x=");
    EXPECT_EQ(ReadProfileString(ini, "UseNet", "ToolVis"), "");  // another section's key
    EXPECT_EQ(ReadProfileString(ini, "Settei", "Missing"), "");
    EXPECT_EQ(ReadProfileString(ini, "Nowhere", "ToolVis"), "");
    // A file that does not exist reads like a missing key, so a caller cannot tell the two apart
    // from the result.
    EXPECT_EQ(ReadProfileString(dir.file("none.ini"), "Settei", "ToolVis"), "");
    EXPECT_EQ(ReadProfileString(ini, "Settei", "; comment"), "");
}

TEST(Profile, WritingChangesOnlyTheKeysLine)
{
    TempDir dir;
    // CR LF and bare LF, high bytes, a line without "=" and a missing final line end are mixed on
    // purpose: a writer that normalised one of them would fail the byte comparisons below.
    const std::string before = "; my own notes \xff\x81\r\n"
                               "[Settei]\n"
                               "ToolVis=1\r\n"
                               "garbage line without equals\r\n"
                               "\r\n"
                               "[Dir]\r\n"
                               "DatDir=c:\\dat\r\n"
                               "\r\n"
                               "[Tail]\r\n"
                               "X=1";  // no final line end
    const std::string ini = dir.write("QX.INI", before);

    // Section and key are found without regard to case. The header keeps its spelling, while the
    // key's line takes the spelling passed in, here TOOLVIS.
    ASSERT_TRUE(WriteProfileString(ini, "settei", "TOOLVIS", "0"));
    std::string expected = before;
    expected.replace(expected.find("ToolVis=1"), 9, "TOOLVIS=0");
    EXPECT_EQ(ReadBytes(ini), expected);

    // A new key goes after the section's last non-empty line, before the blank separator.
    ASSERT_TRUE(WriteProfileString(ini, "Dir", "LogDir", "/home/u/log"));
    // 15 is the length of the DatDir line with its CR LF (13 + 2), so the new line lands right
    // behind it.
    expected.insert(expected.find("DatDir=c:\\dat\r\n") + 15, "LogDir=/home/u/log\r\n");
    EXPECT_EQ(ReadBytes(ini), expected);

    // At the end of a file without a final line end the line end is added first.
    ASSERT_TRUE(WriteProfileString(ini, "Tail", "Y", "2"));
    expected += "\r\nY=2\r\n";
    EXPECT_EQ(ReadBytes(ini), expected);

    // A new section is added at the end.
    ASSERT_TRUE(WriteProfileString(ini, "Sounds", "Over", "chord.wav"));
    // The file ends with a line end by now, so the leading CR LF forms an empty line between the
    // sections.
    expected += "\r\n[Sounds]\r\nOver=chord.wav\r\n";
    EXPECT_EQ(ReadBytes(ini), expected);

    // Values keep their Shift-JIS bytes and leading blanks; a line break cannot break the file.
    const std::string heading = "  " + Sj("番号  ID");
    ASSERT_TRUE(WriteProfileString(ini, "UseNet", "NetCap1", heading));
    EXPECT_EQ(ReadProfileString(ini, "UseNet", "NetCap1"), heading);
    // The value carries text that would form a [Settei] header and a ToolVis key of its own. The
    // read still gives the 0 written at the start of the test.
    ASSERT_TRUE(WriteProfileString(ini, "UseNet", "NetName1", "a\r\n[Settei]\r\nToolVis=1"));
    EXPECT_EQ(ReadProfileString(ini, "Settei", "ToolVis"), "0");

    // Writing the same value again leaves the file alone.
    const auto stamp = std::filesystem::last_write_time(ini);
    // The line stands as TOOLVIS=0 by now. A key that differs only in case, with an equal value,
    // counts as unchanged and does not cause a rewrite.
    ASSERT_TRUE(WriteProfileString(ini, "Settei", "ToolVis", "0"));
    EXPECT_EQ(std::filesystem::last_write_time(ini), stamp);
}

TEST(Profile, AMissingFileIsCreatedAndNoTemporaryFileStays)
{
    TempDir dir;
    const std::string ini = dir.file("new.ini");
    ASSERT_TRUE(WriteProfileString(ini, "Settei", "Command", ""));
    // An empty value is stored as "Command=" and does not remove the key. In a new file no empty
    // line comes before the first section.
    EXPECT_EQ(ReadBytes(ini), "[Settei]\r\nCommand=\r\n");
    int files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++files;
    EXPECT_EQ(files, 1);
}

TEST(Profile, GarbageReadsAsEmptyAndSurvivesAWrite)
{
    TempDir dir;
    std::string garbage;
    // 7919 is odd, so i * 7919 runs through all 256 byte values, 16 times each in 4096 steps, with
    // NUL, CR and LF among them.
    for (int i = 0; i < 4096; ++i) garbage.push_back(static_cast<char>((i * 7919) % 256));
    garbage += std::string(3 << 20, 'A');  // a very long line
    const std::string ini = dir.write("QX.INI", garbage);
    EXPECT_EQ(ReadProfileString(ini, "Settei", "ToolVis"), "");
    ASSERT_TRUE(WriteProfileString(ini, "Settei", "ToolVis", "0"));
    const std::string after = ReadBytes(ini);
    // The new section may only follow the garbage, whose last line has no line end of its own.
    EXPECT_EQ(after.substr(0, garbage.size()), garbage);
    EXPECT_EQ(ReadProfileString(ini, "Settei", "ToolVis"), "0");
}

TEST(Profile, AFailedWriteLeavesTheOldFile)
{
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
    TempDir dir;
    std::filesystem::create_directory(dir.path() / "ro");
    const std::string ini = dir.write("ro/QX.INI", "[Settei]\r\nToolVis=1\r\n");
    // The folder can be read and entered but takes no new entries, while the file's own
    // permissions stay as they were.
    std::filesystem::permissions(dir.path() / "ro",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    std::string error;
    EXPECT_FALSE(WriteProfileString(ini, "Settei", "ToolVis", "0", &error));
    EXPECT_NE(error.find("QX.INI"), std::string::npos) << error;
    EXPECT_EQ(ReadBytes(ini), "[Settei]\r\nToolVis=1\r\n");
}

// A write cut short by the file size limit fails for root as well: the old file stays and
// the half-written temporary file is removed.
TEST(Profile, AWriteCutShortLeavesTheOldFileAndNoTemporary)
{
    TempDir dir;
    const std::string ini = dir.write("QX.INI", "[Settei]\r\nToolVis=1\r\n");
    std::string error;
    bool written = true;
    {
        const trovel::test::FileSizeLimit limit(8);
        ASSERT_TRUE(limit.ok());
        // The new text would be 21 bytes, more than the limit of 8. The limit object lives only in
        // this block, so the checks below run after it is gone.
        written = WriteProfileString(ini, "Settei", "ToolVis", "0", &error);
    }

    EXPECT_FALSE(written);
    EXPECT_NE(error.find("QX.INI: "), std::string::npos) << error;
    EXPECT_EQ(ReadBytes(ini), "[Settei]\r\nToolVis=1\r\n");
    int files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++files;
    EXPECT_EQ(files, 1);
}

TEST(Profile, AnUnreadableFileIsNotReplacedByTheFewKeysWritten)
{
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
    TempDir dir;
    const std::string ini = dir.write("QX.INI", "[Settei]\r\nToolVis=1\r\nMany=keys\r\n");
    // The file can now be written but not read. Treating it as empty would lose the line
    // Many=keys.
    std::filesystem::permissions(ini, std::filesystem::perms::owner_write);
    std::string error;
    EXPECT_FALSE(WriteProfileString(ini, "Settei", "ToolVis", "0", &error));
    // Read permission has to come back first, or the test itself could not look at the contents.
    std::filesystem::permissions(ini, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(ReadBytes(ini), "[Settei]\r\nToolVis=1\r\nMany=keys\r\n");
}

TEST(Profile, ASymbolicLinkKeepsPointingAtTheReplacedFile)
{
    TempDir dir;
    const std::string real = dir.write("real.ini", "[A]\r\nk=1\r\n");
    std::filesystem::create_symlink(real, dir.path() / "QX.INI");
    ASSERT_TRUE(WriteProfileString(dir.file("QX.INI"), "A", "k", "2"));
    // Replacing the link itself with a new file would leave real.ini at its old value and cut the
    // connection.
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "QX.INI"));
    EXPECT_EQ(ReadBytes(real), "[A]\r\nk=2\r\n");
}

TEST(Profile, AWriteThatCannotHappenReportsTheSystemsError)
{
    TempDir dir;
    dir.write("plain", "not a folder");
    std::string error;
    // "plain" is a regular file, so no path below it can be opened or created.
    EXPECT_FALSE(WriteProfileString(dir.file("plain/QX.INI"), "Settei", "ToolVis", "0", &error));
    EXPECT_NE(error.find("plain/QX.INI: "), std::string::npos) << error;
    EXPECT_EQ(ReadBytes(dir.file("plain")), "not a folder");

    // A folder where the file should be is neither read nor replaced.
    std::filesystem::create_directory(dir.path() / "QX.INI");
    EXPECT_FALSE(WriteProfileString(dir.file("QX.INI"), "Settei", "ToolVis", "0", &error));
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "QX.INI"));
}
