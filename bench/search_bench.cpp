// The search over 50 open data files of 10000 records each (500,000 lines): a data-name search
// for two strings with OR, through the engine the progress window drives (ticks of about
// 10 ms), beside `grep -F -i -c` with the same two strings over the same files, timed in the
// same run. Reported: seconds per search for both, their ratio, and the longest tick. The
// files are made at run time, each with its own random records.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <stdexcept>
#include <optional>
#include <string>

#include "core/app/program_state.h"
#include "core/data/data_file.h"
#include "core/data/doc_table.h"
#include "core/net/network_table.h"
#include "core/search/search_criteria.h"
#include "core/search/search_run.h"
#include "core/search/searched_records.h"
#include "core/text/codec.h"
#include "generate.h"

namespace {

using namespace trovel;
using Clock = std::chrono::steady_clock;

constexpr int kFiles = 50;
constexpr int kRecords = 10000;

struct Fixture {
    std::string dir;
    std::string files;     // the file names for the command line
    std::string patterns;  // the pattern file for grep
    std::string texts[2];
    std::optional<ProgramState> program;
    Fixture()
    {
        dir = bench::MakeTempFolder();
        setenv("TROVEL_HOME", dir.c_str(), 1);
        ProgramState& p = program.emplace(Paths::Resolve(dir));
        // One string with letters, searched without regard to case, and one in Japanese.
        texts[0] = "viewer";
        texts[1] = Sj("ゲーム");
        for (int i = 1; i <= kFiles; ++i) {
            const std::string bytes = bench::MakeSearchLibrary(kRecords, static_cast<unsigned>(i));
            const std::string path = dir + "/LIB" + std::to_string(i) + ".DAT";
            std::FILE* f = std::fopen(path.c_str(), "wb");
            if (!f) throw std::runtime_error("cannot write " + path);
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
            if (!LoadDocument(p.docs, i, path, p.networks, p.sounds)) throw std::runtime_error("cannot read " + path);
            NormaliseOrder(p.docs, i);
            p.docs.open(i);
            SetDataCaption(p.docs[i], p.networks, path);
            files += " '" + path + "'";
        }
        patterns = dir + "/patterns.txt";
        std::FILE* out = std::fopen(patterns.c_str(), "wb");
        for (const std::string& t : texts) std::fprintf(out, "%s\n", t.c_str());
        std::fclose(out);
    }
    ~Fixture()
    {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

Fixture& Data()
{
    static Fixture f;
    return f;
}

struct EngineRun {
    double seconds = 0;      // from loading the progress window to its closing
    double tickSeconds = 0;  // the ticks' own time
    double cpuSeconds = 0;   // processor time of all threads
    double tickSum = 0;
    double longestTick = 0;
    int hits = 0;
    int ticks = 0;
};

// The processor time of the whole process so far (every thread), in seconds.
double ProcessSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// One search as the progress window runs it: ticks of 10 ms until the run closes. `workers`
// as SearchRun takes it (-1: as many as help).
EngineRun SearchOnce(int workers = -1)
{
    Fixture& f = Data();
    const SearchRequest request{11, {f.texts[0], f.texts[1]}};
    EngineRun r;
    const auto start = Clock::now();
    const double cpu0 = ProcessSeconds();
    ProgramState& p = *f.program;
    SearchRun run(p.docs, p.networks, p.sounds, request, workers);
    while (!run.closed()) {
        const auto t0 = Clock::now();
        run.tick(TickBudget{std::chrono::milliseconds(10)});
        const double tick = std::chrono::duration<double>(Clock::now() - t0).count();
        r.longestTick = std::max(r.longestTick, tick);
        r.tickSum += tick;
        ++r.ticks;
    }
    r.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    r.hits = run.HitCount;
    r.tickSeconds = r.tickSum;
    r.cpuSeconds = ProcessSeconds() - cpu0;
    // The next search starts again with free result slots.
    for (int s = kMinResultSlot; s <= -1; ++s) p.docs.release(s);
    return r;
}

// grep over the same files with the same strings; the number of lines it counted.
long long GrepOnce(double& seconds)
{
    Fixture& f = Data();
    const std::string cmd = "LC_ALL=C grep -F -i -c -f '" + f.patterns + "'" + f.files;
    const auto start = Clock::now();
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) throw std::runtime_error("popen failed");
    long long total = 0;
    char line[4096];
    while (std::fgets(line, sizeof line, p)) {
        const char* colon = std::strrchr(line, ':');
        total += std::atoll(colon ? colon + 1 : line);
    }
    pclose(p);
    seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return total;
}

// The time is the whole run's; counters: the ticks' own time and the processor time of every
// thread, each per search.
void BM_SearchTwoStringsOr(benchmark::State& state)
{
    Data();
    const int workers = static_cast<int>(state.range(0));
    double longest = 0, ticks = 0, cpu = 0;
    int hits = 0, tickCount = 0;
    for (auto _ : state) {
        const EngineRun r = SearchOnce(workers);
        state.SetIterationTime(r.seconds);
        longest = std::max(longest, r.longestTick);
        ticks += r.tickSeconds;
        cpu += r.cpuSeconds;
        hits = r.hits;
        tickCount = r.ticks;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["lines"] = kFiles * kRecords;
    state.counters["hits"] = hits;
    state.counters["ticks"] = tickCount;
    state.counters["max_tick_ms"] = longest * 1000;
    state.counters["ticks_ms"] = ticks / n * 1000;
    state.counters["cpu_ms"] = cpu / n * 1000;
}
// -1: the worker threads the run chooses; 0: the user-interface thread alone.
BENCHMARK(BM_SearchTwoStringsOr)->UseManualTime()->Unit(benchmark::kMillisecond)->Arg(-1)->Arg(0);

void BM_GrepTwoStrings(benchmark::State& state)
{
    Data();
    long long lines = 0;
    for (auto _ : state) {
        double s = 0;
        lines = GrepOnce(s);
        state.SetIterationTime(s);
    }
    state.counters["lines_counted"] = static_cast<double>(lines);
}
BENCHMARK(BM_GrepTwoStrings)->UseManualTime()->Unit(benchmark::kMillisecond);

// Both in turn, so that the ratio is taken under the same conditions.
void BM_SearchAgainstGrep(benchmark::State& state)
{
    Data();
    double engine = 0, grep = 0, longest = 0;
    int n = 0;
    for (auto _ : state) {
        const EngineRun r = SearchOnce();
        double g = 0;
        GrepOnce(g);
        engine += r.seconds;
        grep += g;
        longest = std::max(longest, r.longestTick);
        ++n;
        state.SetIterationTime(r.seconds);
    }
    state.counters["engine_ms"] = engine / n * 1000;
    state.counters["grep_ms"] = grep / n * 1000;
    state.counters["ratio"] = engine / grep;
    state.counters["max_tick_ms"] = longest * 1000;
}
BENCHMARK(BM_SearchAgainstGrep)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The reading of a batch search on one thread: the 50 files read in pieces, keeping only the
// records the search finds, beside reading the same bytes whole and doing nothing with them
// (the floor of the reading).
void BM_ReadSearchedRecords(benchmark::State& state)
{
    Fixture& f = Data();
    const ProgramState& p = *f.program;
    const RecordMatcher matcher(p.networks, 11, {f.texts[0], f.texts[1], "", "", ""}, 1);
    ByteBuffer piece;
    long long kept = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        kept = 0;
        for (int i = 1; i <= kFiles; ++i) {
            RecordMatcher own = matcher;
            const auto doc = ReadSearchedRecords(f.dir + "/LIB" + std::to_string(i) + ".DAT", p.networks, own, piece);
            if (!doc) throw std::runtime_error("not read in pieces");
            kept += doc->lines.size();
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    }
    state.counters["kept"] = static_cast<double>(kept);
}
BENCHMARK(BM_ReadSearchedRecords)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ReadBytesOnly(benchmark::State& state)
{
    Fixture& f = Data();
    ByteBuffer bytes;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 1; i <= kFiles; ++i)
            if (!ReadWholeFileInto(f.dir + "/LIB" + std::to_string(i) + ".DAT", bytes))
                throw std::runtime_error("not read");
        benchmark::DoNotOptimize(bytes.data());
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    }
}
BENCHMARK(BM_ReadBytesOnly)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
