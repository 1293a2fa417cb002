// Generated runs of trovel-cli import for comparing two builds: data files and logs of all four
// networks, drawn at random from a seed, with the screens each parser follows, entries that
// are new, grown, replaced, gone or flagged, marked records, new libraries, several logs in
// one run, and lines bent out of shape now and then (double-byte characters inside the fixed
// columns, other line ends, cut lines).
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace trovel::bench {

struct ImportCase {
    std::vector<std::pair<std::string, std::string>> dataFiles;  // name, bytes
    std::vector<std::pair<std::string, std::string>> logs;       // name, bytes, in the order of the run
    bool declineNew = false;
};

// The case of a seed; the same seed gives the same case.
ImportCase MakeImportCase(unsigned seed);

}  // namespace trovel::bench
