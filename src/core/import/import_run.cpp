/*
 * RunImport carries one ImportRun through the chosen logs. RunOneLog finds each log's network from
 * its banner and hands the log to that network's parser, which uses FindTargetSlot to pick the
 * receiving document; LogDeletion saves marked records before the merge removes or replaces them.
 * New documents stay in the Imported state until FinishSlots, after the last log, gives them
 * windows. Counters and errors gather in the run across all logs and are shown once at its end.
 */
#include "core/import/import_run.h"

#include "core/app/command_states.h"
#include "core/import/merge.h"
#include "core/import/nifty_parser.h"
#include "core/import/log_parsers.h"
#include "core/net/network_table.h"
#include "core/platform/clock.h"
#include "core/platform/file_io.h"
#include "core/platform/filespec.h"
#include "core/platform/paths.h"
#include "core/platform/shared_append.h"
#include "core/text/codec.h"
#include "core/platform/line_reader.h"
#include "core/text/sjis.h"

namespace trovel {

namespace {

struct Banner {
    int net;
    const char* text;
};

// The banner lines that name a log's network, compared after trimming, exactly.
const std::vector<std::pair<int, std::string>>& Banners()
{
    static const Banner table[] = {
        {1, "ようこそNIFTY-Serveへ"},
        {1, "by NIFTY Corporation"},
        {1, "NIFTY-Serve     TOP"},
        {2, "★☆★ようこそＰＣ－ＶＡＮワールドへ★☆★"},
        {2, "ＰＣ－ＶＡＮはＮＥＣ提供の総合パーソナル通信サービスです"},
        {2, "＝＝＝ＰＣ－ＶＡＮ＝＝＝  (MAIN)"},
        {3, "＝＝＝＝＝　Ｐｅｏｐｌｅにご参加いただきありがとうございます。　＝＝＝＝＝"},
        {3, "===  Peopleからのお知らせ"},
        {3, "1. ようこそPeopleへ               2. メール＆コミュニケーション"},
        {4, "＄＄＄＄　　 　Ｗｅｌｃｏｍｅ　ｔｏ　ｔｈｉｓ　ゆい　Ｗｏｒｌｄ！　　  ＄＄＄＄"},
        {4, "◆　 《鎌倉》　ゆいＮＥＴ　 ◆           SINCE 1991.12.1"},
        {4, "％％「ゆいＮＥＴの時間制限案内」％％"},
        {5, "☆ Ｈello Ｅverybody！ This is the Ｔokyo Ｃity's Ｊoyful Ｎetwork．"},
        {5, "◆ 東京BBSは御希望のボードをお作りしています。ID:ｼﾝｷｾｯﾁｸﾝまでお気軽に"},
        {5, "―――― TOKYO  BBS ――――"},
    };
    // The table is converted to Shift-JIS once, at the first call, because log lines are compared
    // as raw bytes.
    static const std::vector<std::pair<int, std::string>> banners = [] {
        std::vector<std::pair<int, std::string>> out;
        for (const Banner& b : table) out.emplace_back(b.net, Sj(b.text));
        return out;
    }();
    return banners;
}

// The deletion list of the day: "QX" + yymmdd + ".DAT" in the program directory.
std::string DeletionListPath(const std::string& programDir, const std::string& date)
{
    // With k = length - 8: year = characters k+1..k+2, month k+4..k+5, day the last two.
    const int k = static_cast<int>(date.size()) - 8;
    // A date of fewer than eight characters makes k negative, and the name then carries no date.
    if (k < 0) return programDir + "QX.DAT";
    // For 1998/05/07, ten characters long, k is 2: the pieces are 98, 05 and 07, giving
    // QX980507.DAT.
    const std::string yy = date.substr(static_cast<std::size_t>(k), 2);
    const std::string mm = date.substr(static_cast<std::size_t>(k + 3), 2);
    const std::string dd = date.substr(date.size() - 2);
    return programDir + "QX" + yy + mm + dd + ".DAT";
}

void RunOneLog(ImportRun& run)
{
    std::string error;
    run.importNet = DetectNetwork(run.logPath, &error);
    // Leaving here keeps a log that could not be read from also being announced as unsupported;
    // the run goes on with the next log.
    if (!error.empty()) {
        run.errors.note(error);
        return;
    }
    void (*parse)(ImportRun&) = nullptr;
    switch (run.importNet) {
    case 1: parse = ParseNiftyLog; break;
    case 2: parse = ParsePcvanLog; break;
    case 4: parse = ParseYuiLog; break;
    case 5: parse = ParseTokyoLog; break;
    // Network 3 ends here as well as 0: its banners are recognised, but no parser is chosen for
    // it.
    default: host().message(kUnsupportedLog, Buttons::Ok, Icon::Information); return;
    }
    // In sequence mode each log starts a listing block of its own: where the cursor of the
    // previous log stopped says nothing about this one, and a library listed again here is
    // compared with its records instead of being inserted below them.
    if (run.importNet == 1 || run.importNet == 2) RestartMerge(run);
    // Record numbers of this network's open documents are worked out on several threads before
    // parsing, so the merge need not stop to read a document when the log reaches its library.
    NumberSlotsAhead(run, run.importNet);
    parse(run);
}

// Gives the run's new documents their windows and refreshes the windows of the documents it
// changed; both are left changed. Returns the last new slot (0 for none).
int FinishSlots(ImportRun& run)
{
    DocTable& docs = run.docs;
    int newest = 0;
    for (int s = 1; s <= kMaxDataSlot; ++s) {
        DocSlot& d = docs[s];
        if (d.state() == SlotState::Imported) {
            docs.open(s);
            if (docs.dataWindowCount() == 1) UpdateCommandStates();
            d.topLine = 1;
            d.selRow = 0;
            d.changed = true;
            const int previous = docs.currentSlot();
            docs.setCurrentSlot(s);
            // When no window can be created, the earlier current slot comes back and newest keeps
            // the last slot that did get one.
            if (!host().viewCreate(s)) {
                docs.setCurrentSlot(previous);
                continue;
            }
            host().viewRedraw(s);
            newest = s;
        } else if (d.occupied() && run.touched[static_cast<std::size_t>(s)]) {
            d.changed = true;
            host().viewTitleChanged(s);
            host().viewHeadingChanged(s);
            host().viewRedraw(s);
        }
    }
    return newest;
}

}  // namespace

std::string SafeFileName(const std::string& utf8)
{
    std::string out = utf8;
    for (char& c : out) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes of multi-byte UTF-8 characters are 80 hex or above, so these tests match ASCII
        // alone and Japanese text passes unchanged. A/B becomes A_B.
        if (c == '/' || u < 0x20 || u == 0x7F) c = '_';
    }
    if (out.empty() || out == "." || out == "..") out = "_";
    return out;
}

std::string ImportReport(long long added, long long updated, long long deleted)
{
    // A record replaced by a different entry counts as both updated and deleted, so a single
    // replacement reports 0 added, 1 updated and 1 deleted.
    if (added + updated + deleted == 0) return "追加、更新する必要のあるデータが見つかりません。";
    return std::to_string(added) + "個追加、" + std::to_string(updated) + "個更新、" + std::to_string(deleted) +
           "個消去しました。";
}

int DetectNetwork(const std::string& path, std::string* error)
{
    // The banner stands near the log's start: small blocks, not a whole megabyte read for it.
    LineReader reader(path, 64 * 1024);
    if (!reader.ok()) {
        if (error) *error = reader.error();
        return 0;
    }
    const auto& banners = Banners();
    std::string_view line;
    while (reader.next(line)) {
        if (reader.piece()) continue;  // a piece of an overlong line is no banner
        const std::string_view t = sj::Trim(line);
        // Lengths are Shift-JIS bytes after trimming, a full-width character counting as two. The
        // lower bound is the 19 bytes of "NIFTY-Serve     TOP"; a new banner outside the range
        // would not match until the bounds are widened.
        if (t.size() < 19 || t.size() > 80) continue;  // no banner is shorter or longer
        for (const auto& [net, text] : banners)
            if (t == text) return net;
    }
    // A read error matters just when no banner was found: one met earlier has already returned its
    // network.
    if (error && !reader.error().empty()) *error = reader.error();
    return 0;
}

void FindTargetSlot(ImportRun& run, int net, const std::string& keyShown, const std::function<bool(int)>& matches,
                    const SlotProposal& proposal)
{
    // The merge cursor belongs to the library being left, so it is reset even if the search finds
    // the same slot again.
    RestartMerge(run);
    for (int s = 1; s <= kMaxDataSlot; ++s) {
        const DocSlot& d = run.docs[s];
        if (d.occupied() && d.netIndex == net && matches(s)) {
            run.targetSlot = s;
            return;
        }
    }
    const int free = FirstFreeDataSlot(run);
    run.sounds.playEvent(kSoundDatAddMsg);
    // The text stops in mid-sentence because each of the two messages below adds its own ending.
    const std::string head =
        "「" + ToUtf8(sj::Upper(ToSjis(run.logFileName))) + "」に「" + ToUtf8(keyShown) + "」のデータが見つかり";
    if (free == 0) {
        host().message(head + "ましたが、\nこれ以上フォームを表示できないため追加しません。", Buttons::Ok,
                       Icon::Information);
        // Libraries the user declines are not counted here, though both cases leave the target
        // slot at 0.
        ++run.librariesWithoutSlot;
        run.targetSlot = 0;
        return;
    }
    if (host().message(head + "ました。\n追加しますか？", Buttons::YesNo, Icon::Question) != Answer::Yes) {
        run.targetSlot = 0;
        return;
    }
    PrepareNewSlot(run, free, net, proposal);
    run.targetSlot = free;
}

int FirstFreeDataSlot(const ImportRun& run) { return run.docs.firstFreeDataSlot(); }

void PrepareNewSlot(ImportRun& run, int slot, int net, const SlotProposal& proposal)
{
    run.docs.release(slot);
    // The merge accepts kept numbers when their count equals the slot's record count, so those of
    // a former document could be mistaken for the new one's if they stayed.
    run.numbersLeft[static_cast<std::size_t>(slot)] = {};
    DocSlot& d = run.docs[slot];
    d.netIndex = net;
    d.command = proposal.command;
    d.msg1 = proposal.msg1;
    d.msg2 = proposal.msg2;
    // FinishSlots recognises the run's new documents by this state.
    run.docs.setState(slot, SlotState::Imported);
    d.captionName = run.networks[net].name;
    d.captionLabel = "New File";
    d.proposedName = SafeFileName(ToUtf8(proposal.fileName));
}

void LogDeletion(ImportRun& run, int slot, int pos)
{
    DocSlot& d = run.docs[slot];
    // pos counts from 1 while marks and lines count from 0. An unmarked record leaves no trace in
    // the list.
    if (pos < 1 || pos > d.lineCount() || d.marks()[static_cast<std::size_t>(pos - 1)] == kUnmarked) return;
    if (!run.deletionListPath.empty()) {
        std::string line = run.networks[std::max(0, std::min(d.netIndex, kNetworkCount))].name;
        line += ' ';
        line += d.command;
        line += ' ';
        // The text is read from the document itself, so this must run before the record is erased
        // or overwritten.
        line += d.lines()[pos - 1];
        line += "\r\n";
        const std::string error =
            AppendShared(run.deletionListPath, "[QX Kill DATA " + run.deletionListDate + "]\r\n", line);
        if (!error.empty()) run.errors.note(error);
    }
    // The mark goes even when writing the list failed or no list is kept; a second call for the
    // same record then does nothing.
    run.docs.setMark(slot, pos, kUnmarked);
}

ImportResult RunImport(ProgramState& state, const std::vector<std::string>& logs, bool showReport)
{
    ImportRun run(state.docs, state.networks, state.sounds, state.paths);
    {
        // The inner block ends the wait cursor before the errors and the report are shown.
        WaitCursor wait;
        run.savedSlot = run.docs.currentSlot();
        // The date is taken once, so a run that passes midnight keeps to one list.
        const std::string date = host().today();
        run.deletionListPath = DeletionListPath(state.paths.ProgramDir, date);
        run.deletionListDate = date;
        for (const std::string& log : logs) {
            run.logPath = log;
            run.logFileName = std::string(FileNamePart(log));
            RunOneLog(run);
        }
        // A list that holds no more than its first line is not kept.
        RemoveSharedIfShort(run.deletionListPath, 50);
        const int newest = FinishSlots(run);
        // The last new document becomes current; without one, the user's earlier window does if
        // its slot is still occupied, else none.
        run.docs.setCurrentSlot(newest != 0 ? newest : (run.docs[run.savedSlot].occupied() ? run.savedSlot : 0));
    }
    run.errors.report();
    run.sounds.playEvent(kSoundDatAdd);
    ImportResult result{run.addedCount,   run.updatedCount,
                        run.deletedCount, ImportReport(run.addedCount, run.updatedCount, run.deletedCount),
                        run.refusedCount, run.librariesWithoutSlot};
    if (result.added + result.updated + result.deleted > 0) host().countersChanged();
    if (showReport) host().message(result.report, Buttons::Ok, Icon::Information);
    return result;
}

void ImportLogsCommand(ProgramState& state)
{
    FileDialogRequest request;
    request.title = "通信ﾛｸﾞﾌｧｲﾙ";
    request.filterIndex = 4;
    request.initialDir = state.settings.LogDir;
    request.multiSelect = true;
    request.helpContext = 104;
    const auto chosen = host().openFiles(request);
    // Cancelling returns before LogDir is touched, so the remembered folder stays.
    if (!chosen || chosen->empty()) return;
    ImportChosenLogs(state, *chosen);
}

void ImportChosenLogs(ProgramState& state, const std::string& chosen)
{
    const ChosenFiles files = SplitChosenFiles(chosen);
    // The folder is stored before the run, so it is remembered even when the logs bring nothing
    // new.
    state.settings.LogDir = files.folder;
    RunImport(state, files.paths);
}

}  // namespace trovel
