/*
 * Checks the program's top-level options: help and version end with status 0, an unknown option or
 * an empty command line with 2.
 */
#include <gtest/gtest.h>

#include <string>

#include "cli_run.h"

namespace {

trovel::test::CliResult Cli(const std::string& args)
{
    // Shared by the runs; each one's stderr.txt is read before the next overwrites it.
    static const trovel::test::TempDir scratch;
    return trovel::test::RunCli(scratch, args, "");
}

}  // namespace

TEST(Cli, HelpAndVersion)
{
    const trovel::test::CliResult help = Cli("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("使い方: trovel-cli"), std::string::npos);
    const trovel::test::CliResult version = Cli("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "trovel-cli 2.10\n");
    EXPECT_EQ(Cli("--bogus").status, 2);
    EXPECT_EQ(Cli("").status, 2);
}
