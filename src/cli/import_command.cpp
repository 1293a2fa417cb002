// trovel-cli import [--home DIR] [--decline-new] DATADIR LOGFILE...
#include <cstdio>
#include <filesystem>

#include "cli/batch_host.h"
#include "cli/commands.h"
#include "cli/process_end.h"
#include "core/data/data_file.h"
#include "core/data/doc_table.h"
#include "core/import/import_run.h"
#include "core/platform/file_io.h"
#include "core/platform/folder_lock.h"
#include "core/platform/paths.h"

namespace trovel::cli {

namespace {

constexpr const char* kImportUsage = "使い方: trovel-cli import [--home DIR] [--decline-new] DATADIR LOGFILE...\n";

}  // namespace

int RunImport(const std::vector<std::string>& args)
{
    std::string home, dataDir;
    bool declineNew = false;
    std::vector<std::string> logs;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--home" && i + 1 < args.size()) {
            home = args[++i];
        } else if (a == "--decline-new") {
            declineNew = true;
        } else if (a.rfind("--", 0) == 0) {
            std::fprintf(stderr, "trovel-cli import: 不明なオプションです: %s\n%s", a.c_str(), kImportUsage);
            return 2;
        } else if (dataDir.empty()) {
            dataDir = a;
        } else {
            logs.push_back(a);
        }
    }
    if (dataDir.empty() || logs.empty()) {
        std::fputs(kImportUsage, stderr);
        return 2;
    }

    BatchHost batch;
    // The only question of an import is whether to take a new library.
    batch.answer = [declineNew](const std::string&, Buttons) { return declineNew ? Answer::No : Answer::Yes; };
    batch.declineInput = declineNew;  // the PC-VAN form of the same question
    ProgramState state(BatchPaths(home));
    LoadBatchSettings(state);

    // The folder stays locked from reading its files to saving them, so that another run, or
    // the program saving there, neither writes in between nor is overwritten.
    const FolderLock lock(dataDir, [&dataDir] {
        std::fprintf(stderr, "%s: このディレクトリは使用中です。他のデータ追加＆更新か保存が終わるまで待ちます。\n",
                     dataDir.c_str());
    });
    if (!lock.held() && std::filesystem::is_directory(dataDir))
        std::fprintf(stderr, "%s\n%s: ロックできないため、ロックせずに続けます。\n", lock.error().c_str(),
                     dataDir.c_str());
    if (lock.held()) RemoveStaleTemporaries(dataDir);
    const OpenedFolder folder = OpenDataFolder(state, dataDir);
    if (!folder.read) return 2;

    const ImportResult result = ::trovel::RunImport(state, logs, false);

    // Every changed document is saved: an opened one to its file, a new one into DATADIR.
    bool unsaved = false;
    std::vector<int> toSave;
    std::vector<std::string> newNames;  // taken by the new files of this run
    for (int s = 1; s <= kMaxDataSlot; ++s) {
        DocSlot& d = state.docs[s];
        if (!d.occupied() || !d.changed) continue;
        if (d.cutAtLimit) {
            // Saving it would lose the records that were never read.
            std::fprintf(stderr, "%s: %d行を超えていて先頭の%d行しか読めなかったため保存しません。\n", d.path.c_str(),
                         kMaxRecords, kMaxRecords);
            unsaved = true;
            continue;
        }
        if (d.neverSaved()) {
            const std::string wanted = d.proposedName.empty() ? "_" : d.proposedName;
            newNames.push_back(UniqueOutputName(dataDir, wanted, newNames));
            d.path = (std::filesystem::path(dataDir) / newNames.back()).string();
        }
        toSave.push_back(s);
    }
    const std::vector<SaveResult> saved = TrySaveDocuments(state.docs, toSave, state.networks, state.settings, lock);
    for (std::size_t k = 0; k < toSave.size(); ++k) {
        switch (saved[k]) {
        case SaveResult::Saved: break;
        case SaveResult::Failed: unsaved = true; break;  // its error is on stderr
        case SaveResult::ChangedOnDisk:
            // Someone else's data: it stays as it is.
            std::fprintf(stderr, "%s: 読み込んだ後に他のプログラムで変更されたため保存しません。\n",
                         state.docs[toSave[k]].path.c_str());
            unsaved = true;
            break;
        }
    }
    std::printf("%s\n", result.report.c_str());
    // Entries refused at the record limit and libraries without a slot were not taken in.
    const bool incomplete = folder.leftUnopened > 0 || result.refused > 0 || result.librariesWithoutSlot > 0;
    return EndNow(batch.errorShown || unsaved || incomplete ? 2 : 0);
}

}  // namespace trovel::cli
