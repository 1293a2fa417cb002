// The listing parsers of the four networks on generated 50 MB logs, each imported into the
// open data files of its libraries, and the ゆいNET lookup merge of a 10000-entry listing into
// a 10000-record data file.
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

const std::string& Comment(int n)
{
    static const std::string words[] = {Sj("通信ソフトの最新版です"), Sj("画像ビューア for Windows"),
                                        Sj("ゲーム集 その２"), Sj("表示プログラム改良版"), Sj("ﾃｷｽﾄｴﾃﾞｨﾀ 漢字対応")};
    return words[static_cast<std::size_t>(n % 5)];
}

const std::string& Screen()
{
    static const std::string s = Sj("この行は一覧ではない画面の表示です。会議室やお知らせの文章が続きます。") + "\r\n" +
                                 Sj("　ご意見、ご要望は運営者までお寄せください。ID:ABC01234") + "\r\n";
    return s;
}

// A generated log with the records that its first listing of every library gives: the data
// files that are open when it is imported.
struct NetLog {
    int net = 0;
    std::string text;
    std::vector<std::pair<std::string, std::vector<std::string>>> slots;  // command, records
};

void Pad(std::string& out)
{
    while (out.size() < kLogBytes) out += Screen();
}

// PC-VAN: 20 libraries of a SIG, 9999 entries each with a comment line, listed twice (every
// tenth reference count grown the second time), pages of 20 entries between prompts.
NetLog MakePcvan()
{
    NetLog log{2, Sj("＝＝＝ＰＣ－ＶＡＮ＝＝＝  (MAIN)") + "\r\n" + Sj("ベンチマークＳＩＧ  (SIGB)") + "\r\n", {}};
    const std::string comment = Sj("   (ファイルの説明の続きです)");
    const std::string more = Sj("続けますか？(Y/N)=Y");
    char buf[128];
    for (int pass = 0; pass < 2; ++pass) {
        for (int lib = 1; lib <= 20; ++lib) {
            std::vector<std::string> records;
            log.text += Sj("番号=") + std::to_string(lib) + "\r\n" + Sj("ＯＳＬ") + "\r\n" +
                        Sj("番号またはコマンド=2") + "\r\n";
            for (int n = 9999; n >= 1; --n) {
                const int refs = n % 50 + (pass == 1 && n % 10 == 0 ? 1 : 0);
                std::snprintf(buf, sizeof buf, "%4d.L%02dE%04d.LZH   BEN%05d  96/05/%02d   %7d   %7d  ", n, lib, n, n,
                              n % 28 + 1, n * 37 % 1000000, refs);
                log.text += buf + Comment(n) + "\r\n\r\n" + comment + "\r\n";
                if (n % 20 == 0) log.text += more + "\r\n";
                if (pass == 0) {
                    std::snprintf(buf, sizeof buf, "%4d.L%02dE%04d.LZH BEN%05d 96/05/%02d %7d %7d  ", n, lib, n, n,
                                  n % 28 + 1, n * 37 % 1000000, refs);
                    records.push_back(buf + Comment(n) + " " + std::string(sj::Trim(comment)));
                }
            }
            log.text += Sj("番号またはコマンド=E") + "\r\n";
            if (pass == 0) log.slots.emplace_back("SIGB/" + std::to_string(lib), std::move(records));
        }
    }
    Pad(log.text);
    return log;
}

// ゆいNET: 45 libraries of 999 entries, listed again and again (every tenth download count
// grown from the second listing on, every hundredth entry flagged as deleted in the third).
NetLog MakeYui()
{
    NetLog log{4, Sj("％％「ゆいＮＥＴの時間制限案内」％％") + "\r\n", {}};
    char buf[128];
    for (int pass = 0; log.text.size() < kLogBytes * 9 / 10; ++pass) {
        for (int lib = 1; lib <= 45; ++lib) {
            std::vector<std::string> records;
            std::snprintf(buf, sizeof buf, "%04d: F%d ", lib, lib);
            log.text += buf + Sj("ベンチマーク用ボード") + "\r\n";
            for (int n = 999; n >= 1; --n) {
                const int count = n % 50 + (pass >= 1 && n % 10 == 0 ? 1 : 0);
                const char flag = pass == 2 && n % 100 == 0 ? '*' : ' ';
                char file[16];
                std::snprintf(file, sizeof file, "B%02dE%03d.LZH", lib, n);
                std::snprintf(buf, sizeof buf, "%03d:%-12s%4dK%4d 96/05/%02d YUI%05d%c", n, file, n % 2000, count,
                              n % 28 + 1, n, flag);
                const std::string line = buf + Comment(n);
                log.text += line + "\r\n";
                if (pass == 0) records.push_back(line);
            }
            log.text += "READ (N,R,E) :\r\n";
            if (pass == 0) log.slots.emplace_back(std::to_string(lib), std::move(records));
        }
    }
    Pad(log.text);
    return log;
}

// 東京BBS: 20 boards of 9999 entries, each after its title screen, listed three times (every
// fiftieth entry flagged as deleted from the second listing on).
NetLog MakeTokyo()
{
    NetLog log{5, Sj("―――― TOKYO  BBS ――――") + "\r\n", {}};
    const std::string rule = "----------------------------------------\r\n";
    char buf[128];
    for (int pass = 0; pass < 3; ++pass) {
        for (int b = 1; b <= 20; ++b) {
            std::vector<std::string> records;
            std::snprintf(buf, sizeof buf, "BOARD%03d", b);
            const std::string id = buf;
            log.text += rule + Sj("  ベンチマーク用のボードです") + "\r\n" + rule + Sj("  [W]書く [RET]読む") +
                        "\r\n\r\n" + "Direct-Jump: @" + id + "\r\n";
            for (int n = 9999; n >= 1; --n) {
                std::string no = std::to_string(n);
                no.insert(0, 5 - no.size(), '\xA5');
                const char flag = pass >= 1 && n % 50 == 0 ? '*' : ' ';
                std::snprintf(buf, sizeof buf, "  96-05-%02d %02d:%02d  %c TOK%05d  ", n % 28 + 1, n % 24, n % 60, flag,
                              n);
                const std::string line = no + buf + Comment(n) + Sj(" の話題 ") + "T" + std::to_string(n) + ".LZH";
                log.text += line + "\r\n";
                if (pass == 0) records.push_back(line);
            }
            log.text += "TOK:\\>\r\n";
            if (pass == 0) log.slots.emplace_back(id, std::move(records));
        }
    }
    Pad(log.text);
    return log;
}

// NIFTY-Serve, from the generator the other import benchmarks use.
NetLog MakeNifty()
{
    NetLog log{1, bench::MakeNiftyLog(20, 9999, kLogBytes), {}};
    for (int lib = 1; lib <= 20; ++lib) {
        std::vector<std::string> records;
        for (int n = 9999; n >= 1; --n) records.push_back(bench::NiftyEntryLine(lib, n, n % 50));
        log.slots.emplace_back("FBENCH/" + std::to_string(lib), std::move(records));
    }
    return log;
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

void ImportLog(benchmark::State& state, int net, const std::function<NetLog()>& make)
{
    // Each log is made once, however often the benchmark runs.
    static std::map<int, std::pair<std::string, std::unique_ptr<NetLog>>> made;
    auto& entry = made[net];
    if (!entry.second) {
        entry.second = std::make_unique<NetLog>(make());
        entry.first = Work().write("net" + std::to_string(net) + ".log", entry.second->text);
    }
    const NetLog& log = *entry.second;
    ImportResult r;
    for (auto _ : state) {
        state.PauseTiming();
        ProgramState& program = OpenSlots(net, log.slots);
        state.ResumeTiming();
        r = RunImport(program, {entry.first}, false);
    }
    state.counters["log_MB"] = static_cast<double>(log.text.size()) / (1 << 20);
    state.counters["added"] = static_cast<double>(r.added);
    state.counters["updated"] = static_cast<double>(r.updated);
    state.counters["deleted"] = static_cast<double>(r.deleted);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(log.text.size()));
}

void BM_ImportNifty(benchmark::State& state) { ImportLog(state, 1, MakeNifty); }
void BM_ImportPcvan(benchmark::State& state) { ImportLog(state, 2, MakePcvan); }
void BM_ImportYui(benchmark::State& state) { ImportLog(state, 4, MakeYui); }
void BM_ImportTokyo(benchmark::State& state) { ImportLog(state, 5, MakeTokyo); }
BENCHMARK(BM_ImportNifty)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportPcvan)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportYui)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportTokyo)->Unit(benchmark::kMillisecond)->Iterations(3);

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
BENCHMARK(BM_YuiLookupMerge)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
