// trovel-cli search: result sets on stdout as result files hold them, the dialog's checks with
// exit status 1, argument errors with 2, and the message when no window has the column.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

#include "core/text/codec.h"
#include "cli_run.h"
#include "support/temp_dir.h"

namespace {

using trovel::Sj;
using trovel::test::ReadBytes;
using trovel::test::TempDir;

using trovel::test::CliResult;

class SearchCli : public ::testing::Test {
protected:
    TempDir tmp;
    // tmp has to stay declared above data and home, because members are initialized in order of
    // declaration and both paths are built from it.
    std::string data = (tmp.path() / "data").string();
    std::string home = (tmp.path() / "home").string();

    void SetUp() override
    {
        std::filesystem::create_directories(data);
        std::filesystem::create_directories(home);
        // The two networks order their columns differently: NIFTY-Serve puts the ID before the
        // file name and PC-VAN after it. A search must therefore use each file's own layout, and
        // the counts expected below depend on these four records.
        const std::string nifty = "NetName=NIFTY-Serve\r\nCommand=FSAMPLE/3\r\nMsg1=" + Sj("＜フォーラム＞") + "\r\n" +
                                  "  125 ABC01234 96/05/03   12345   12   SAMPLE3.LZH " + Sj("通信ソフト") + "\r\n" +
                                  "  124 ABC01235 96/04/02    2048    7   SAMPLE2.LZH viewer\r\n" +
                                  "  123 XYZ98765 96/03/01     512   40   SAMPLE1.LZH Soft\r\n";
        const std::string pcvan = "NetName=PC-VAN\r\nCommand=PLIB\r\n"
                                  "   1 PC00001.LZH  XYZ00001 96/05/03   12345       7  SOFTWARE\r\n";
        tmp.write("data/A.DAT", nifty);
        tmp.write("data/B.DAT", pcvan);
        tmp.write("data/NOTES.TXT", "not a data file\r\n");
    }

    // Runs trovel-cli search with the arguments (after the environment assignments `env`) and
    // collects both streams.
    CliResult Search(const std::vector<std::string>& args, const std::string& env = "")
    {
        // home and args are quoted for the shell, so an empty string or a Japanese word arrives as
        // one argument. env is passed on separately, as in TMPDIR=/x.
        return trovel::test::RunCli(
            tmp, "search --home" + trovel::test::ShellWords({home}) + trovel::test::ShellWords(args), env);
    }
};

}  // namespace

TEST_F(SearchCli, WritesEveryResultSetAsAResultFile)
{
    const CliResult r = Search({"--kind", "data", data, "soft", "viewer"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // Letter case is ignored, so soft finds Soft and SOFTWARE, and viewer finds record 124. Record
    // 125 has only ソフト and is left out. Each network gets its own set, and the key is padded to 16
    // characters before the record: FSAMPLE/3 gets 7 blanks, PLIB 12.
    const std::string expected =
        "[ZA200 Search DAT]\r\nNetName=NIFTY-Serve\r\nMsg1=検索方法:  データ名検索\r\nMsg2=検索条件:  soft or "
        "viewer\r\n"
        "FSAMPLE/3         124 ABC01235 96/04/02    2048    7   SAMPLE2.LZH viewer\r\n"
        "FSAMPLE/3         123 XYZ98765 96/03/01     512   40   SAMPLE1.LZH Soft\r\n"
        "[ZA200 Search DAT]\r\nNetName=PC-VAN\r\nMsg1=検索方法:  データ名検索\r\nMsg2=検索条件:  soft or viewer\r\n"
        "PLIB               1 PC00001.LZH  XYZ00001 96/05/03   12345       7  SOFTWARE\r\n";
    EXPECT_EQ(r.out, expected);

    // The same as Shift-JIS bytes; a Japanese string finds the Japanese description.
    const CliResult raw = Search({"--raw", "--kind", "data", data, "通信"});
    EXPECT_EQ(raw.status, 0);
    EXPECT_EQ(raw.out,
              Sj("[ZA200 Search DAT]\r\nNetName=NIFTY-Serve\r\nMsg1=検索方法:  データ名検索\r\nMsg2=検索条件:  通信\r\n"
                 "FSAMPLE/3         125 ABC01234 96/05/03   12345   12   SAMPLE3.LZH 通信ソフト\r\n"));

    // The result sets go from memory to stdout: a temporary folder that does not exist, or is
    // a file, changes nothing.
    for (const std::string& tmpdir : {(tmp.path() / "missing").string(), tmp.write("plain", "x")}) {
        // Only TMPDIR differs from the first run, so any use of a temporary file would show up as
        // an error or as different output.
        const CliResult moved = Search({"--kind", "data", data, "soft", "viewer"}, "TMPDIR=" + tmpdir);
        EXPECT_EQ(moved.status, 0) << tmpdir << moved.err;
        EXPECT_EQ(moved.err, "");
        EXPECT_EQ(moved.out, expected);
    }
}

TEST_F(SearchCli, OptionsChooseTheKindAndTheCondition)
{
    // Dates, sizes and counts include the limit itself. For 96/04/02 the later side has records
    // 125, 124 and the PC-VAN one, and the earlier side has 124 and 123, so 124 is in both. The
    // same holds for size 2048. With soft and 1 only record 123 is left, as it has SAMPLE1 and
    // Soft in its data name.
    struct Case {
        std::vector<std::string> args;
        const char* condition;  // the Msg2 line
        int lines;              // result lines in all sets
    } cases[] = {
        {{"--kind", "data", "--and", data, "soft", "1"}, "Msg2=検索条件:  soft and 1", 1},
        {{"--kind", "id", data, "xyz"}, "Msg2=検索条件:  xyz", 2},
        {{"--kind", "date", data, "96/04/02"}, "Msg2=検索条件:  96/04/02 以後", 3},
        {{"--kind", "date", "--before", data, "96/04/02"}, "Msg2=検索条件:  96/04/02 以前", 2},
        {{"--kind", "size", data, "2048"}, "Msg2=検索条件:  2048 以上", 3},
        {{"--kind", "size", "--at-most", data, "2048"}, "Msg2=検索条件:  2048 以下", 2},
        {{"--kind", "refs", "--at-most", data, "12"}, "Msg2=検索条件:  12 以下", 3},
        {{"--kind", "file", data, "sample1", "pc0"}, "Msg2=検索条件:  sample1 or pc0", 2},
    };
    for (const Case& c : cases) {
        const CliResult r = Search(c.args);
        EXPECT_EQ(r.status, 0) << c.condition << r.err;
        EXPECT_NE(r.out.find(std::string(c.condition) + "\r\n"), std::string::npos) << c.condition << "\n" << r.out;
        int lines = 0;
        // Steps over the two bytes of each CRLF, so the result is the number of lines in all sets.
        for (std::size_t p = r.out.find("\r\n"); p != std::string::npos; p = r.out.find("\r\n", p + 2)) ++lines;
        int sets = 0;
        for (std::size_t p = r.out.find("[ZA200"); p != std::string::npos; p = r.out.find("[ZA200", p + 1)) ++sets;
        // Each set starts with four lines: the marker, NetName, Msg1 and Msg2. For xyz there are
        // two sets of five lines, and 10 - 4 * 2 leaves 2 results.
        EXPECT_EQ(lines - 4 * sets, c.lines) << c.condition << "\n" << r.out;
    }
}

TEST_F(SearchCli, TheDialogsChecksExitWithStatus1)
{
    // These entries are well-formed command lines with unusable values. An empty string counts as
    // no data, a date needs a two-digit year and a month that exists, and 0 is not a positive
    // number.
    struct Case {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--kind", "data", data}, "データがありません。\n"},
        {{"--kind", "id", data, ""}, "データがありません。\n"},
        {{"--kind", "date", data, "96/13/01"}, "データが不正です。例「96/03/31」\n"},
        {{"--kind", "date", data, "1996/03/31"}, "データが不正です。例「96/03/31」\n"},
        {{"--kind", "size", data, "0"}, "データが不正です。正整数を入力してください。\n"},
        {{"--kind", "refs", data, "abc"}, "データが不正です。正整数を入力してください。\n"},
    };
    for (const Case& c : cases) {
        const CliResult r = Search(c.args);
        EXPECT_EQ(r.status, 1) << c.message;
        // The whole of stderr is compared: the message stands alone, without the usage text that
        // status 2 brings.
        EXPECT_EQ(r.err, c.message);
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(SearchCli, ArgumentErrorsExitWithStatus2)
{
    // Options must suit the kind, and the number of entries is fixed by it: up to five strings for
    // data, one for date or size. A missing entry is a usage error for size, while for data the
    // test above expects the dialog's message and status 1.
    const std::vector<std::vector<std::string>> cases = {
        {data, "x"},                                             // no --kind
        {"--kind", "name", data, "x"},                           // unknown kind
        {"--kind", "id", "--and", data, "x"},                    // --and is for data names only
        {"--kind", "data", "--before", data, "x"},               // --before is for dates only
        {"--kind", "date", "--at-most", data, "96/01/01"},       // --at-most is for sizes and counts
        {"--kind", "date", data, "96/01/01", "96/02/01"},        // one entry only
        {"--kind", "size", data},                                // no entry
        {"--kind", "data", data, "1", "2", "3", "4", "5", "6"},  // six strings
        {"--kind", "data"},                                      // no DATADIR
        {"--kind", "data", "--bogus", data, "x"},
    };
    for (const auto& args : cases) {
        const CliResult r = Search(args);
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_NE(r.err.find("使い方: trovel-cli search"), std::string::npos);
        // Arguments are rejected before any result is written, so stdout stays empty.
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(SearchCli, NoWindowWithTheColumn)
{
    const std::string people = (tmp.path() / "people").string();
    std::filesystem::create_directories(people);
    // The records of this network have a date, a count and a file name but no ID, so a search by
    // ID has no file to look in.
    tmp.write("people/P.DAT", "NetName=People\r\n 96/05/03    12  SAMPLE3.LZH x\r\n");
    const CliResult r = Search({"--kind", "id", people, "x"});
    // A missing column is not a failure: the status stays 0, and only stderr tells this case from
    // a search that found nothing.
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "開いているデータにはこの検索項目がありません。\n");
    // Nothing found is an empty stdout too, without a message.
    const CliResult none = Search({"--kind", "data", data, "nothing"});
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.err, "");
}
