// Exporting 50 data files of 10000 records each (read from the disk cache) to JSON Lines, CSV
// and tab-separated values.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/data/export_records.h"
#include "generate.h"

namespace {

using namespace trovel;

struct ExportFixture {
    std::string dir;
    std::vector<std::string> paths;
    long long bytes = 0;
    ExportFixture()
    {
        dir = bench::MakeTempFolder();
        for (int i = 0; i < 50; ++i) {
            // Seeds 1000 to 1049 make the 50 files differ in content while their record count
            // stays the same.
            const std::string data = bench::MakeNiftyDataFile(10000, 1000u + static_cast<unsigned>(i));
            paths.push_back(dir + "/LIB" + std::to_string(i + 1) + ".DAT");
            std::FILE* f = std::fopen(paths.back().c_str(), "wb");
            std::fwrite(data.data(), 1, data.size(), f);
            std::fclose(f);
            bytes += static_cast<long long>(data.size());
        }
    }
    ~ExportFixture()
    {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

ExportFixture& Files()
{
    // The files are written once, on first use, and serve all three formats; the folder is removed
    // at program exit.
    static ExportFixture f;
    return f;
}

void BM_Export50Files(benchmark::State& state)
{
    ExportFixture& f = Files();
    const NetworkTable networks;
    ExportOptions options;
    options.format = static_cast<ExportFormat>(state.range(0));
    ByteBuffer out;
    long long written = 0;
    for (auto _ : state) {
        // One exporter handles all 50 files of an iteration and the next iteration starts with a
        // new one, so its construction is part of the measured time.
        RecordExporter exporter(networks, options);
        for (const std::string& p : f.paths) {
            // Emptied before each file, so that the size afterwards is that file's output.
            out.resize(0);
            const ExportedFile r = exporter.exportFile(p, out);
            benchmark::DoNotOptimize(r.records);
            written += static_cast<long long>(out.size());
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * f.bytes);
    // The output has added up over the iterations, so the input is multiplied by their number too:
    // 3 iterations giving 600 bytes in all from 100 bytes of input yield 2.
    state.counters["output_per_input_byte"] =
        static_cast<double>(written) / static_cast<double>(state.iterations() * f.bytes);
}
BENCHMARK(BM_Export50Files)
    ->ArgName("format")
    ->Arg(static_cast<int>(ExportFormat::Json))
    ->Arg(static_cast<int>(ExportFormat::Csv))
    ->Arg(static_cast<int>(ExportFormat::Tsv))
    ->Unit(benchmark::kMillisecond);

}  // namespace
