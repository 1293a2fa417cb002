// trovel-cli: batch use of the program's core for scripts.
#pragma once

namespace trovel::cli {

// Runs the command line; returns the exit status.
int Run(int argc, char** argv);

}  // namespace trovel::cli
