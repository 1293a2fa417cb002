// libFuzzer target of the log import: the input (after its first byte) is written to a log
// file and read by one listing parser, chosen by the first byte (0 NIFTY-Serve, 1 PC-VAN,
// 2 ゆいNET, 3 東京BBS; bit 2 puts the open data files out of order), whatever banner the log
// shows. The parser merges into open data slots of all four networks, with records and marks,
// and may create new ones through the silent Host, which takes every proposal. After each input
// the counters of the document table must agree with the records.
//
// TROVEL_FUZZ_PARSER=0..3 fixes the parser, so that one run can be given to one parser.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/app/program_state.h"
#include "core/data/doc_table.h"
#include "core/import/import_run.h"
#include "core/import/log_parsers.h"
#include "core/import/nifty_parser.h"
#include "core/text/codec.h"

namespace {

using namespace trovel;

struct SlotSeed {
    int net;
    std::string command;
    std::vector<std::string> records;
};

struct Setup {
    std::string dir, log;
    int forced = -1;
    std::vector<SlotSeed> seeds;

    Setup()
    {
        char tmpl[] = "/tmp/trovel-fuzz-XXXXXX";
        if (!mkdtemp(tmpl)) std::abort();
        dir = tmpl;
        log = dir + "/fuzz.log";
        setenv("TROVEL_HOME", dir.c_str(), 1);
        setenv("TROVEL_TODAY", "1996/05/03", 1);
        if (const char* p = std::getenv("TROVEL_FUZZ_PARSER")) forced = std::atoi(p) & 3;
        char buf[128];
        SlotSeed nifty{1, "FSAMPLE/3", {}}, pcvan{2, "SIGX/3", {}}, yui{4, "50", {}}, tokyo{5, "BOARD01", {}};
        for (int n = 12; n >= 1; n -= 1 + n % 2) {
            std::snprintf(buf, sizeof buf, "%4d  ABC%05d 96/05/03 %7d %4d   SMP%05d.LZH ", n, n, n * 100, n % 7, n);
            nifty.records.push_back(buf + Sj("データの説明"));
            std::snprintf(buf, sizeof buf, "%4d.SMP%05d.LZH ABC%05d 96/05/03 %7d %7d  ", n, n, n, n * 100, n % 7);
            pcvan.records.push_back(buf + Sj("コメント"));
            std::snprintf(buf, sizeof buf, "%03d:SMP%05d.LZH%4dK%4d 96/05/03 ABC%05d ", n, n, n % 100, n % 7, n);
            yui.records.push_back(buf + Sj("コメント"));
            std::string no = std::to_string(n);
            no.insert(0, 5 - no.size(), '\xA5');
            std::snprintf(buf, sizeof buf, "  96-05-03 12:00    ABC%05d  ", n);
            tokyo.records.push_back(no + buf + Sj("話題の題名"));
        }
        seeds = {nifty, pcvan, yui, tokyo};
    }
};

void OpenSlots(const Setup& setup, DocTable& docs, bool unordered)
{
    int s = 1;
    for (const SlotSeed& seed : setup.seeds) {
        docs.open(s);
        DocSlot& d = docs[s];
        d.captionName = "x";
        d.captionLabel = "X.DAT";
        d.netIndex = seed.net;
        d.command = seed.command;
        d.path = setup.dir + "/X.DAT";
        std::vector<std::string> records = seed.records;
        if (unordered) std::swap(records.front(), records.back());
        for (std::size_t i = 0; i < records.size(); ++i)
            docs.appendRecord(s, records[i], i % 3 == 0 ? kSavedMark : i % 3 == 1 ? kNewMark : kUnmarked);
        ++s;
    }
}

// The counters of every data slot and of the totals agree with the records and marks, and no
// slot holds more than the limit.
void CheckTable(const DocTable& docs)
{
    DocTotals sum;
    for (int s = 1; s <= kMaxDataSlot; ++s) {
        const DocSlot& d = docs[s];
        if (d.lineCount() > kMaxRecords || static_cast<int>(d.marks().size()) != d.lineCount()) std::abort();
        int saved = 0, fresh = 0;
        for (std::uint8_t m : d.marks()) {
            saved += m == kSavedMark;
            fresh += m == kNewMark;
        }
        if (saved != d.savedMarkCount() || fresh != d.newMarkCount()) std::abort();
        sum.lineCount += d.lineCount();
        sum.savedMarkCount += saved;
        sum.newMarkCount += fresh;
    }
    if (sum.lineCount != docs.totals().lineCount || sum.savedMarkCount != docs.totals().savedMarkCount ||
        sum.newMarkCount != docs.totals().newMarkCount)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Setup setup;
    if (size == 0) return 0;
    std::FILE* f = std::fopen(setup.log.c_str(), "wb");
    if (!f) std::abort();
    if (size > 1) std::fwrite(data + 1, 1, size - 1, f);
    std::fclose(f);

    ProgramState state(Paths::Resolve(setup.dir));
    state.settings.SoundVis = false;
    OpenSlots(setup, state.docs, (data[0] & 4) != 0);
    ImportRun run(state.docs, state.networks, state.sounds, state.paths);
    run.logPath = setup.log;
    run.logFileName = "fuzz.log";
    run.deletionListPath = "/dev/null";
    switch (setup.forced >= 0 ? setup.forced : data[0] & 3) {
    case 0: ParseNiftyLog(run); break;
    case 1: ParsePcvanLog(run); break;
    case 2: ParseYuiLog(run); break;
    default: ParseTokyoLog(run); break;
    }
    CheckTable(state.docs);
    return 0;
}
