/*
 * Splits dropped paths into two groups by what the files contain, then passes each group on as one
 * string to the routines that the open and import commands use. The opening comes first, so the
 * import already finds those documents in their slots.
 */
#include "core/import/dropped_files.h"

#include "core/app/file_commands.h"
#include "core/app/startup.h"
#include "core/data/data_file.h"
#include "core/data/data_lines.h"
#include "core/import/import_run.h"
#include "core/platform/file_io.h"

namespace trovel {

namespace {

bool BeginsAsDataFile(const std::string& path)
{
    const auto first = ReadFirstLine(path);
    return first && (ClassifyDataLine(*first) != DataLineKind::Record || IsSearchTagLine(*first));
}

}  // namespace

DroppedFiles SortDroppedFiles(const std::vector<std::string>& paths)
{
    DroppedFiles sorted;
    for (const std::string& path : paths) {
        // The banner search comes last because it may read a whole file.
        const bool log = IsRegularFile(path) && !BeginsAsDataFile(path) && DetectNetwork(path) != 0;
        (log ? sorted.logs : sorted.open).push_back(path);
    }
    return sorted;
}

void OpenDroppedFiles(ProgramState& state, const std::vector<std::string>& paths)
{
    const DroppedFiles sorted = SortDroppedFiles(paths);
    if (!sorted.open.empty()) OpenFileSpec(state, CommandLineSpec(sorted.open));
    if (!sorted.logs.empty()) ImportChosenLogs(state, CommandLineSpec(sorted.logs));
}

}  // namespace trovel
