// The data conversions: a 50 MB NIFTY-Serve PACK13000 file of 30 libraries, and 50 ゆいNET 999
// lists of 10000 lines, each beside `wc -l` on the same input. Every iteration of a conversion
// also times `wc -l` once (outside the measured time) and reports the ratio of the two as
// "x_wc".
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "core/import/convert_pack.h"
#include "core/import/convert_yui.h"
#include "core/platform/host.h"
#include "generate.h"

namespace {

using namespace trovel;
namespace fs = std::filesystem;

constexpr int kLibraries = 30;
constexpr int kYuiFiles = 50;
constexpr int kYuiLines = 10000;

// The folder must exist already: fopen creates the file but no folder above it.
void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// Inputs sit in dir/in and results in dir/out, so emptying the output between runs leaves the
// inputs alone. The byte sizes are kept because the benchmarks compute their throughput from them.
struct ConvertData {
    std::string dir, pack, out;
    std::vector<std::string> lists;
    std::size_t packBytes = 0, listBytes = 0;
    ConvertData()
    {
        dir = bench::MakeTempFolder();
        out = dir + "/out";
        fs::create_directory(dir + "/in");
        const std::string text = bench::MakeNiftyPack(kLibraries, 50u << 20);
        packBytes = text.size();
        pack = dir + "/in/FBENCH.TXT";
        WriteBytes(pack, text);
        for (int lib = 1; lib <= kYuiFiles; ++lib) {
            const std::string bytes = bench::MakeYuiList(lib, kYuiLines);
            listBytes += bytes.size();
            lists.push_back(dir + "/in/F" + std::to_string(lib) + ".TXT");
            WriteBytes(lists.back(), bytes);
        }
    }
    ~ConvertData()
    {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // An empty output folder for the next run.
    void freshOutput() const
    {
        // The constructor does not create the output folder, so the first call finds nothing to
        // remove; remove_all counts that as zero files, not as an error.
        std::error_code ec;
        fs::remove_all(out, ec);
        fs::create_directory(out);
    }
};

ConvertData& Data()
{
    // Built on the first call and shared by the benchmarks, which all ask for it before their
    // timing loops, so that generating the inputs is not measured.
    static ConvertData d;
    return d;
}

void WcL(const std::vector<std::string>& files)
{
    std::string cmd = "wc -l";
    for (const std::string& f : files) cmd += " '" + f + "'";
    FILE* p = popen(cmd.c_str(), "r");
    char buf[256];
    // Draining the pipe to its end lets wc write its counts without blocking, and pclose then
    // waits for it to exit, so the caller's timing covers the whole child process.
    while (std::fgets(buf, sizeof buf, p)) { }
    pclose(p);
}

double Seconds(const std::function<void()>& f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs a conversion into an empty folder per iteration, timing `wc -l` on its input beside it.
void RunConversion(benchmark::State& state, const std::vector<std::string>& inputs, std::size_t bytes,
                   const std::function<long long()>& convert)
{
    ConvertData& d = Data();
    long long files = 0;
    double converting = 0, wc = 0;
    for (auto _ : state) {
        // The wc run and the emptying of the folder stay off the benchmark's clock. wc runs next
        // to the conversion in each iteration, so a busy machine weighs on both sums alike.
        state.PauseTiming();
        wc += Seconds([&] { WcL(inputs); });
        d.freshOutput();
        state.ResumeTiming();
        // Overwritten, not added up: the "files" counter shows what the last run produced.
        converting += Seconds([&] { files = convert(); });
    }
    state.counters["files"] = static_cast<double>(files);
    state.counters["input_MB"] = static_cast<double>(bytes) / (1 << 20);
    // Both sums cover the same number of runs, so their quotient needs no averaging: 6 s of
    // converting over 1.5 s of wc gives 4.
    state.counters["x_wc"] = converting / wc;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

void BM_WcLPack(benchmark::State& state)
{
    ConvertData& d = Data();
    for (auto _ : state) WcL({d.pack});
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(d.packBytes));
}
// wc works in a child process, whose CPU time the default clock of this process would miss; real
// time includes it.
BENCHMARK(BM_WcLPack)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ConvertPack(benchmark::State& state)
{
    ConvertData& d = Data();
    Host silent;
    RunConversion(state, {d.pack}, d.packBytes, [&] { return ConvertPackFiles({d.pack}, d.out, silent).fileCount; });
}
BENCHMARK(BM_ConvertPack)->Unit(benchmark::kMillisecond);

void BM_WcLYui(benchmark::State& state)
{
    ConvertData& d = Data();
    for (auto _ : state) WcL(d.lists);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(d.listBytes));
}
BENCHMARK(BM_WcLYui)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ConvertYui(benchmark::State& state)
{
    ConvertData& d = Data();
    Host silent;
    RunConversion(state, d.lists, d.listBytes,
                  [&] { return ConvertYuiFiles(d.lists, d.out, silent, YuiOptions{}).fileCount; });
}
BENCHMARK(BM_ConvertYui)->Unit(benchmark::kMillisecond);

}  // namespace
