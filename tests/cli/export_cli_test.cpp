/*
 * Runs trovel-cli export on small data files and compares exit status, stdout and stderr with the
 * expected text. The fixture writes a settings folder and two data files before each test, and one
 * helper puts that folder into each export command line, since the second file's network is
 * defined only there. Status 0 means success, 1 that some input was not exported, and 2 wrong
 * arguments or a failed write.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cli_run.h"
#include "core/text/codec.h"

using trovel::Sj;
using trovel::test::CliResult;
using trovel::test::RunCli;
using trovel::test::ShellWords;
using trovel::test::TempDir;

namespace {

// A program folder whose QX.INI adds network 6, "MyNet": an ID in characters 1..6 and a data
// name from character 8 on.
struct ExportCli : ::testing::Test {
    TempDir home, data;
    std::string nifty, mine;
    void SetUp() override
    {
        home.write("QX.INI", "[UseNet]\r\nNetName6=MyNet\r\nIDStart6=1\r\nIDEnd6=6\r\nDataStart6=8\r\nDataEnd6=20\r\n");
        // The last byte, \x88, is a Shift-JIS lead byte with no second byte, so it must come out
        // as one U+FFFD. The leading * is the mark and stays out of the exported record.
        nifty = data.write("LIB3.DAT", "NetName=NIFTY-Serve\r\nCommand=FSAMPLE/3\r\n*  125 ABC01234 96/05/03   12345   "
                                       "12   SAMPLE3.LZH " +
                                           Sj("通信ソフト") + "\x88\r\n");
        // Columns count Shift-JIS bytes: USR001 fills 1 to 6 and the five half-width kana, one
        // byte each, fill 8 to 12.
        mine = data.write("MINE.DAT", "NetName=MyNet\r\nUSR001 " + Sj("ｼｮｳﾋﾝ") + "\r\n");
    }
    CliResult Run(const std::string& args, const std::string& redirect = "")
    {
        // redirect follows unquoted, so the shell acts on it.
        return RunCli(data, "export --home" + ShellWords({home.path().string()}) + " " + args + redirect, "");
    }
};

}  // namespace

TEST_F(ExportCli, WritesTheFilesInOrderAndLeavesThemAlone)
{
    const auto before = std::filesystem::last_write_time(nifty);
    const std::string bytes = trovel::test::ReadBytes(nifty);
    const CliResult r = Run("--format json" + ShellWords({nifty, mine}));
    EXPECT_EQ(r.status, 0) << r.err;
    // The second network has no number, date, size or count column: number becomes 0 and the
    // others are left out.
    EXPECT_EQ(r.out,
              "{\"number\":125,\"data_name\":\"SAMPLE3.LZH 通信ソフト\xEF\xBF\xBD\",\"id\":\"ABC01234\",\"date\":"
              "\"96/05/03\",\"size\":\"12345\",\"references\":\"12\",\"file_name\":\"SAMPLE3.LZH\",\"record\":\"  125 "
              "ABC01234 96/05/03   12345   12   SAMPLE3.LZH 通信ソフト\xEF\xBF\xBD\",\"mark\":\"saved\"}\n"
              "{\"number\":0,\"data_name\":\"ｼｮｳﾋﾝ\",\"id\":\"USR001\",\"record\":\"USR001 ｼｮｳﾋﾝ\",\"mark\":\"\"}\n");
    EXPECT_EQ(r.err, nifty + ": シフトJISから変換できない文字 1 個を U+FFFD にしました。\n");
    EXPECT_EQ(trovel::test::ReadBytes(nifty), bytes);
    EXPECT_EQ(std::filesystem::last_write_time(nifty), before);

    const CliResult tsv = Run("--header" + ShellWords({mine}));
    EXPECT_EQ(tsv.status, 0);
    EXPECT_EQ(tsv.out, "number\tdata_name\tid\trecord\tmark\n0\tｼｮｳﾋﾝ\tUSR001\tUSR001 ｼｮｳﾋﾝ\t\n");
    const CliResult csv = Run("--format csv" + ShellWords({mine}));
    EXPECT_EQ(csv.out, "0,ｼｮｳﾋﾝ,USR001,USR001 ｼｮｳﾋﾝ,\r\n");
}

TEST_F(ExportCli, AFileThatCannotBeExportedIsReportedAndTheOthersAreWritten)
{
    const std::string unknown = data.write("X.DAT", "NetName=Nowhere\r\n  1 x\r\n");
    // The bad files come first, so the row of MINE.DAT shows that the run goes on after them.
    const CliResult r = Run(ShellWords({unknown, data.file("NONE.DAT"), mine}));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "0\tｼｮｳﾋﾝ\tUSR001\tUSR001 ｼｮｳﾋﾝ\t\n");
    EXPECT_NE(r.err.find(unknown + ": ネット名が登録されていないため書き出しません。"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(data.file("NONE.DAT") + ": No such file or directory"), std::string::npos) << r.err;

    // An output that cannot be written is a failure too.
    const CliResult full = Run(ShellWords({mine}), " >/dev/full");
    // On Linux, writes to /dev/full fail with ENOSPC.
    EXPECT_EQ(full.status, 2);
    EXPECT_NE(full.err.find("標準出力に書き込めません"), std::string::npos) << full.err;
}

TEST_F(ExportCli, WrongArgumentsShowTheUsage)
{
    // In order: no file, an unknown format, a missing format, --header with JSON, an unknown
    // option.
    for (const std::string args :
         {"", "--format xml x.dat", "--format", "--header --format json x.dat", "--bogus x.dat"}) {
        const CliResult r = Run(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.err.find("使い方: trovel-cli export"), std::string::npos) << args;
        EXPECT_EQ(r.out, "");
    }
    const CliResult help = RunCli(data, "--help", "");
    EXPECT_NE(help.out.find("trovel-cli export [--home DIR] [--format tsv|csv|json] [--header] FILE..."),
              std::string::npos);
}
