// The listing parsers of the networks other than NIFTY-Serve. Each reads the log of the run
// (run.logPath) from its first line to its end, shows the progress, finds the data slot of
// every library it meets (FindTargetSlot) and merges the entry lines (MergeEntry).
#pragma once

#include "core/import/import_run.h"

namespace trovel {

void ParsePcvanLog(ImportRun& run);
void ParseYuiLog(ImportRun& run);
void ParseTokyoLog(ImportRun& run);

}  // namespace trovel
