// A test of the data conversions: a folder of inputs, an empty output folder, the scripted Host
// and a look at what the output folder holds.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/scripted_host.h"
#include "support/temp_dir.h"

namespace trovel::test {

class ConversionTest : public ::testing::Test {
protected:
    TempDir dir;
    ScriptedHost ui;
    std::string in, out;  // the folders of the inputs and the outputs

    void SetUp() override
    {
        in = dir.file("in");
        out = dir.file("out");
        std::filesystem::create_directory(in);
        std::filesystem::create_directory(out);
    }
    // Writes an input file and returns its path.
    std::string input(const std::string& name, const std::string& bytes) { return dir.write("in/" + name, bytes); }
    std::string output(const std::string& name) const { return ReadBytes(out + "/" + name); }
    // The names in the output folder, sorted.
    std::vector<std::string> outNames() const
    {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(out)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::vector<std::string> outPaths(const std::vector<std::string>& names) const
    {
        std::vector<std::string> paths;
        for (const std::string& n : names) paths.push_back(out + "/" + n);
        return paths;
    }
    static std::size_t entries(const std::string& folder)
    {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
    }
};

}  // namespace trovel::test
