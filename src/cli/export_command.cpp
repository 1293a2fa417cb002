// trovel-cli export [--home DIR] [--format tsv|csv|json] [--header] FILE...
//
// Writes the records of each data file or search-result file, in the order given, to stdout
// as UTF-8: tab-separated values, CSV or JSON Lines. The files are only read.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli/batch_host.h"
#include "cli/commands.h"
#include "core/data/export_records.h"
#include "core/net/network_table.h"

namespace trovel::cli {

namespace {

constexpr const char* kExportUsage =
    "使い方: trovel-cli export [--home DIR] [--format tsv|csv|json] [--header] FILE...\n";

// Returns the exit status for a bad command line, so the parsing can return the call itself.
int Usage(const std::string& complaint)
{
    std::fprintf(stderr, "trovel-cli export: %s\n%s", complaint.c_str(), kExportUsage);
    return 2;
}

// An empty buffer counts as written. True means only that stdio took the bytes; a failure can
// still surface at the final flush.
bool Write(const ByteBuffer& bytes)
{
    return bytes.size() == 0 || std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
}

}  // namespace

// Gives 0 when every file was exported, 1 when some could not be, and 2 for a bad command line or
// a failing stdout. Parsing ends before any file is read, so an option placed after a file name
// still applies to all of them.
int RunExport(const std::vector<std::string>& args)
{
    std::string home;
    ExportOptions options;
    std::vector<std::string> files;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Searching at position 0 tests for the prefix "--", so "-x" is a file name. After a bare
        // "--", even "--header" is one.
        if (optionsEnded || a.rfind("--", 0) != 0) {
            files.push_back(a);
        } else if (a == "--") {
            optionsEnded = true;
        } else if (a == "--home" || a == "--format") {
            if (i + 1 >= args.size()) return Usage(a + " の後に値がありません。");
            const std::string& value = args[++i];
            if (a == "--home") {
                home = value;
            } else if (value == "tsv") {
                options.format = ExportFormat::Tsv;
            } else if (value == "csv") {
                options.format = ExportFormat::Csv;
            } else if (value == "json") {
                options.format = ExportFormat::Json;
            } else {
                return Usage("--format は tsv, csv, json のどれかです: " + value);
            }
        } else if (a == "--header") {
            options.header = true;
        } else {
            return Usage("不明なオプションです: " + a);
        }
    }
    if (files.empty()) return Usage("FILE がありません。");
    // Tested after the loop because --format json may follow --header.
    if (options.header && options.format == ExportFormat::Json) return Usage("--header は tsv と csv だけに使えます。");

    // Declared before the state, so that it is the registered Host while the settings load and
    // until the state is gone.
    BatchHost batch;
    ProgramState state(BatchPaths(home));
    LoadBatchSettings(state);
    RecordExporter exporter(state.networks, options);

    int status = 0;
    ByteBuffer out;
    for (const std::string& path : files) {
        // One buffer serves all files; emptying it keeps the previous file's records from being
        // written twice.
        out.resize(0);
        const ExportedFile r = exporter.exportFile(path, out);
        if (r.status != ExportedFile::Status::Written) {
            std::fprintf(stderr, "%s\n", r.error.c_str());
            // The remaining files are still exported, and a later success doesn't reset the
            // status.
            status = 1;
            continue;
        }
        // Once stdout fails, further files are pointless; the test after the loop reports it.
        if (!Write(out)) break;
        if (r.replacements > 0)
            std::fprintf(stderr, "%s: シフトJISから変換できない文字 %lld 個を U+FFFD にしました。\n", path.c_str(),
                         r.replacements);
    }
    // The stream's error flag stays set after a failed write in the loop, and the flush brings out
    // errors of bytes still buffered. Either overrides a status of 1.
    if (std::ferror(stdout) || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "trovel-cli export: 標準出力に書き込めません: %s\n", std::strerror(errno));
        return 2;
    }
    return status;
}

}  // namespace trovel::cli
