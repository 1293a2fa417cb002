// Splitting text into lines, alone: the part of every reader that touches each byte.
#include <benchmark/benchmark.h>

#include "core/text/lines.h"
#include "generate.h"

namespace {

void BM_ForEachLine(benchmark::State& state)
{
    const std::string bytes = trovel::bench::MakeNiftyDataFile(10000);
    for (auto _ : state) {
        std::size_t lines = 0, total = 0;
        trovel::ForEachLine(bytes, [&](std::string_view l) {
            ++lines;
            total += l.size();
        });
        benchmark::DoNotOptimize(lines);
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_ForEachLine);

}  // namespace
