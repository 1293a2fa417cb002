// Reading and writing a 10000-record data file, each beside plainly reading, resp. writing,
// the same bytes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <malloc.h>
#include <optional>
#include <string>
#include <unistd.h>

#include "core/app/program_state.h"
#include "core/data/data_file.h"
#include "core/data/doc_table.h"
#include "core/platform/file_io.h"
#include "generate.h"

namespace {

using namespace trovel;

struct Fixture {
    std::string dir;
    std::string path;
    std::string bytes;
    std::optional<ProgramState> program;
    Fixture()
    {
        dir = bench::MakeTempFolder();
        setenv("TROVEL_HOME", dir.c_str(), 1);
        program.emplace(Paths::Resolve(dir));
        path = dir + "/LIB3.DAT";
        bytes = bench::MakeNiftyDataFile(10000);
        std::FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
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

// Plainly reading the file, resp. writing its bytes to another file.
void PlainRead(const Fixture& f)
{
    std::FILE* in = std::fopen(f.path.c_str(), "rb");
    std::string buf(f.bytes.size(), '\0');
    benchmark::DoNotOptimize(std::fread(buf.data(), 1, buf.size(), in));
    std::fclose(in);
    benchmark::DoNotOptimize(buf.data());
}

void PlainWrite(const Fixture& f)
{
    std::FILE* o = std::fopen((f.dir + "/plain.dat").c_str(), "wb");
    std::fwrite(f.bytes.data(), 1, f.bytes.size(), o);
    std::fclose(o);
}

// The same write, flushed to disk before it ends, as every save is: what the flush costs.
void PlainWriteSynced(const Fixture& f)
{
    std::FILE* o = std::fopen((f.dir + "/plain.dat").c_str(), "wb");
    std::fwrite(f.bytes.data(), 1, f.bytes.size(), o);
    std::fflush(o);
    ::fsync(::fileno(o));
    std::fclose(o);
}

// Slot 1 holding the file, to be saved under another name.
void LoadForSave(Fixture& f)
{
    DocTable& docs = f.program->docs;
    LoadDocument(docs, 1, f.path, f.program->networks, f.program->sounds);
    docs.open(1);
    docs[1].captionLabel.assign(1, 'x');  // (a literal here trips a false -Wrestrict of GCC 12)
    docs[1].path = (std::filesystem::path(f.dir) / "saved.dat").string();
}

void BM_PlainRead(benchmark::State& state)
{
    Fixture& f = Data();
    for (auto _ : state) PlainRead(f);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(f.bytes.size()));
}
BENCHMARK(BM_PlainRead);

void BM_LoadDocument(benchmark::State& state)
{
    Fixture& f = Data();
    for (auto _ : state) {
        LoadDocument(f.program->docs, 1, f.path, f.program->networks, f.program->sounds);
        state.PauseTiming();
        f.program->docs.release(1);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(f.bytes.size()));

    // Memory held by the loaded document, relative to the file's size.
    // Heap in use, large blocks (which malloc maps separately) included.
    auto inUse = [] {
        const struct mallinfo2 m = mallinfo2();
        return m.uordblks + m.hblkhd;
    };
    const std::size_t before = inUse();
    LoadDocument(f.program->docs, 1, f.path, f.program->networks, f.program->sounds);
    const std::size_t after = inUse();
    state.counters["records"] = f.program->docs[1].lineCount();
    state.counters["memory_per_file_byte"] = static_cast<double>(after - before) / static_cast<double>(f.bytes.size());
    f.program->docs.release(1);
}
BENCHMARK(BM_LoadDocument);

void BM_PlainWrite(benchmark::State& state)
{
    Fixture& f = Data();
    for (auto _ : state) PlainWrite(f);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(f.bytes.size()));
}
BENCHMARK(BM_PlainWrite);

void BM_PlainWriteSynced(benchmark::State& state)
{
    Fixture& f = Data();
    for (auto _ : state) PlainWriteSynced(f);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(f.bytes.size()));
}
BENCHMARK(BM_PlainWriteSynced);

void BM_SaveDocument(benchmark::State& state)
{
    Fixture& f = Data();
    LoadForSave(f);
    for (auto _ : state) SaveDocument(f.program->docs, 1, f.program->networks, f.program->settings);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(f.bytes.size()));
    f.program->docs.release(1);
}
BENCHMARK(BM_SaveDocument);

// The two side by side, alternating in every iteration, so that a busy machine slows both
// alike: the time of the one over the time of the other, as a counter. `after` runs untimed.
template <class Plain, class Ours, class After>
void Alternate(benchmark::State& state, Plain plain, Ours ours, After after)
{
    using Clock = std::chrono::steady_clock;
    double plainTime = 0, ourTime = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        plain();
        const auto t1 = Clock::now();
        ours();
        const auto t2 = Clock::now();
        after();
        plainTime += std::chrono::duration<double>(t1 - t0).count();
        ourTime += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
    }
    state.counters["times_plain"] = ourTime / plainTime;
    const auto n = static_cast<double>(state.iterations());
    state.counters["plain_us"] = plainTime / n * 1e6;
    state.counters["ours_us"] = ourTime / n * 1e6;
}

void BM_LoadAgainstRead(benchmark::State& state)
{
    Fixture& f = Data();
    Alternate(
        state, [&] { PlainRead(f); },
        [&] { LoadDocument(f.program->docs, 1, f.path, f.program->networks, f.program->sounds); },
        [&] { f.program->docs.release(1); });
}
BENCHMARK(BM_LoadAgainstRead)->UseManualTime();

// The two parts of a load: reading the file into the document's buffer, against the plain
// read, and splitting bytes already read into records (a fresh copy of them each time, made
// untimed).
void BM_LoadReadAgainstRead(benchmark::State& state)
{
    Fixture& f = Data();
    std::optional<ByteBuffer> bytes;  // freed untimed, as the load's buffer is
    Alternate(
        state, [&] { PlainRead(f); },
        [&] {
            bytes = ReadWholeFileBytes(f.path);
            benchmark::DoNotOptimize(bytes->data());
        },
        [&] { bytes.reset(); });
}
BENCHMARK(BM_LoadReadAgainstRead)->UseManualTime();

void BM_SplitDocument(benchmark::State& state)
{
    Fixture& f = Data();
    for (auto _ : state) {
        state.PauseTiming();
        ByteBuffer bytes;
        bytes.resize(f.bytes.size());
        std::memcpy(bytes.data(), f.bytes.data(), f.bytes.size());
        DocumentFile doc;
        doc.dataSlot = true;
        state.ResumeTiming();
        SplitDocument(doc, std::move(bytes), f.program->networks);
        state.PauseTiming();
        benchmark::DoNotOptimize(doc.lines.size());
        doc = DocumentFile();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(f.bytes.size()));
}
BENCHMARK(BM_SplitDocument);

void BM_SaveAgainstWrite(benchmark::State& state)
{
    Fixture& f = Data();
    LoadForSave(f);
    Alternate(
        state, [&] { PlainWrite(f); },
        [&] { SaveDocument(f.program->docs, 1, f.program->networks, f.program->settings); }, [] {});
    f.program->docs.release(1);
}
BENCHMARK(BM_SaveAgainstWrite)->UseManualTime();

// Against the flushed write, which leaves the cost of the save's own work.
void BM_SaveAgainstSyncedWrite(benchmark::State& state)
{
    Fixture& f = Data();
    LoadForSave(f);
    Alternate(
        state, [&] { PlainWriteSynced(f); },
        [&] { SaveDocument(f.program->docs, 1, f.program->networks, f.program->settings); }, [] {});
    f.program->docs.release(1);
}
BENCHMARK(BM_SaveAgainstSyncedWrite)->UseManualTime();

}  // namespace
