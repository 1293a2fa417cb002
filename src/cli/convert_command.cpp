// trovel-cli convert yui|pack [--home DIR] [--library N] --out DIR FILE...
#include <charconv>
#include <cstdio>
#include <filesystem>

#include "cli/batch_host.h"
#include "cli/commands.h"
#include "core/import/convert_command.h"
#include "core/import/convert_pack.h"
#include "core/import/convert_yui.h"
#include "core/platform/file_io.h"
#include "core/platform/folder_lock.h"

namespace trovel::cli {

namespace {

constexpr const char* kConvertUsage =
    "使い方: trovel-cli convert yui|pack [--home DIR] [--library N] --out DIR FILE...\n";

int Usage(const std::string& problem)
{
    if (!problem.empty()) std::fprintf(stderr, "trovel-cli convert: %s\n", problem.c_str());
    std::fputs(kConvertUsage, stderr);
    return 2;
}

// A whole number greater than 0, or 0.
long PositiveNumber(const std::string& text)
{
    long v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    return ec == std::errc() && end == text.data() + text.size() && v > 0 ? v : 0;
}

}  // namespace

int RunConvert(const std::vector<std::string>& args)
{
    if (args.empty() || (args[0] != "yui" && args[0] != "pack"))
        return Usage(args.empty() ? "" : "yui か pack を指定してください: " + args[0]);
    const ConvertKind kind = args[0] == "yui" ? ConvertKind::Yui : ConvertKind::Pack;
    std::string home, outDir;
    long library = 0;
    std::vector<std::string> files;
    bool options = true;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (options && a == "--") {
            options = false;
        } else if (options && (a == "--home" || a == "--out" || a == "--library")) {
            if (i + 1 >= args.size()) return Usage(a + " の値がありません。");
            const std::string& value = args[++i];
            if (a == "--home") home = value;
            else if (a == "--out") outDir = value;
            else if (kind != ConvertKind::Yui) return Usage("--library は yui だけに指定できます。");
            else if ((library = PositiveNumber(value)) == 0)
                return Usage("--library には正の整数を指定してください: " + value);
        } else if (options && a.rfind("--", 0) == 0) {
            return Usage("不明なオプションです: " + a);
        } else {
            files.push_back(a);
        }
    }
    if (outDir.empty() || files.empty()) return Usage("");

    std::error_code ec;
    if (!std::filesystem::is_directory(outDir, ec)) {
        std::fprintf(stderr, "%s\n", SystemErrorText(ec ? ec.value() : ENOTDIR, outDir).c_str());
        return 2;
    }
    // Nothing is written when the output folder is one the files are named in.
    if (WritesIntoInputFolder(files, outDir)) {
        std::fprintf(stderr, "%s\n", kSameFolderMessage);
        return 1;
    }

    BatchHost batch;
    // As every batch run, the run sets up the program's folders and reads its settings.
    ProgramState state(BatchPaths(home));
    LoadBatchSettings(state);
    // The output folder is locked for the run, as every batch run that writes into a folder
    // locks it; another run waits.
    const FolderLock lock(outDir, [&outDir] {
        std::fprintf(stderr, "%s: このディレクトリは使用中です。他の処理が終わるまで待ちます。\n", outDir.c_str());
    });
    ConvertResult result;
    if (kind == ConvertKind::Yui) {
        YuiOptions options;
        options.library = static_cast<double>(library);
        options.ask = false;
        result = ConvertYuiFiles(files, outDir, batch, options);
        for (const std::string& skipped : result.skipped)
            std::fprintf(stderr, "%s: ライブラリ番号が解らないため変更しません(--library で指定できます)。\n",
                         skipped.c_str());
    } else {
        result = ConvertPackFiles(files, outDir, batch);
    }
    std::printf("%s\n", ConvertClosingMessage(kind, result.fileCount).c_str());
    return batch.errorShown || !result.errors.empty() ? 2 : 0;
}

}  // namespace trovel::cli
