// trovel-cli convert, end to end: the files written, byte for byte, and what the terminal gets.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <unistd.h>

#include "cli_run.h"
#include "core/platform/folder_lock.h"
#include "core/text/codec.h"
#include "support/conversion_inputs.h"
#include "support/conversion_folders.h"

using trovel::Sj;
using trovel::test::CliResult;
using trovel::test::ReadBytes;
using trovel::test::RunCli;
using trovel::test::ShellWords;

namespace fs = std::filesystem;

namespace {

// Runs the convert subcommand on files a test has placed in the input folder. The folders and the
// input and entries helpers come from ConversionTest.
class ConvertCli : public trovel::test::ConversionTest {
protected:
    std::string home;
    void SetUp() override
    {
        ConversionTest::SetUp();
        home = dir.file("home");
        fs::create_directory(home);
    }
    // Quotes each argument for the shell, but env and program go into the command line unquoted,
    // so env can also carry a command that wraps the program.
    CliResult run(const std::vector<std::string>& args, const std::string& env = "TROVEL_TODAY=1996/05/03",
                  const std::string& program = TROVEL_CLI_PATH)
    {
        std::vector<std::string> all = {"convert"};
        all.insert(all.end(), args.begin(), args.end());
        return RunCli(dir, ShellWords(all), env, program);
    }
};

}  // namespace

TEST_F(ConvertCli, YuiListsWithAndWithoutTheLibraryNumber)
{
    const std::string f50 = input("F50.TXT", trovel::test::YuiList());
    const std::string x = input("X.TXT", trovel::test::YuiList());
    // The 7 reaches X.TXT alone: F50.TXT gets its number from its own name, as the second run
    // shows by giving the same bytes without --library.
    CliResult r = run({"yui", "--home", home, "--library", "7", "--out", out, f50, x});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "2個のファイルを変更しました。\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(ReadBytes(out + "/F50.TXT"), Sj(trovel::test::kYui50Head) + trovel::test::YuiRecords());
    EXPECT_EQ(ReadBytes(out + "/X.TXT"),
              Sj("NetName=ゆいNET\r\nCommand=7\r\nMsg1=0007: F07      ＭＩＤＩ規格の曲データ　－０７－\r\n") +
                  trovel::test::YuiRecords());

    // Without --library a file whose name gives no number is passed over, not counted.
    r = run({"yui", "--home", home, "--out", out, x, f50});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "1個のファイルを変更しました。\n");
    EXPECT_NE(r.err.find(x + ": ライブラリ番号が解らないため変更しません"), std::string::npos) << r.err;
    // F50.TXT is still there from the first run, so the second output becomes F50.1. Together with
    // the earlier X.TXT that makes 3 entries.
    EXPECT_EQ(ReadBytes(out + "/F50.1"), ReadBytes(out + "/F50.TXT"));
    EXPECT_EQ(entries(out), 3u);
}

TEST_F(ConvertCli, PackFilesOfEveryKind)
{
    const std::string people = input("PEOPLE.TXT", trovel::test::PeoplePack());
    const std::string nifty = input("PACK.TXT", trovel::test::NiftyPack());
    const std::string tokyo = input("BBS.TXT", trovel::test::TokyoPack());
    // Occupies a name the conversion wants: that output then goes to PACK.1.02, and this file must
    // keep its content.
    dir.write("out/PACK.02", "taken");
    const CliResult r = run({"pack", "--home", home, "--out", out, people, nifty, tokyo});
    EXPECT_EQ(r.status, 0) << r.err;
    // PACK.01, PACK.1.02, PACK.12 and BBS.dat make 4; the folder ends with 5 because of the file
    // put there beforehand. PEOPLE.TXT yields only the message on stderr and leaves the status at
    // 0.
    EXPECT_EQ(r.out, "4個のファイルを作成しました。\n");
    EXPECT_EQ(r.err, "「NIFTY,PC-VAN,東京BBS」以外、変更できません。\nメモ帳などで作成してください。\n");
    EXPECT_EQ(ReadBytes(out + "/PACK.01"),
              trovel::test::NiftyPackFile(1, "   1   120   120  96/05/03  ツール", {5, 4}));
    EXPECT_EQ(ReadBytes(out + "/PACK.1.02"), trovel::test::NiftyPackFile(2, "   2    80    80  96/05/02  ゲーム", {3}));
    EXPECT_EQ(ReadBytes(out + "/PACK.02"), "taken");
    EXPECT_TRUE(fs::exists(out + "/PACK.12"));
    EXPECT_EQ(ReadBytes(out + "/BBS.dat"), trovel::test::TokyoFile());
    EXPECT_EQ(entries(out), 5u);
}

// An input is refused when the folder that holds it is the output folder, however either path is
// spelled. For a link, the folder holding the link decides, not that of its target.
TEST_F(ConvertCli, TheFolderOfAFileIsRefusedAsTheOutputBeforeAnythingIsWritten)
{
    const std::string pack = input("PACK.TXT", trovel::test::NiftyPack());
    fs::create_directory_symlink(in, dir.file("in-link"));
    fs::create_symlink(pack, out + "/LINKED.TXT");  // a link in the output folder to a file elsewhere
    struct Case {
        const char* what;
        std::vector<std::string> args;
    };
    const std::vector<Case> refused = {
        {"the output folder through a link", {"--out", dir.file("in-link"), pack}},
        {"the file through a link of its folder", {"--out", in, dir.file("in-link") + "/PACK.TXT"}},
        {"a path with ..", {"--out", in + "/", out + "/../in/PACK.TXT"}},
        {"a link held by the output folder", {"--out", out, out + "/LINKED.TXT"}},
        {"only the second file", {"--out", out, pack, out + "/LINKED.TXT"}},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = {"pack", "--home", home};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CliResult r = run(args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "同じディレクトリには作成できません。\n");
        // PACK.TXT and LINKED.TXT are the single entries from the setup. In the last case PACK.TXT
        // alone would be acceptable, so an unchanged folder shows that the inputs are checked
        // before the first is converted.
        EXPECT_EQ(entries(in), 1u);
        EXPECT_EQ(entries(out), 1u);
    }

    // A link elsewhere to a file of the output folder counts by the folder holding the link.
    fs::remove(out + "/LINKED.TXT");
    // Reverses the refused case: the real file now lies in the output folder and the link outside
    // it. The output is named LINK.01 after the link, not after REAL.TXT.
    fs::rename(pack, out + "/REAL.TXT");
    fs::create_symlink(out + "/REAL.TXT", in + "/LINK.TXT");
    const CliResult r = run({"pack", "--home", home, "--out", out, in + "/LINK.TXT"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "3個のファイルを作成しました。\n");
    EXPECT_TRUE(fs::exists(out + "/LINK.01"));
}

TEST_F(ConvertCli, UsageAndSystemErrors)
{
    const std::string f50 = input("F50.TXT", trovel::test::YuiList());
    const std::vector<std::vector<std::string>> usage = {
        {},
        {"zip", "--out", out, f50},
        {"yui", f50},
        {"yui", "--out", out},
        {"yui", "--out"},
        {"yui", "--library", "0", "--out", out, f50},
        {"yui", "--library", "7x", "--out", out, f50},
        {"pack", "--library", "7", "--out", out, f50},
        {"yui", "--bogus", "--out", out, f50},
    };
    for (const auto& args : usage) {
        const CliResult r = run(args);
        EXPECT_EQ(r.status, 2) << ShellWords(args);
        EXPECT_NE(r.err.find("使い方: trovel-cli convert yui|pack"), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
    EXPECT_EQ(entries(out), 0u);

    // A missing output folder, and a missing input: the system's text, status 2; the other
    // file is still converted.
    CliResult r = run({"yui", "--home", home, "--out", dir.file("none"), f50});
    EXPECT_EQ(r.status, 2);
    // The path appears as it was given. Taking the text from strerror keeps the test independent
    // of one platform's wording.
    EXPECT_EQ(r.err, dir.file("none") + ": " + std::strerror(ENOENT) + "\n");
    r = run({"yui", "--home", home, "--out", out, in + "/F9.TXT", f50});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, in + "/F9.TXT: " + std::strerror(ENOENT) + "\n");
    // The count is 2 although only one file is written: the missing F9.TXT is counted too, and its
    // failure shows only in the status and on stderr.
    EXPECT_EQ(r.out, "2個のファイルを変更しました。\n");
    EXPECT_EQ(entries(out), 1u);
}

TEST_F(ConvertCli, AReadOnlyOutputFolderGivesAClearErrorAndNoFile)
{
    input("F50.TXT", trovel::test::YuiList());
    input("PACK.TXT", trovel::test::NiftyPack());
    // Mode 0555 still lets the folder be listed and entered, so entries(out) works, but no file
    // can be created in it.
    fs::permissions(out, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
    // Permissions do not stop root: then a copy of the program (the build folder may be out of
    // an ordinary user's reach) runs as an ordinary user.
    std::string env = "TROVEL_TODAY=1996/05/03";
    std::string program = TROVEL_CLI_PATH;
    if (::geteuid() == 0) {
        // The ordinary user has to pass through the scratch folder to reach the program copy, the
        // inputs and the output folder, which itself stays read-only.
        fs::permissions(dir.path(), fs::perms::all);
        fs::permissions(home, fs::perms::all);
        program = dir.file("trovel-cli");
        fs::copy_file(TROVEL_CLI_PATH, program);
        // RunCli puts env before program, so the shell sets TROVEL_TODAY for setpriv, which then
        // starts the copy as user and group 65534. The stderr file is still opened by the shell,
        // as root.
        env += " setpriv --reuid=65534 --regid=65534 --clear-groups";
    }
    struct Case {
        const char* kind;
        std::string file, firstOutput, closing;
    };
    // The kinds count differently when the output cannot be created: yui still reports 1 file,
    // pack reports 0.
    const std::vector<Case> cases = {
        {"yui", in + "/F50.TXT", out + "/F50.TXT", "1個のファイルを変更しました。\n"},
        {"pack", in + "/PACK.TXT", out + "/PACK.01", "0個のファイルを作成しました。\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const CliResult r = run({c.kind, "--home", home, "--out", out, c.file}, env, program);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, c.closing);
        EXPECT_EQ(r.err, c.firstOutput + ": " + std::strerror(EACCES) + "\n");
        EXPECT_EQ(entries(out), 0u);
    }
}

TEST_F(ConvertCli, TwoRunsIntoOneFolderTakeTurnsAndNeitherOverwritesTheOther)
{
    const std::string f50 = input("F50.TXT", trovel::test::YuiList());
    // The test takes the lock before starting either run, so both must meet it and wait.
    std::optional<trovel::FolderLock> busy(std::in_place, out);
    ASSERT_TRUE(busy->held()) << busy->error();
    const std::string args = ShellWords({"convert", "yui", "--home", home, "--out", out, f50});
    const trovel::test::CliProcess a = trovel::test::StartCli(dir, "a", args);
    const trovel::test::CliProcess b = trovel::test::StartCli(dir, "b", args);
    const std::string waiting = out + ": このディレクトリは使用中です。";
    // The message in both error files proves that both runs reached the lock; releasing it earlier
    // could let one finish before the other starts.
    EXPECT_TRUE(trovel::test::WaitForText(a.errFile, waiting)) << ReadBytes(a.errFile);
    EXPECT_TRUE(trovel::test::WaitForText(b.errFile, waiting)) << ReadBytes(b.errFile);
    EXPECT_EQ(entries(out), 0u);

    busy.reset();
    const CliResult ra = trovel::test::WaitCli(a), rb = trovel::test::WaitCli(b);
    EXPECT_EQ(ra.status, 0) << ra.err;
    EXPECT_EQ(rb.status, 0) << rb.err;
    // Either run may get the lock first, so the two outputs are compared with each other. The
    // later run finds F50.TXT taken and writes F50.1.
    EXPECT_EQ(ReadBytes(out + "/F50.1"), ReadBytes(out + "/F50.TXT"));
    EXPECT_EQ(entries(out), 2u);
}
