// Running trovel-cli from the tests: its exit status, standard output and standard error.
#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "support/temp_dir.h"

namespace trovel::test {

struct CliResult {
    int status;
    std::string out, err;
};

// Each argument in single quotes for the shell.
inline std::string ShellWords(const std::vector<std::string>& args)
{
    std::string out;
    for (const std::string& a : args) {
        out += " '";
        for (char c : a) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
        out += "'";
    }
    return out;
}

// Runs trovel-cli (or a copy of it at `program`) with the argument text (already shell words)
// after the environment assignments `env`; stderr goes through a file of `scratch`.
inline CliResult RunCli(const TempDir& scratch, const std::string& args,
                        const std::string& env = "TROVEL_TODAY=1996/05/03",
                        const std::string& program = TROVEL_CLI_PATH)
{
    const std::string errFile = scratch.file("stderr.txt");
    const std::string cmd = env + " " + program + " " + args + " 2>'" + errFile + "'";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf{};
    std::size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    const int rc = pclose(p);
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, out, ReadBytes(errFile)};
}

}  // namespace trovel::test
