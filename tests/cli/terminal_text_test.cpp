// Text that trovel-cli puts on the terminal: control characters quoted from logs are shown
// escaped, the message's own line breaks stay.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cli/terminal_text.h"
#include "cli_run.h"
#include "core/text/codec.h"
#include "support/listing.h"
#include "support/temp_dir.h"

using trovel::cli::TerminalText;

TEST(TerminalText, ControlCharactersAreShownEscaped)
{
    struct Case {
        std::string in, out;
    } cases[] = {
        {"\x1b[31mred", "^[[31mred"},
        {std::string("a\0b", 3), "a^@b"},
        {"\x01\x07\x08\x1f\x7f", "^A^G^H^_^?"},
        {"tab\there\rcr", "tab^Ihere^Mcr"},
        {"「FSAMPLE/7」の\n追加しますか？", "「FSAMPLE/7」の\n追加しますか？"},  // own line breaks, UTF-8
        {"\xef\xbf\xbd~ ", "\xef\xbf\xbd~ "},
    };
    for (const Case& c : cases) EXPECT_EQ(TerminalText(c.in), c.out) << c.out;
}

TEST(TerminalText, ALibraryKeyWithEscapeReachesStderrEscaped)
{
    trovel::test::TempDir dir;
    const std::string home = (dir.path() / "home").string();
    const std::string data = (dir.path() / "data").string();
    std::filesystem::create_directories(home);
    std::filesystem::create_directories(data);
    // The forum's command, the last eight characters of its title line, holds ESC, ^A and DEL.
    const std::string log =
        dir.write("e.log", trovel::Sj("ようこそNIFTY-Serveへ\r\n＜サンプルフォーラム＞                ") +
                               "\x1b[1m\x01\x7fXY\r\nOK>4\r\n" + trovel::Sj("－ LIB 7 ツール －\r\n") +
                               trovel::test::NiftyEntry(1, "ABC01234", 1001, 10) + "\r\n");
    const trovel::test::CliResult r =
        trovel::test::RunCli(dir, "import --decline-new" + trovel::test::ShellWords({"--home", home, data, log}));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "「E.LOG」に「^[[1M^A^?XY/7」のデータが見つかりました。\n追加しますか？\n");
}
