// trovel-cli import, end to end, on logs of PC-VAN, ゆいNET and 東京BBS.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <sys/wait.h>

#include "core/text/codec.h"
#include "support/listing.h"
#include "cli_run.h"
#include "support/temp_dir.h"

using trovel::Sj;
using trovel::test::ReadBytes;
using trovel::test::RunCli;
using trovel::test::YuiEntry;

namespace {

// Shift-JIS log text from UTF-8 lines, or lines already in Shift-JIS when they are ASCII.
std::string Log(const std::vector<std::string>& utf8)
{
    std::string s;
    for (const std::string& l : utf8) s += Sj(l) + "\r\n";
    return s;
}

// An entry as the PC-VAN listing shows it. PcvanRecord() gives the same entry with the narrower
// gaps of a saved record, so the pair checks that the import realigns the columns.
std::string PcvanListed(int n, const char* file, int refs)
{
    char buf[96];
    std::snprintf(buf, sizeof buf, "%4d.%-12s   ABC01234  96/05/03     12345         %d  comment", n, file, refs);
    return buf;
}
std::string PcvanRecord(int n, const char* file, int refs)
{
    char buf[96];
    std::snprintf(buf, sizeof buf, "%4d.%-12s ABC01234 96/05/03   12345       %d  comment", n, file, refs);
    return buf;
}

// The defaults give a plain entry. A different count makes it an update of the same number, and
// flagged makes the listing report the entry as gone.
std::string Y(int n, int count = 1, bool flagged = false)
{
    return YuiEntry(n, "A.LZH", 10, count, flagged, "comment");
}

// A 東京BBS entry as a UTF-8 line of the log; Sj() of it is the record.
std::string TokyoLine(int n, bool flagged = false)
{
    std::string no;
    // Pads the number to five places: 12 becomes ･･･12. The loop starts at the digit count, so
    // five digits or more get no padding.
    for (std::size_t i = std::to_string(n).size(); i < 5; ++i) no += "･";
    return no + std::to_string(n) + "  96-05-03 12:00  " + (flagged ? "*" : " ") + " ABC01234  title of the message";
}
std::string Tokyo(int n) { return Sj(TokyoLine(n)); }

class ImportNetworksCli : public ::testing::Test {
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
    // The data folder is always included, so rest holds only options that may follow it and the
    // logs.
    std::string args(const std::string& rest) { return "import --home " + home + " " + data + " " + rest; }
};

// The forum heading gives SIGX and the first prompt gives library 3, which make the key SIGX/3.
// The text after the blank line belongs to entry 2 and is joined to its record with one space.
const std::vector<std::string> kPcvanLog = {
    "＝＝＝ＰＣ－ＶＡＮ＝＝＝  (MAIN)",
    "サンプルＳＩＧ  (SIGX)",
    "番号またはコマンド=3",
    "ＯＳＬ",
    "番号またはコマンド=2",
    PcvanListed(2, "B.LZH", 5),
    "",
    "(second line)",
    PcvanListed(1, "A.LZH", 7),
};

}  // namespace

TEST_F(ImportNetworksCli, AllThreeNetworksInOneRun)
{
    dir.write("data/Y50.DAT", Sj("NetName=ゆいNET\r\nCommand=050\r\n") + Y(30) + "\r\n*" + Y(28) + "\r\n");
    dir.write("data/T.DAT", Sj("NetName=東京BBS\r\nCommand=BOARD01\r\n") + Tokyo(12) + "\r\n" + Tokyo(11) + "\r\n");
    const std::string pcvan = dir.write("pcvan.log", Log(kPcvanLog));
    // Entry 27 stands after the MAIN prompt, which ends the board's listing, so it must not be
    // added.
    const std::string yui = dir.write("yui.log", Log({"％％「ゆいＮＥＴの時間制限案内」％％", "0050: F50 ツール", Y(29),
                                                      Y(28, 1, true), Y(30, 4), "MAIN (1-9) :", Y(27)}));
    const std::string tokyo =
        dir.write("tokyo.log", Log({"―――― TOKYO  BBS ――――", "-------------", "話題のボード", "-------------", "", "",
                                    "Direct-Jump: @BOARD01", TokyoLine(13), TokyoLine(12, true), TokyoLine(11)}));
    const trovel::test::CliResult r = RunCli(dir, args(pcvan + " " + yui + " " + tokyo));
    EXPECT_EQ(r.status, 0) << r.err;
    // Added: PC-VAN 2 and 1, ゆいNET 29, 東京BBS 13. Updated: ゆいNET 30, whose count goes from 1 to 4.
    // Deleted: ゆいNET 28 and 東京BBS 12, both flagged in the logs.
    EXPECT_EQ(r.out, "4個追加、1個更新、2個消去しました。\n");

    // The PC-VAN library is new: the proposed key is taken unchanged and names the file.
    EXPECT_EQ(ReadBytes(data + "/SIGX.3"),
              Sj("NetName=PC-VAN\r\nCommand=SIGX/3\r\nMsg1=サンプルＳＩＧ  (SIGX)\r\nMsg2=SIGX/3\r\n") +
                  PcvanRecord(2, "B.LZH", 5) + " (second line)\r\n" + PcvanRecord(1, "A.LZH", 7) + "\r\n");
    // The log lists 29 before 30, but the file keeps the higher number first.
    EXPECT_EQ(ReadBytes(data + "/Y50.DAT"),
              Sj("NetName=ゆいNET\r\nCommand=050\r\nMsg1=0050: F50 ツール\r\n") + Y(30, 4) + "\r\n" + Y(29) + "\r\n");
    EXPECT_EQ(ReadBytes(data + "/T.DAT"), Sj("NetName=東京BBS\r\nCommand=BOARD01\r\nMsg1=話題のボード\r\n") +
                                              Tokyo(13) + "\r\n" + Tokyo(11) + "\r\n");
    // The marked record that the ゆいNET listing removed is in the deletion list.
    EXPECT_EQ(ReadBytes(home + "/QX960503.DAT"),
              "[QX Kill DATA 1996/05/03]\r\n" + Sj("ゆいNET") + " 050 " + Y(28) + "\r\n");
}

TEST_F(ImportNetworksCli, NewBoardsAndLibrariesCanBeDeclined)
{
    const std::string yui = dir.write("y.log", Log({"％％「ゆいＮＥＴの時間制限案内」％％", "0050: F50 ツール", Y(2)}));
    const std::string tokyo =
        dir.write("t.log", Log({"―――― TOKYO  BBS ――――", "a", "b", "c", "", "", "Direct-Jump: @BOARD02", TokyoLine(2)}));
    const trovel::test::CliResult declined = RunCli(dir, args("--decline-new " + yui + " " + tokyo));
    EXPECT_EQ(declined.out, "追加、更新する必要のあるデータが見つかりません。\n");
    // Declining must not leave even an empty file behind. The next run reads the same logs again
    // and finds both boards still new.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(data), {}), 0);

    const trovel::test::CliResult taken = RunCli(dir, args(yui + " " + tokyo));
    EXPECT_EQ(taken.out, "2個追加、0個更新、0個消去しました。\n");
    // The heading 0050 yields Command=50 for a new file, although the test above merges the same
    // heading into a file that has Command=050.
    EXPECT_NE(ReadBytes(data + "/F50.DAT").find("Command=50\r\n"), std::string::npos);
    // Msg1 is the last text above Direct-Jump, here c. In the test above the dashed line below the
    // title is passed over.
    EXPECT_NE(ReadBytes(data + "/BOARD02.DAT").find("Command=BOARD02\r\nMsg1=c\r\n"), std::string::npos);
}
