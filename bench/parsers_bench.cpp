// The listing parsers of the four networks on generated 50 MB logs, each imported into the
// open data files of its libraries, and the ゆいNET lookup merge of a 10000-entry listing into
// a 10000-record data file. Times are wall-clock: the import reads its log ahead on a thread of
// its own.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <memory>

#include "core/app/program_state.h"
#include "core/data/doc_table.h"
#include "core/import/import_run.h"
#include "core/net/network_table.h"
#include "core/text/codec.h"
#include "core/text/sjis.h"
#include "generate.h"

namespace {

using namespace trovel;

constexpr std::size_t kLogBytes = 50u << 20;

using bench::ListingLog;

const std::string& Comment(int n)
{
    static const std::string words[] = {Sj("通信ソフトの最新版です"), Sj("画像ビューア for Windows"),
                                        Sj("ゲーム集 その２"), Sj("表示プログラム改良版"), Sj("ﾃｷｽﾄｴﾃﾞｨﾀ 漢字対応")};
    return words[static_cast<std::size_t>(n % 5)];
}

struct Workspace {
    std::string dir;
    std::optional<ProgramState> program;
    Workspace()
    {
        dir = bench::MakeTempFolder();
        setenv("TROVEL_HOME", dir.c_str(), 1);
        setenv("TROVEL_TODAY", "1996/05/03", 1);
    }
    ~Workspace()
    {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::string write(const std::string& name, const std::string& bytes) const
    {
        const std::string path = dir + "/" + name;
        std::FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        return path;
    }
};

Workspace& Work()
{
    static Workspace w;
    return w;
}

// A fresh program state with the open data files of a log's libraries.
ProgramState& OpenSlots(int net, const std::vector<std::pair<std::string, std::vector<std::string>>>& slots)
{
    ProgramState& p = Work().program.emplace(Paths::Resolve(Work().dir));
    p.settings.SoundVis = false;
    DocTable& docs = p.docs;
    int s = 1;
    for (const auto& [command, records] : slots) {
        docs.open(s);
        DocSlot& d = docs[s];
        d.captionName = p.networks[net].name;
        d.captionLabel = "BENCH.DAT";
        d.netIndex = net;
        d.command = command;
        d.path = Work().dir + "/BENCH" + std::to_string(s) + ".DAT";
        LineStore lines;
        lines.reserve(records.size());
        for (const std::string& r : records) lines.push_back(r);
        docs.setRecords(s, std::move(lines), {});
        ++s;
    }
    return p;
}

void ImportLog(benchmark::State& state, int net, const std::function<ListingLog()>& make)
{
    // Each log is made once, however often the benchmark runs.
    static std::map<int, std::pair<std::string, std::unique_ptr<ListingLog>>> made;
    auto& entry = made[net];
    if (!entry.second) {
        entry.second = std::make_unique<ListingLog>(make());
        entry.first = Work().write("net" + std::to_string(net) + ".log", entry.second->text);
    }
    const ListingLog& log = *entry.second;
    ImportResult r;
    for (auto _ : state) {
        state.PauseTiming();
        ProgramState& program = OpenSlots(net, log.libraries);
        state.ResumeTiming();
        r = RunImport(program, {entry.first}, false);
    }
    state.counters["log_MB"] = static_cast<double>(log.text.size()) / (1 << 20);
    state.counters["added"] = static_cast<double>(r.added);
    state.counters["updated"] = static_cast<double>(r.updated);
    state.counters["deleted"] = static_cast<double>(r.deleted);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(log.text.size()));
}

void BM_ImportNifty(benchmark::State& state)
{
    ImportLog(state, 1, [] { return bench::MakeNiftyListing(kLogBytes); });
}
void BM_ImportPcvan(benchmark::State& state)
{
    ImportLog(state, 2, [] { return bench::MakePcvanListing(kLogBytes); });
}
void BM_ImportYui(benchmark::State& state)
{
    ImportLog(state, 4, [] { return bench::MakeYuiListing(kLogBytes); });
}
void BM_ImportTokyo(benchmark::State& state)
{
    ImportLog(state, 5, [] { return bench::MakeTokyoListing(kLogBytes); });
}
BENCHMARK(BM_ImportNifty)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ImportPcvan)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ImportYui)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ImportTokyo)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// A ゆいNET listing of 10000 entries merged into a data file of 10000 records in lookup mode.
// The numbers have three digits, so ten records share each number 999..0; the listing holds
// the same lines with every tenth download count grown (arg 0), the same with the data file's
// first record moved to its end, so that the file is out of order and every lookup goes record
// by record (arg 1), or every entry flagged as deleted (arg 2).
void BM_YuiLookupMerge(benchmark::State& state)
{
    const int variant = static_cast<int>(state.range(0));
    std::vector<std::string> records, listing;
    char buf[128];
    for (int k = 0; k < kMaxRecords; ++k) {
        const int n = 999 - k / 10;
        std::snprintf(buf, sizeof buf, "%03d:B%04d.LZH   %4dK%4d 96/05/%02d YUI%05d ", n, k, k % 2000, 10, n % 28 + 1,
                      k);
        records.push_back(buf + Comment(k));
        std::snprintf(buf, sizeof buf, "%03d:B%04d.LZH   %4dK%4d 96/05/%02d YUI%05d%c", n, k, k % 2000,
                      k % 10 == 0 ? 11 : 10, n % 28 + 1, k, variant == 2 ? '*' : ' ');
        listing.push_back(buf + Comment(k));
    }
    if (variant == 1) std::rotate(records.begin(), records.begin() + 1, records.end());
    std::string text = Sj("％％「ゆいＮＥＴの時間制限案内」％％") + "\r\n0050: F50 " + Sj("ベンチマーク") + "\r\n";
    for (const std::string& l : listing) text += l + "\r\n";
    const std::string path = Work().write("yui-lookup.log", text);
    ImportResult r;
    for (auto _ : state) {
        state.PauseTiming();
        ProgramState& program = OpenSlots(4, {{"50", records}});
        state.ResumeTiming();
        r = RunImport(program, {path}, false);
    }
    state.counters["added"] = static_cast<double>(r.added);
    state.counters["updated"] = static_cast<double>(r.updated);
    state.counters["deleted"] = static_cast<double>(r.deleted);
    state.counters["records_after"] = static_cast<double>(Work().program->docs[1].lineCount());
}
BENCHMARK(BM_YuiLookupMerge)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
