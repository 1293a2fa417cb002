#include "cli/batch_host.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <vector>

#include "cli/terminal_text.h"
#include "core/app/settings.h"
#include "core/data/data_file.h"
#include "core/platform/file_io.h"
#include "core/text/sjis.h"

namespace trovel::cli {

BatchHost::BatchHost() { SetHost(this); }
BatchHost::~BatchHost() { SetHost(nullptr); }

Answer BatchHost::message(const std::string& text, Buttons buttons, Icon icon, int defaultButton,
                          const std::string& title)
{
    std::fprintf(stderr, "%s\n", TerminalText(text).c_str());
    if (buttons == Buttons::YesNo || buttons == Buttons::YesNoCancel)
        return answer ? answer(text, buttons) : Answer::Yes;
    // A plain box with OK carries an error text of the system.
    if (icon == Icon::None) errorShown = true;
    return Host::message(text, buttons, icon, defaultButton, title);
}

std::optional<std::string> BatchHost::inputBox(const std::string&, const std::string&, const std::string& initial)
{
    if (declineInput) return std::nullopt;
    return initial;
}

Paths BatchPaths(const std::string& home) { return Paths::Resolve(home); }

void LoadBatchSettings(ProgramState& state) { LoadSettings(state.paths, state.settings, state.networks); }

OpenedFolder OpenDataFolder(ProgramState& state, const std::string& dir, const ReadAhead::Reader& read,
                            std::size_t ahead)
{
    OpenedFolder opened;
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<std::string> names;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fec;
        if (!it->is_regular_file(fec)) continue;
        std::string name = it->path().filename().string();
        if (!IsTemporaryName(name)) names.push_back(std::move(name));
    }
    if (ec) {
        std::fprintf(stderr, "%s\n", TerminalText(SystemErrorText(ec.value(), dir)).c_str());
        return opened;
    }
    opened.read = true;
    std::sort(names.begin(), names.end());
    std::vector<std::string> paths;
    for (const std::string& name : names) paths.push_back((fs::path(dir) / name).string());
    const auto isDataFile = [](const std::string& path) {
        const auto first = ReadFirstLine(path);
        return first && sj::StartsWithNoCase(*first, "NETNAME=");
    };
    // The reading begins at once, on every file listed, while this thread picks the data files
    // out: the rest are passed over when the files are opened, and a reader takes no more of
    // them than their first lines.
    const ReadAhead::Reader readData = [&read, &nets = state.networks, &isDataFile](const std::string& path,
                                                                                    ByteBuffer& bytes) {
        if (!isDataFile(path)) return std::optional<DocumentFile>();
        return read ? read(path, bytes) : ReadForItsKind(path, nets, bytes);
    };
    ReadAhead reading(paths, state.networks, readData, -1, ahead);
    std::vector<std::string> dataFiles;
    for (const std::string& path : paths)
        if (isDataFile(path)) dataFiles.push_back(path);
    // A data file that is the backup a save makes of another data file of the folder holds
    // an older state of that file: only the file itself is opened.
    std::set<std::string> backups;
    for (const std::string& path : dataFiles) backups.insert(BackupName(path));
    std::vector<std::string> toOpen;
    for (const std::string& path : dataFiles)
        if (backups.count(path) == 0) toOpen.push_back(path);
    int slot = 1;
    for (const std::string& path : toOpen) {
        if (slot > kMaxDataSlot) {
            std::fprintf(stderr, "%s: 50個以上のデータファイルは開けません。\n", TerminalText(path).c_str());
            ++opened.leftUnopened;
            continue;
        }
        const auto skip = [&](int) {
            std::fprintf(stderr, "%s: ネット名が登録されていないため読み飛ばします。\n", TerminalText(path).c_str());
            return false;
        };
        if (OpenDocument(state.docs, slot, path, state.networks, state.sounds, skip, &reading) == LoadResult::Opened)
            ++slot;
    }
    opened.allByReader = reading.handedAll();
    return opened;
}

}  // namespace trovel::cli
