// Printing a 10000-record document to a PDF through the print run and the printer of the
// desktop program, tick by tick as the printing window drives it: the time of all ticks
// together, the longest tick, the closing of the file, and the memory the printing takes above
// what the program held before (the first repetition shows it; later ones reuse that memory).
#include <benchmark/benchmark.h>

#include <QPrinter>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "core/app/program_state.h"
#include "core/data/data_file.h"
#include "core/data/print_run.h"
#include "core/platform/host.h"
#include "generate.h"
#include "gui/printer_output.h"

namespace {

using namespace trovel;

long ResidentKilobytes()
{
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    long kb = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "VmRSS:", 6) == 0) kb = std::strtol(line + 6, nullptr, 10);
    std::fclose(f);
    return kb;
}

void BM_PrintTenThousandRecordsToPdf(benchmark::State& state)
{
    const std::string dir = bench::MakeTempFolder();
    const std::string data = dir + "/LIB1.DAT";
    {
        const std::string bytes = bench::MakeNiftyDataFile(10000);
        std::FILE* f = std::fopen(data.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    Host quiet;
    ProgramState program(Paths::Resolve(dir));
    program.settings.SoundVis = false;
    if (!LoadDocument(program.docs, 1, data, program.networks, program.sounds)) {
        state.SkipWithError("the data file could not be read");
        return;
    }
    program.docs.open(1);
    const std::string pdf = dir + "/out.pdf";
    for (auto _ : state) {
        const long before = ResidentKilobytes();
        long peak = before;
        double total = 0, longest = 0;
        int ticks = 0;
        {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString(pdf));
            gui::PrinterOutput out(printer, program.settings);
            PrintRun run(program.docs, program.networks, program.sounds, quiet, 1, 1, out);
            while (!run.closed()) {
                const auto t0 = std::chrono::steady_clock::now();
                run.tick();
                const double ms =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
                total += ms;
                longest = std::max(longest, ms);
                ++ticks;
                peak = std::max(peak, ResidentKilobytes());
            }
            // Closing the file after the last tick, once the window has closed.
            const auto t0 = std::chrono::steady_clock::now();
            out.finish();
            state.counters["finish_ms"] =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            peak = std::max(peak, ResidentKilobytes());
            state.counters["pages"] = out.pages();
        }
        state.counters["ticks_total_ms"] = total;
        state.counters["longest_tick_ms"] = longest;
        state.counters["ticks"] = ticks;
        state.counters["memory_above_mb"] = static_cast<double>(peak - before) / 1024.0;
    }
    std::error_code ec;
    state.counters["pdf_mb"] = static_cast<double>(std::filesystem::file_size(pdf, ec)) / 1e6;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_PrintTenThousandRecordsToPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
