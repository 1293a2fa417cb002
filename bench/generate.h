// Generated data for the benchmarks, made at run time.
#pragma once

#include <string>

namespace trovel::bench {

// A NIFTY-Serve library data file of `records` record lines (about 100 bytes each, Japanese
// descriptions, every tenth record marked), with its header lines, CR LF line ends.
std::string MakeNiftyDataFile(int records);

// A fresh folder under the system's temporary folder.
std::string MakeTempFolder();

}  // namespace trovel::bench
