// The folders of src/core include downwards only: a file includes headers of its own folder and
// of the folders below it, never of a folder at its own level or above, so that shared state
// sits below the code that uses it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// From the bottom up; folders of one level do not include each other.
const std::map<std::string, int>& Levels()
{
    static const std::map<std::string, int> levels = {
        {"text", 0}, {"platform", 1}, {"net", 2},    {"prefs", 2}, {"data", 3},
        {"app", 4},  {"import", 5},   {"search", 5}, {"marks", 5},
    };
    return levels;
}

// The folder a line includes from, as in `#include "core/<folder>/...`; "" for other lines.
std::string IncludedCoreFolder(const std::string& line)
{
    std::size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#') return {};
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line.compare(i, 7, "include") != 0) return {};
    i = line.find_first_not_of(" \t", i + 7);
    static const std::string prefix = "\"core/";
    if (i == std::string::npos || line.compare(i, prefix.size(), prefix) != 0) return {};
    i += prefix.size();
    const std::size_t end = line.find_first_of("/\"", i);
    return end == std::string::npos || line[end] != '/' ? std::string() : line.substr(i, end - i);
}

// The include lines of a source that go against the levels, as "file: includes core/x".
std::vector<std::string> Violations(const fs::path& core)
{
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(core)) {
        const fs::path& p = entry.path();
        if (p.extension() != ".h" && p.extension() != ".cpp") continue;
        const std::string folder = p.lexically_relative(core).begin()->string();
        const auto own = Levels().find(folder);
        if (own == Levels().end()) {
            found.push_back(p.string() + ": the folder " + folder + " has no level");
            continue;
        }
        std::ifstream in(p);
        std::string line;
        while (std::getline(in, line)) {
            const std::string included = IncludedCoreFolder(line);
            if (included.empty() || included == folder) continue;
            const auto used = Levels().find(included);
            if (used == Levels().end() || used->second >= own->second)
                found.push_back(p.string() + ": " + folder + " includes core/" + included);
        }
    }
    return found;
}

}  // namespace

TEST(CoreLayers, EveryFolderIncludesOnlyTheFoldersBelowIt)
{
    const fs::path core = fs::path(TROVEL_SOURCE_DIR) / "src" / "core";
    ASSERT_TRUE(fs::is_directory(core / "data")) << core;
    std::ostringstream all;
    for (const std::string& v : Violations(core)) all << v << "\n";
    EXPECT_EQ(all.str(), "");
}

TEST(CoreLayers, TheCheckSeesAnIncludeUpwards)
{
    const fs::path dir = fs::temp_directory_path() / ("trovel-layers-" + std::to_string(::getpid()));
    fs::create_directories(dir / "text");
    fs::create_directories(dir / "app");
    std::ofstream(dir / "text" / "a.h") << "#include \"core/text/b.h\"\n#include \"core/app/c.h\"\n";
    std::ofstream(dir / "app" / "c.h") << "#  include \"core/text/a.h\"\n";
    const std::vector<std::string> found = Violations(dir);
    fs::remove_all(dir);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NE(found[0].find("text includes core/app"), std::string::npos) << found[0];
}
