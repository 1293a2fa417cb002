// Writing the download lists of 50 open data files of 10000 records each, with 10000 new marks
// in all (200 per file, spread over the file), ten files per built-in network. One iteration
// is what OK of the dialog does after loading it: count, check the directory, write five
// lists (replacing those of the run before).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "core/app/program_state.h"
#include "core/data/data_file.h"
#include "core/data/doc_table.h"
#include "core/marks/download_list.h"
#include "core/text/codec.h"
#include "generate.h"

namespace {

using namespace trovel;

constexpr int kFiles = 50;
constexpr int kRecords = 10000;
constexpr int kNewPerFile = 200;

struct Library {
    std::string dir;
    std::string path;
    Library()
    {
        dir = bench::MakeTempFolder();
        path = dir + "/LIB.DAT";
        const std::string bytes = bench::MakeNiftyDataFile(kRecords);
        std::FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        std::filesystem::create_directory(dir + "/DOWNDATA");
    }
    ~Library()
    {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

const Library& TheLibrary()
{
    static const Library lib;
    return lib;
}

// Opens the 50 windows, each caption naming one of the five networks.
void OpenWindows(const Library& lib, ProgramState& program)
{
    program.settings.MacroDir = lib.dir + "/DOWNDATA";
    DocTable& docs = program.docs;
    for (int s = 1; s <= kFiles; ++s) {
        LoadDocument(docs, s, lib.path, program.networks, program.sounds);
        docs.open(s);
        DocSlot& d = docs[s];
        d.captionName = Sj(kDownloadNets[static_cast<std::size_t>((s - 1) % kDownloadRows)].name);
        d.captionLabel = "LIB" + std::to_string(s) + ".DAT";
        d.command = "FSAMPLE/" + std::to_string(s);
        int made = 0;
        for (int r = 1; r <= d.lineCount() && made < kNewPerFile; r += kRecords / kNewPerFile) {
            while (r < d.lineCount() && d.marks()[static_cast<std::size_t>(r - 1)] != kUnmarked) ++r;
            docs.setMark(s, r, kNewMark);
            ++made;
        }
    }
}

void BM_WriteDownloadLists(benchmark::State& state)
{
    const Library& lib = TheLibrary();
    setenv("TROVEL_HOME", lib.dir.c_str(), 1);
    ProgramState program(Paths::Resolve(lib.dir));
    OpenWindows(lib, program);
    for (auto _ : state) {
        DownloadListModel m(program.docs, program.settings, program.sounds);
        if (!m.accept()) state.SkipWithError("the lists were not written");
    }
    std::size_t bytes = 0;
    for (const auto& e : std::filesystem::directory_iterator(program.settings.MacroDir)) bytes += e.file_size();
    state.counters["new_marks"] = static_cast<double>(program.docs.totals().newMarkCount);
    state.counters["records"] = static_cast<double>(program.docs.totals().lineCount);
    state.counters["list_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WriteDownloadLists)->Unit(benchmark::kMillisecond);

}  // namespace
