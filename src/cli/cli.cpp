/*
 * Dispatches a trovel-cli command line: the first argument picks a command, which gets the
 * arguments after it and whose return value becomes the exit status. Requests for help and for the
 * version are answered here on stdout with status 0. A missing or unknown first argument puts the
 * usage text on stderr and gives 2, so a script that reads stdout doesn't take the help for data.
 */
#include "cli/cli.h"

#include <cstdio>
#include <string_view>
#include <vector>

#include "cli/commands.h"

namespace trovel::cli {

namespace {

// Maintained by hand beside the parsers of the commands: a new option or exit status there has to
// be repeated here.
constexpr const char* kUsage =
    "使い方: trovel-cli [--help] [--version]\n"
    "       trovel-cli import [--home DIR] [--decline-new] DATADIR LOGFILE...\n"
    "       trovel-cli search [--home DIR] --kind data|id|date|size|refs|file [--and|--before|--at-most] [--raw]\n"
    "                         DATADIR TEXT...\n"
    "       trovel-cli export [--home DIR] [--format tsv|csv|json] [--header] FILE...\n"
    "       trovel-cli convert yui|pack [--home DIR] [--library N] --out DIR FILE...\n"
    "\n"
    "Trovel のデータファイルをコマンドラインから扱います。\n"
    "\n"
    "  --help     この説明を表示します。\n"
    "  --version  版数を表示します。\n"
    "\n"
    "import  DATADIR のデータファイル(1行目が NetName= のファイル)を開き、通信ログ LOGFILE を\n"
    "        指定の順に読んで追加＆更新＆消去し、変更したファイルを保存します。新しいライブラリは\n"
    "        DATADIR に提案の名前で保存します(--decline-new のときは追加しません)。\n"
    "        標準出力には結果の1行が出ます。エラーがあったときの終了コードは 2 です。\n"
    "        実行中は DATADIR をロックし、ほかの取り込みや保存が使っているときは終わるまで待ちます。\n"
    "        読み込んだ後にほかで変更されたファイルと、10000行を超えていて先頭しか読めなかったファイルは\n"
    "        保存せずに残し、終了コードを 2 にします。\n"
    "  --home DIR  QX.INI と消去ファイルのあるプログラムのディレクトリ(省略時は $TROVEL_HOME など)\n"
    "\n"
    "search  DATADIR のデータファイルを検索し、検索結果を検索結果ファイルの形式で標準出力に出します\n"
    "        (--raw のときはシフトJISのまま)。--kind は データ名、登録者ID、日付、サイズ、参照数、\n"
    "        ファイル名。--and はデータ名のすべてを含む、--before は日付以前、--at-most は以下。\n"
    "\n"
    "export  データファイルと検索結果ファイル FILE のレコードを UTF-8 で標準出力に出します。FILE は\n"
    "        変更しません。1レコードが1行で、列は番号、ネットの項目位置で切り出したデータ名・ID・日付・\n"
    "        サイズ・参照回数・ファイル名(そのネットにない項目は出ません)、レコード全体、マーク(saved、\n"
    "        new か空)。検索結果ファイルではライブラリのコマンドが先頭に付き、マークはありません。\n"
    "        シフトJISから変換できない文字は U+FFFD になり、その数を標準エラー出力に知らせます。\n"
    "        書き出せないファイルがあったときの終了コードは 1 です。\n"
    "  --format tsv   タブ区切り(省略時)、csv は RFC 4180 の CSV、json は1行に1つの JSON オブジェクト\n"
    "  --header       tsv と csv の先頭に列名の行を付けます(列の違うファイルの前にも付けます)。\n"
    "\n"
    "convert ゆいNETの999番のファイル(yui)か PACK13000 のファイル(pack) FILE を指定の順に変換し、\n"
    "        データファイルを DIR に作ります(同じ名前のファイルがあるときは別の名前にします)。\n"
    "        DIR が FILE のあるディレクトリと同じときは何も作らず、終了コードは 1 です。\n"
    "        標準出力には「3個のファイルを作成しました。」のような1行が出ます。\n"
    "  --library N  yui で、ファイル名からライブラリ番号が解らないファイルの番号(省略時は\n"
    "               そのファイルを変換しません)\n";

}  // namespace

int Run(int argc, char** argv)
{
    // argv[0] is the program's own name, so a count of 1 means no command. Past this test argv[1]
    // exists and argv + 2 is at most the end of the array.
    if (argc < 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::string_view arg = argv[1];
    // Known only as the first argument: "import --help" goes to RunImport, which rejects it as an
    // unknown option.
    if (arg == "--help" || arg == "-h") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // For "trovel-cli export --header A.DAT" argc is 4 and this holds "--header" and "A.DAT"; it
    // is empty when the command stands alone.
    const std::vector<std::string> rest(argv + 2, argv + argc);
    if (arg == "import") return RunImport(rest);
    if (arg == "search") return RunSearch(rest);
    if (arg == "export") return RunExport(rest);
    if (arg == "convert") return RunConvert(rest);
    if (arg == "--version") {
        std::printf("trovel-cli %s\n", TROVEL_VERSION);
        return 0;
    }
    std::fprintf(stderr, "trovel-cli: 不明な引数です: %s\n", argv[1]);
    std::fputs(kUsage, stderr);
    return 2;
}

}  // namespace trovel::cli
