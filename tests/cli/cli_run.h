// Running trovel-cli from the tests: its exit status, standard output and standard error.
#pragma once

#include <array>
#include <chrono>
#include <cstdio>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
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

// A trovel-cli run in the background, its output going to files of the scratch folder.
struct CliProcess {
    pid_t pid = -1;
    std::string outFile, errFile;
};

// Starts trovel-cli as RunCli does, without waiting; `name` tells the output files apart.
inline CliProcess StartCli(const TempDir& scratch, const std::string& name, const std::string& args,
                           const std::string& env = "TROVEL_TODAY=1996/05/03")
{
    CliProcess p{-1, scratch.file(name + ".out"), scratch.file(name + ".err")};
    const std::string cmd =
        env + " exec " + std::string(TROVEL_CLI_PATH) + " " + args + " >'" + p.outFile + "' 2>'" + p.errFile + "'";
    const char* argv[] = {"sh", "-c", cmd.c_str(), nullptr};
    if (posix_spawn(&p.pid, "/bin/sh", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) p.pid = -1;
    return p;
}

// True while the run has not ended.
inline bool IsRunning(const CliProcess& p) { return p.pid > 0 && waitpid(p.pid, nullptr, WNOHANG) == 0; }

inline CliResult WaitCli(const CliProcess& p)
{
    int rc = 0;
    if (p.pid <= 0 || waitpid(p.pid, &rc, 0) != p.pid) return {-1, "", ""};
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, ReadBytes(p.outFile), ReadBytes(p.errFile)};
}

// Waits up to `limit` for `text` to appear in a file; true when it did.
inline bool WaitForText(const std::string& file, const std::string& text,
                        std::chrono::seconds limit = std::chrono::seconds(30))
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (ReadBytes(file).find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

}  // namespace trovel::test
