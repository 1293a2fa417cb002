// A temporary folder for one test, removed with everything in it afterwards, and small file
// helpers.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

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

// Points ProgramDir and WindowsDir at a fresh folder and runs InitGlobals() there.
class ProgramHome {
public:
    ProgramHome();
    ~ProgramHome();
    const TempDir& dir() const { return dir_; }

private:
    TempDir dir_;
};

}  // namespace trovel::test
