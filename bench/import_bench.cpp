// A 50 MB NIFTY-Serve log covering 20 libraries of 10000 entries each, imported into their 20
// open data files, beside `wc -l` on the same log.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <malloc.h>
#include <optional>
#include <sys/resource.h>

#include "core/app/program_state.h"
#include "core/data/data_file.h"
#include "core/data/doc_table.h"
#include "core/import/import_run.h"
#include "generate.h"

namespace {

using namespace trovel;

constexpr int kLibraries = 20;
constexpr int kEntries = 9999;  // the most a four-column entry number holds

// The log and the data files are written once, while the program state is optional so that openAll
// can replace it for each import.
struct ImportData {
    std::string dir, log;
    std::vector<std::string> files;
    std::size_t logBytes = 0, dataBytes = 0;
    std::optional<ProgramState> program;
    ImportData()
    {
        dir = bench::MakeTempFolder();
        setenv("TROVEL_HOME", dir.c_str(), 1);
        setenv("TROVEL_TODAY", "1996/05/03", 1);
        auto write = [](const std::string& path, const std::string& bytes) {
            std::FILE* f = std::fopen(path.c_str(), "wb");
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        };
        // 50u << 20 is 52428800 bytes. The library and entry counts are the same as for the data
        // files below.
        const std::string text = bench::MakeNiftyLog(kLibraries, kEntries, 50u << 20);
        logBytes = text.size();
        log = dir + "/bench.log";
        write(log, text);
        for (int lib = 1; lib <= kLibraries; ++lib) {
            const std::string bytes = bench::MakeNiftyLibraryFile(lib, kEntries);
            dataBytes += bytes.size();
            files.push_back(dir + "/LIB" + std::to_string(lib) + ".DAT");
            write(files.back(), bytes);
        }
    }
    ~ImportData()
    {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // A fresh program state with every library open.
    ProgramState& openAll()
    {
        // emplace destroys the state of the previous iteration before it builds the new one, so no
        // imported records carry over and two full sets are not held together.
        ProgramState& p = program.emplace(Paths::Resolve(dir));
        p.settings.SoundVis = false;
        for (int i = 0; i < kLibraries; ++i) {
            // Slots count from 1, so file 0 goes to slot 1 and file 19 to slot 20.
            LoadDocument(p.docs, i + 1, files[static_cast<std::size_t>(i)], p.networks, p.sounds);
            p.docs.open(i + 1);
            SetDataCaption(p.docs[i + 1], p.networks, files[static_cast<std::size_t>(i)]);
        }
        return p;
    }
};

ImportData& Data()
{
    // Built on the first call, which both benchmarks make ahead of their loops, so generating the
    // files is not timed.
    static ImportData d;
    return d;
}

void BM_WcL(benchmark::State& state)
{
    ImportData& d = Data();
    for (auto _ : state) {
        FILE* p = popen(("wc -l " + d.log).c_str(), "r");
        char buf[256];
        // The output is read to its end and dropped before pclose waits for the command. The time
        // includes starting the shell and wc.
        while (std::fgets(buf, sizeof buf, p)) { }
        pclose(p);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(d.logBytes));
}
BENCHMARK(BM_WcL)->Unit(benchmark::kMillisecond);

void BM_ImportNiftyLog(benchmark::State& state)
{
    ImportData& d = Data();
    long long added = 0, updated = 0;
    for (auto _ : state) {
        // Loading the twenty data files is kept out of the measured time, as is reading the heap
        // counters.
        state.PauseTiming();
        ProgramState& program = d.openAll();
        const std::size_t before = mallinfo2().uordblks + mallinfo2().hblkhd;
        state.ResumeTiming();
        const ImportResult r = RunImport(program, {d.log}, false);
        state.PauseTiming();
        const std::size_t after = mallinfo2().uordblks + mallinfo2().hblkhd;
        // Overwritten in each iteration, so the counters reported after the loop are those of the
        // last import.
        added = r.added;
        updated = r.updated;
        state.counters["heap_growth_MB"] = static_cast<double>(after - before) / (1 << 20);
        state.ResumeTiming();
    }
    struct rusage ru { };
    getrusage(RUSAGE_SELF, &ru);
    state.counters["updated"] = static_cast<double>(updated);
    state.counters["added"] = static_cast<double>(added);
    state.counters["log_MB"] = static_cast<double>(d.logBytes) / (1 << 20);
    state.counters["data_MB"] = static_cast<double>(d.dataBytes) / (1 << 20);
    // Linux gives ru_maxrss in kilobytes. It is the peak of the whole process, so generating the
    // log text counts towards it as well.
    state.counters["peak_rss_MB"] = static_cast<double>(ru.ru_maxrss) / 1024;
    // The same byte count as in BM_WcL, which makes the two throughput figures comparable.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(d.logBytes));
}
// Real time makes the rates follow the wall clock instead of the processor time of the thread.
BENCHMARK(BM_ImportNiftyLog)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
