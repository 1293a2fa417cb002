// Files dropped on the main window: data and result files are opened as the command line
// opens files, logs of a known network are imported as the import command would import them.
#pragma once

#include <string>
#include <vector>

namespace trovel {

class ProgramState;

struct DroppedFiles {
    std::vector<std::string> open;  // everything that is not a log, in the order dropped
    std::vector<std::string> logs;  // the logs, in the order dropped
};

// A file is a log when its first line is not a line of a data file (a header, a tag line or
// the search tag) and one of its lines is the banner of a network.
DroppedFiles SortDroppedFiles(const std::vector<std::string>& paths);

// Opens the files that are not logs (the open command then reports what it cannot open), and
// then imports the logs in one run.
void OpenDroppedFiles(ProgramState& state, const std::vector<std::string>& paths);

}  // namespace trovel
