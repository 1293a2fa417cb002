#include "cli/cli.h"

#include <cstdio>
#include <string_view>

namespace trovel::cli {

namespace {

constexpr const char* kUsage =
    "使い方: trovel-cli [--help] [--version]\n"
    "\n"
    "Trovel のデータファイルをコマンドラインから扱います。\n"
    "\n"
    "  --help     この説明を表示します。\n"
    "  --version  版数を表示します。\n";

}  // namespace

int Run(int argc, char** argv)
{
    if (argc < 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::string_view arg = argv[1];
    if (arg == "--help" || arg == "-h") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (arg == "--version") {
        std::printf("trovel-cli %s\n", TROVEL_VERSION);
        return 0;
    }
    std::fprintf(stderr, "trovel-cli: 不明な引数です: %s\n", argv[1]);
    std::fputs(kUsage, stderr);
    return 2;
}

}  // namespace trovel::cli
