// Ending a command that still holds what it read.
#pragma once

namespace trovel::cli {

// Flushes stdout and stderr and ends the process with `code` at once, leaving what the command
// holds to the system, which takes a process's memory back whole: freeing the records of an
// import's data files one by one first took some milliseconds. In a build with the leak checker
// it returns `code` instead, so that the checker still sees what the command leaves behind.
int EndNow(int code);

}  // namespace trovel::cli
