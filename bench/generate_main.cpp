// trovel_generate: writes the generated inputs of the whole-process comparisons to disk.
//
//   trovel_generate import DIR [MB]       a NIFTY-Serve log of about MB megabytes (57) listing 20
//                                         libraries, and their 20 data files
//   trovel_generate listings DIR [MB]     a listing log of each network (MB megabytes, 20) with
//                                         the data files of its libraries, as DIR/NET
//   trovel_generate cases DIR FIRST COUNT the import cases of seeds FIRST.. as DIR/SEED
//   trovel_generate libraries DIR [FILES [RECORDS]]
//                                         DIR/LIB1.DAT .. DIR/LIB<FILES>.DAT (50 and 9999 unless
//                                         given), each with records of its own, for the search
//
// Each run of trovel-cli import is written as one folder: data/ with the data files, logs/
// with the logs, logs.txt naming the logs in the order of the run, and the file "decline"
// when new libraries are to be declined.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/text/codec.h"
#include "generate.h"
#include "import_cases.h"

namespace {

namespace fs = std::filesystem;
using namespace trovel::bench;

void Write(const fs::path& path, const std::string& bytes)
{
    if (path.has_parent_path()) fs::create_directories(path.parent_path());
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0) {
        std::perror(path.c_str());
        std::exit(1);
    }
}

// One run: its data files and its logs.
void WriteRun(const fs::path& at, const std::vector<std::pair<std::string, std::string>>& dataFiles,
              const std::vector<std::pair<std::string, std::string>>& logs, bool decline)
{
    fs::create_directories(at / "data");
    fs::create_directories(at / "logs");
    for (const auto& [name, bytes] : dataFiles) Write(at / "data" / name, bytes);
    std::string order;
    for (const auto& [name, bytes] : logs) {
        Write(at / "logs" / name, bytes);
        order += name + "\n";
    }
    Write(at / "logs.txt", order);
    if (decline) Write(at / "decline", "");
}

std::string Numbered(const char* prefix, int n)
{
    char name[32];
    std::snprintf(name, sizeof name, "%s%02d.DAT", prefix, n);
    return name;
}

int Usage()
{
    std::fputs("usage: trovel_generate import DIR [MB] | listings DIR [MB] | cases DIR FIRST COUNT\n"
               "       trovel_generate libraries DIR [FILES [RECORDS]]\n",
               stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) return Usage();
    const std::string what = argv[1];
    const fs::path dir = argv[2];
    if (what == "import") {
        const std::size_t mb = argc > 3 ? std::strtoul(argv[3], nullptr, 10) : 57;
        std::vector<std::pair<std::string, std::string>> files;
        for (int lib = 1; lib <= 20; ++lib) files.emplace_back(Numbered("LIB", lib), MakeNiftyLibraryFile(lib, 9999));
        WriteRun(dir, files, {{"NIFTY.LOG", MakeNiftyLog(20, 9999, mb << 20)}}, false);
        return 0;
    }
    if (what == "listings") {
        const std::size_t bytes = (argc > 3 ? std::strtoul(argv[3], nullptr, 10) : 20) << 20;
        const std::pair<const char*, ListingLog (*)(std::size_t)> nets[] = {{"nifty", MakeNiftyListing},
                                                                            {"pcvan", MakePcvanListing},
                                                                            {"yui", MakeYuiListing},
                                                                            {"tokyo", MakeTokyoListing}};
        const std::string names[] = {"", "NIFTY-Serve", "PC-VAN", "", trovel::Sj("ゆいNET"), trovel::Sj("東京BBS")};
        for (const auto& [net, make] : nets) {
            const ListingLog log = make(bytes);
            std::vector<std::pair<std::string, std::string>> files;
            for (const auto& [command, records] : log.libraries) {
                // Every seventh record marked, so that removals reach the deletion list; the
                // last library left without a file, so that it comes as a new one.
                if (files.size() + 1 == log.libraries.size()) break;
                std::vector<std::string> marked;
                for (std::size_t i = 0; i < records.size(); ++i) marked.push_back((i % 7 == 0 ? "*" : "") + records[i]);
                files.emplace_back(Numbered("L", static_cast<int>(files.size()) + 1),
                                   DataFileText(names[log.net], command, marked));
            }
            WriteRun(dir / net, files, {{"LISTING.LOG", log.text}}, false);
        }
        return 0;
    }
    if (what == "cases" && argc == 5) {
        const unsigned first = static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10));
        const unsigned count = static_cast<unsigned>(std::strtoul(argv[4], nullptr, 10));
        for (unsigned seed = first; seed < first + count; ++seed) {
            const ImportCase c = MakeImportCase(seed);
            WriteRun(dir / std::to_string(seed), c.dataFiles, c.logs, c.declineNew);
        }
        return 0;
    }
    if (what == "libraries" && argc <= 5) {
        const int files = argc > 3 ? std::atoi(argv[3]) : 50;
        const int records = argc > 4 ? std::atoi(argv[4]) : 9999;
        fs::create_directories(dir);
        for (int i = 1; i <= files; ++i)
            Write(dir / ("LIB" + std::to_string(i) + ".DAT"), MakeSearchLibrary(records, static_cast<unsigned>(i)));
        return 0;
    }
    return Usage();
}
