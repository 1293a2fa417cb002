// The NIFTY-Serve listing parser: follows the forum, the library choice and the library name
// lines of a log and merges every entry line of a known library into its data slot.
#pragma once

#include "core/import/import_run.h"

namespace trovel {

void ParseNiftyLog(ImportRun& run);

}  // namespace trovel
