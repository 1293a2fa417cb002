// A temporary folder for one test, removed with everything in it afterwards, and small file
// helpers.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/app/program_state.h"

namespace trovel::test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The path of a file in the folder, as a native string.
    std::string file(std::string_view name) const { return (path_ / std::string(name)).string(); }
    // Writes bytes to a file of the folder and returns its path.
    std::string write(std::string_view name, std::string_view bytes) const;

private:
    std::filesystem::path path_;
};

std::string ReadBytes(const std::string& path);

// A fresh folder as the program's folder ($TROVEL_HOME, with WindowsDir inside it) and a fresh
// program state in it.
class ProgramHome {
public:
    ProgramHome();
    ~ProgramHome();
    const TempDir& dir() const { return dir_; }
    ProgramState& state() { return *state_; }
    // A new state in the same folder, as the next start of the program builds it (in the same
    // place, so that references to it stay valid).
    void renew() { state_.emplace(Paths::Resolve(dir_.path().string())); }

private:
    TempDir dir_;
    std::optional<ProgramState> state_;
};

}  // namespace trovel::test
