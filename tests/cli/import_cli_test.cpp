// trovel-cli import, end to end on fixture folders.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <sys/wait.h>

#include "core/platform/folder_lock.h"
#include "core/text/codec.h"
#include "support/listing.h"
#include "cli_run.h"
#include "support/temp_dir.h"

using trovel::Sj;
using trovel::test::NiftyEntry;
using trovel::test::ReadBytes;
using trovel::test::RunCli;
using trovel::test::StartCli;
using trovel::test::WaitCli;

namespace {

// The size depends only on n, so N(5) and N(5, 12) are the same entry with different reference
// counts, which an import treats as an update.
std::string N(int n, int refs = 10) { return NiftyEntry(n, "ABC01234", 1000 + n, refs); }

// The forum line and the LIB line together give the key, FSAMPLE/3 for library 3. The import also
// copies these two lines into the data file as Msg1 and Msg2, so changing their text here changes
// the expected files below.
std::string NiftyLog(int library, const std::vector<std::string>& entries)
{
    std::string s = Sj("ようこそNIFTY-Serveへ\r\n＜サンプルフォーラム＞                FSAMPLE\r\nOK>4\r\n");
    s += Sj("－ LIB " + std::to_string(library) + " ツール －\r\n");
    for (const std::string& e : entries) s += e + "\r\n";
    return s;
}

class ImportCli : public ::testing::Test {
protected:
    trovel::test::TempDir dir;
    std::string home, data;
    void SetUp() override
    {
        home = (dir.path() / "home").string();
        data = (dir.path() / "data").string();
        std::filesystem::create_directories(home);
        std::filesystem::create_directories(data);
    }
    // The data folder is not included, unlike in the fixture for the other networks: each test
    // names it, which lets ErrorsAndUsage pass a folder that does not exist.
    std::string args(const std::string& rest) { return "import --home " + home + " " + rest; }
};

}  // namespace

TEST_F(ImportCli, UpdatesOpenFilesAndSavesNewLibrariesUnderTheirProposedNames)
{
    dir.write("data/LIB3.DAT", "NetName=NIFTY-Serve\r\nCommand=FSAMPLE/3\r\n" + N(5) + "\r\n" + N(4) + "\r\n");
    dir.write("data/notes.txt", "not a data file\r\n");
    // A file of an unregistered network is named on stderr and skipped, and the status is still 0.
    dir.write("data/odd.dat", "NetName=Unknown\r\nx\r\n");
    dir.write("data/FSAMPLE.07", "NetName=NIFTY-Serve\r\nCommand=OTHER/1\r\n");  // takes the proposed name
    // Against the file, 6 is new, 5 goes from 10 to 12 references and 4 is unchanged. With 2 and 1
    // of library 7 that makes three added and one updated.
    const std::string log3 = dir.write("a.log", NiftyLog(3, {N(6), N(5, 12), N(4)}));
    const std::string log7 = dir.write("b.log", NiftyLog(7, {N(2), N(1)}));
    const trovel::test::CliResult r = RunCli(dir, args(data + " " + log3 + " " + log7));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "3個追加、1個更新、0個消去しました。\n");
    EXPECT_NE(r.err.find("odd.dat"), std::string::npos) << r.err;
    // The file had no Msg lines, so both are inserted between Command and the records.
    EXPECT_EQ(
        ReadBytes(data + "/LIB3.DAT"),
        "NetName=NIFTY-Serve\r\nCommand=FSAMPLE/3\r\nMsg1=" + Sj("＜サンプルフォーラム＞                FSAMPLE") +
            "\r\nMsg2=" + Sj("－ LIB 3 ツール －") + "\r\n" + N(6) + "\r\n" + N(5, 12) + "\r\n" + N(4) + "\r\n");
    // FSAMPLE.07 exists: the new library goes to FSAMPLE.1.
    ASSERT_TRUE(std::filesystem::exists(data + "/FSAMPLE.1"));
    EXPECT_NE(ReadBytes(data + "/FSAMPLE.1").find("Command=FSAMPLE/7\r\n"), std::string::npos);
    // The file that held the name must keep its bytes: a name clash may never overwrite another
    // library.
    EXPECT_EQ(ReadBytes(data + "/FSAMPLE.07"), "NetName=NIFTY-Serve\r\nCommand=OTHER/1\r\n");
}

TEST_F(ImportCli, DecliningNewLibrariesAndNothingToChange)
{
    dir.write("data/LIB3.DAT", "NetName=NIFTY-Serve\r\nCommand=FSAMPLE/3\r\n" + N(5) + "\r\n");
    const std::string before = ReadBytes(data + "/LIB3.DAT");
    // Library 9 has no data file, so its entry could only go to a new one, and --decline-new drops
    // it. The log lies outside the data folder and does not disturb the count of files below.
    const trovel::test::CliResult r =
        RunCli(dir, args("--decline-new " + data + " " + dir.write("c.log", NiftyLog(9, {N(1)}))));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "追加、更新する必要のあるデータが見つかりません。\n");
    EXPECT_EQ(ReadBytes(data + "/LIB3.DAT"), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(data), {}), 1);
}

TEST_F(ImportCli, DeletionsGoToTheListOfTheDayInTheProgramFolder)
{
    dir.write("data/LIB3.DAT",
              "NetName=NIFTY-Serve\r\nCommand=FSAMPLE/3\r\n" + N(6) + "\r\n*" + N(5) + "\r\n" + N(4) + "\r\n");
    // The log shows 6 and 4 but not 5, so 5 has gone from the library. An entry counts as deleted
    // only inside the listed range, and the next comparison of 6 against a log that starts at 5
    // keeps it.
    const trovel::test::CliResult r = RunCli(dir, args(data + " " + dir.write("d.log", NiftyLog(3, {N(6), N(4)}))));
    EXPECT_EQ(r.out, "0個追加、0個更新、1個消去しました。\n");
    // A line of the list is the network, the key and the record, without its * mark.
    EXPECT_EQ(ReadBytes(home + "/QX960503.DAT"), "[QX Kill DATA 1996/05/03]\r\nNIFTY-Serve FSAMPLE/3 " + N(5) + "\r\n");
}

TEST_F(ImportCli, ErrorsAndUsage)
{
    // A log that cannot be read does not stop the run: it still prints its summary, and only the
    // status and stderr tell of the failure.
    const trovel::test::CliResult missing = RunCli(dir, args(data + " " + dir.file("nope.log")));
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("nope.log: "), std::string::npos);
    EXPECT_EQ(missing.out, "追加、更新する必要のあるデータが見つかりません。\n");
    EXPECT_EQ(RunCli(dir, "import").status, 2);
    EXPECT_EQ(RunCli(dir, args(dir.file("nodir") + " x.log")).status, 2);
}

TEST_F(ImportCli, TwoRunsOnOneFolderTakeTurnsAndBothUpdatesAreKept)
{
    const std::string header = "NetName=NIFTY-Serve\r\nCommand=FSAMPLE/3\r\n";
    const std::string before = header + N(5) + "\r\n" + N(4) + "\r\n";
    dir.write("data/LIB3.DAT", before);
    const std::string adds6 = dir.write("a.log", NiftyLog(3, {N(6), N(5), N(4)}));
    // The result must not depend on which run goes first. If a goes first, b lists only 5 and 4,
    // and 6 stays because it lies above that range. If b goes first, a lists 4 with 10 references,
    // and the 15 already saved must not drop.
    const std::string counts4 = dir.write("b.log", NiftyLog(3, {N(5), N(4, 15)}));

    // The folder is busy (as while the program saves): both runs wait and say so.
    std::optional<trovel::FolderLock> busy(std::in_place, data);
    // The lock is held by the test process itself, so neither run can get past it until busy is
    // reset.
    ASSERT_TRUE(busy->held()) << busy->error();
    const trovel::test::CliProcess a = StartCli(dir, "a", args(data + " " + adds6));
    const trovel::test::CliProcess b = StartCli(dir, "b", args(data + " " + counts4));
    const std::string waiting = data + ": " + "このディレクトリは使用中です。";
    // Each run must be seen to wait before the checks below. Otherwise the unchanged file could
    // just mean that a run had not started yet.
    EXPECT_TRUE(trovel::test::WaitForText(a.errFile, waiting)) << ReadBytes(a.errFile);
    EXPECT_TRUE(trovel::test::WaitForText(b.errFile, waiting)) << ReadBytes(b.errFile);
    EXPECT_TRUE(trovel::test::IsRunning(a));
    EXPECT_TRUE(trovel::test::IsRunning(b));
    EXPECT_EQ(ReadBytes(data + "/LIB3.DAT"), before);

    // Destroys the lock and frees the folder. This has to come before WaitCli(), because both runs
    // are waiting for the folder that this test holds.
    busy.reset();
    const trovel::test::CliResult ra = WaitCli(a), rb = WaitCli(b);
    EXPECT_EQ(ra.status, 0) << ra.err;
    EXPECT_EQ(rb.status, 0) << rb.err;
    // Whichever ran first, the other read its file afterwards.
    EXPECT_EQ(ReadBytes(data + "/LIB3.DAT"), header + "Msg1=" + Sj("＜サンプルフォーラム＞                FSAMPLE") +
                                                 "\r\nMsg2=" + Sj("－ LIB 3 ツール －") + "\r\n" + N(6) + "\r\n" +
                                                 N(5) + "\r\n" + N(4, 15) + "\r\n");
}

TEST_F(ImportCli, ATemporaryFileLeftByAnInterruptedSaveIsPassedOverAndRemoved)
{
    const std::string file = "NetName=NIFTY-Serve\r\nCommand=FSAMPLE/3\r\n" + N(5) + "\r\n" + N(4) + "\r\n";
    dir.write("data/LIB3.DAT", file);
    // The name is a dot, the target file, a random part and the program's own suffix. Its content
    // is a complete data file with the same key, so reading it would give library 3 a second file.
    const std::string stale = dir.write("data/.LIB3.DAT.Ab12Cd.trovel-tmp", file);
    const trovel::test::CliResult r =
        RunCli(dir, args(data + " " + dir.write("a.log", NiftyLog(3, {N(6), N(5), N(4)}))));
    EXPECT_EQ(r.status, 0) << r.err;
    // One added, not two: entry 6 went into LIB3.DAT alone.
    EXPECT_EQ(r.out, "1個追加、0個更新、0個消去しました。\n");
    EXPECT_NE(ReadBytes(data + "/LIB3.DAT").find(N(6) + "\r\n" + N(5)), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(stale));
}

TEST_F(ImportCli, BackupsThatTheProgramMadeAreNeitherImportedIntoNorSearched)
{
    const std::string file = "NetName=NIFTY-Serve\r\nCommand=FSAMPLE/3\r\n" + N(5) + "\r\n" + N(4) + "\r\n";
    // Both files hold the same library, so the backup would match the log as well as board01.dat
    // does. Only its extension keeps it out.
    dir.write("data/board01.bak", file);
    dir.write("data/board01.dat", file);
    const trovel::test::CliResult r =
        RunCli(dir, args(data + " " + dir.write("a.log", NiftyLog(3, {N(6), N(5), N(4)}))));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(ReadBytes(data + "/board01.dat").find(N(6) + "\r\n" + N(5)), std::string::npos);
    EXPECT_EQ(ReadBytes(data + "/board01.bak"), file);

    const trovel::test::CliResult found =
        RunCli(dir, "search --home " + home + " --raw --kind id " + data + " ABC01234");
    EXPECT_EQ(found.status, 0) << found.err;
    std::size_t hits = 0;
    // Entry 5 is in both files and has the ID searched for. A search that also read the backup
    // would find it twice.
    for (std::size_t at = found.out.find(N(5)); at != std::string::npos; at = found.out.find(N(5), at + 1)) ++hits;
    EXPECT_EQ(hits, 1u) << found.out;
}

TEST_F(ImportCli, AFileCutAtTheRecordLimitIsNeverSavedAndAFailedSaveFailsTheRun)
{
    std::string big = "NetName=NIFTY-Serve\r\nCommand=FSAMPLE/3\r\n" + N(1) + "\r\n";
    // With N(1) this makes 20001 records, so the program holds only the first 10000. Saving them
    // would lose the rest.
    for (int i = 0; i < 20000; ++i) big += "record " + std::to_string(i) + "\r\n";
    dir.write("data/LIB3.DAT", big);
    dir.write("data/LIB7.DAT", "NetName=NIFTY-Serve\r\nCommand=FSAMPLE/7\r\n" + N(1) + "\r\n");
    const std::string logs =
        dir.write("a.log", NiftyLog(3, {N(1, 12)})) + " " + dir.write("b.log", NiftyLog(7, {N(2), N(1)}));
    const trovel::test::CliResult r = RunCli(dir, args(data + " " + logs));
    EXPECT_EQ(r.status, 2);
    // The update of library 3 is counted although its file is not saved: the summary tells what
    // was merged, and the status tells of the refusal.
    EXPECT_EQ(r.out, "1個追加、1個更新、0個消去しました。\n");
    EXPECT_NE(r.err.find(data + "/LIB3.DAT: 10000行を超えていて先頭の10000行しか読めなかったため保存しません。"),
              std::string::npos)
        << r.err;
    // EXPECT_TRUE keeps a failure short, where EXPECT_EQ would print both large strings.
    EXPECT_TRUE(ReadBytes(data + "/LIB3.DAT") == big) << "LIB3.DAT was rewritten";
    EXPECT_NE(ReadBytes(data + "/LIB7.DAT").find(N(2) + "\r\n" + N(1)), std::string::npos);  // the others are saved

    // A save that fails (the file is read-only) also makes the status 2.
    const std::string lib7 = ReadBytes(data + "/LIB7.DAT");
    // A plain perms value replaces the whole mode, so the owner loses the right to write.
    std::filesystem::permissions(data + "/LIB7.DAT", std::filesystem::perms::owner_read);
    const trovel::test::CliResult failed =
        RunCli(dir, args(data + " " + dir.write("c.log", NiftyLog(7, {N(3), N(2), N(1)}))));
    EXPECT_EQ(failed.status, 2);
    EXPECT_NE(failed.err.find(data + "/LIB7.DAT: "), std::string::npos) << failed.err;
    EXPECT_EQ(ReadBytes(data + "/LIB7.DAT"), lib7);
}

TEST_F(ImportCli, WhatTheRunCouldNotTakeInFailsTheRun)
{
    // A file of exactly 10000 records is read whole, but a new entry for it is refused.
    std::string full = "NetName=NIFTY-Serve\r\nCommand=FSAMPLE/3\r\n" + N(5) + "\r\n" + N(4) + "\r\n";
    // The two entries and 9998 lines make exactly 10000, so entry 6 would be record 10001. Nothing
    // is merged, hence the message that there is nothing to update, but the status is 2 because an
    // entry was lost.
    for (int i = 0; i < 9998; ++i) full += "record " + std::to_string(i) + "\r\n";
    dir.write("data/LIB3.DAT", full);
    const trovel::test::CliResult refused =
        RunCli(dir, args(data + " " + dir.write("a.log", NiftyLog(3, {N(6), N(5), N(4)}))));
    EXPECT_EQ(refused.status, 2) << refused.err;
    EXPECT_EQ(refused.out, "追加、更新する必要のあるデータが見つかりません。\n");
    EXPECT_TRUE(ReadBytes(data + "/LIB3.DAT") == full);
    // Leaves the folder empty, so that the 51 files below are the only ones competing for slots.
    std::filesystem::remove(data + "/LIB3.DAT");

    // Fifty data files take every slot: the library of a fifty-first one is not merged, and its
    // file stays as it is.
    for (int lib = 1; lib <= 51; ++lib) {
        char name[16];
        std::snprintf(name, sizeof name, "data/L%02d.DAT", lib);
        // L01 to L50 hold libraries 101 to 150 and L51 holds 7. The two-digit names sort in number
        // order, which makes L51 the file left without a slot.
        const int library = lib == 51 ? 7 : 100 + lib;
        dir.write(name, "NetName=NIFTY-Serve\r\nCommand=FSAMPLE/" + std::to_string(library) + "\r\n" + N(1) + "\r\n");
    }
    const std::string last = ReadBytes(data + "/L51.DAT");
    // Both logs bring an entry 2, one for L51 and one for L01. Only the one for L01 may count.
    const trovel::test::CliResult over = RunCli(dir, args(data + " " + dir.write("b.log", NiftyLog(7, {N(2), N(1)})) +
                                                          " " + dir.write("c.log", NiftyLog(101, {N(2), N(1)}))));
    EXPECT_EQ(over.status, 2) << over.err;
    EXPECT_NE(over.err.find(data + "/L51.DAT: 50個以上のデータファイルは開けません。"), std::string::npos) << over.err;
    EXPECT_EQ(over.out, "1個追加、0個更新、0個消去しました。\n");  // L01 still gets its entry
    EXPECT_EQ(ReadBytes(data + "/L51.DAT"), last);
}
