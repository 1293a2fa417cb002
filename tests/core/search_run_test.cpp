// The search run: its texts, the slots it searches and passes over, the percentage, the
// result sets per network and their limits, stopping with its questions, the sounds, and the
// result windows with their files.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "core/app/program_state.h"
#include "core/data/data_file.h"
#include "core/data/doc_table.h"
#include "core/app/file_commands.h"
#include "core/net/network_table.h"
#include "core/prefs/sound_events.h"
#include "core/search/search_criteria.h"
#include "core/search/search_results.h"
#include "core/search/search_run.h"
#include "core/search/searched_records.h"
#include "core/data/read_ahead.h"
#include "core/text/codec.h"
#include "core/text/sjis.h"
#include "support/open_slot.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

using namespace trovel;
using trovel::test::ReadBytes;

namespace {

// A NIFTY-Serve record with a description (data-name field from column 40).
std::string NiftyRecord(int n, const std::string& desc)
{
    // The fixed part takes 52 characters, well inside the buffer. The data-name field starts at
    // column 40 with the file name, so the description follows it from column 53.
    char buf[96];
    // The number appears three times, so record 7 reads "    7 ABC00007 ... SMP00007.LZH". The
    // widths keep the columns in place for numbers up to 99999, which covers the fullest window of
    // 10000 records.
    std::snprintf(buf, sizeof buf, "%5d ABC%05d 96/05/03   12345   12   SMP%05d.LZH ", n, n, n);
    return buf + desc;
}

// A PC-VAN record: file name 6-17, ID 19-26, date 28-35, size 37-43, count 45-51, comment 54.
std::string PcvanRecord(int n, const std::string& desc)
{
    char buf[96];
    // The widths must add up to the columns named above: 4 digits and a space put the file name at
    // 6, and the two spaces after the count end at 53. The 4-digit number keeps this true only up
    // to 9999.
    std::snprintf(buf, sizeof buf, "%4d PC%05d.LZH  XYZ%05d 96/05/03   12345       7  ", n, n, n);
    return buf + desc;
}

// The hour is never reached, so the line limit alone ends the tick. That makes the position after
// each tick exact, whatever the speed of the machine.
constexpr TickBudget kOneLine{std::chrono::hours(1), 1};
// With no line limit given, one tick runs until the search ends or has to show a message.
constexpr TickBudget kAll{std::chrono::hours(1)};

// Each test gets a fresh program state. It fills data slots with open(), sets the request with
// Criteria(), then ticks a SearchRun by hand or through RunToEnd() and reads the outcome from the
// result slots and the scripted host.
class SearchRunTest : public ::testing::Test {
protected:
    // Must stay the first member: the three references below are bound into its state, and members
    // are initialised in the order of their declaration.
    trovel::test::ProgramHome home;
    trovel::ProgramState& state = home.state();
    trovel::DocTable& docs = state.docs;
    trovel::Settings& settings = state.settings;
    // Records messages, sounds and views as lists, and takes its replies to questions from
    // `answers`. Tests clear the lists when only later events matter.
    trovel::test::ScriptedHost ui;

    void SetUp() override { EnsureDefaultWaves(state.paths); }

    // Opens a data window for `records` in slot `slot`, as opening a file would.
    void open(int slot, int net, const std::string& command, const std::vector<std::string>& records)
    {
        DocSlot& d = trovel::test::OpenSlot(docs, slot, "data " + std::to_string(slot), net);
        // The command matters to the tests because it becomes the first 16 characters of each
        // result line taken from this slot.
        d.command = command;
        // Records are added through the table, not to the slot itself; the percentage and several
        // checks rely on the table's totals of data lines.
        for (const std::string& r : records) docs.appendRecord(slot, r);
    }
    // Records of which every `every`-th (from the first) holds "hit".
    static std::vector<std::string> Records(int n, int every, bool pcvan = false)
    {
        std::vector<std::string> out;
        for (int i = 1; i <= n; ++i) {
            // Counting starts at 1, so Records(10, 3) has hits at 1, 4, 7 and 10. An `every` of 0
            // gives no hits, and testing it first also avoids a division by zero. The Japanese
            // text puts double-byte characters in front of the searched word.
            const std::string desc = (every > 0 && (i - 1) % every == 0) ? Sj("当たり hit ") : Sj("はずれ");
            out.push_back(pcvan ? PcvanRecord(i, desc) : NiftyRecord(i, desc));
        }
        return out;
    }
    SearchRequest request;
    void Criteria(int code, std::vector<std::string> texts)
    {
        // The whole request is replaced first, so that texts from an earlier call do not stay
        // behind a shorter list.
        request = {code, {}};
        // The list must not be longer than the request's fixed set of texts; the longest used here
        // has five.
        for (std::size_t i = 0; i < texts.size(); ++i) request.texts[i] = Sj(texts[i]);
    }
    static void RunToEnd(SearchRun& run)
    {
        // The limit turns a run that keeps asking or never ends into a failure instead of a hang.
        for (int i = 0; i < 1000 && !run.closed(); ++i) run.tick(kAll);
        // A failed ASSERT leaves only this helper, not the test that called it, so the test's
        // later checks still run.
        ASSERT_TRUE(run.closed());
    }
    std::vector<std::string> soundNames() const
    {
        std::vector<std::string> out;
        // Cuts off the folder, which differs between runs. If there is no slash, rfind gives npos,
        // and adding 1 wraps to 0, which keeps the whole name.
        for (const std::string& s : ui.sounds) out.push_back(s.substr(s.rfind('/') + 1));
        return out;
    }
    std::vector<int> ResultSlotsInUse() const
    {
        std::vector<int> out;
        // Result slots have negative numbers, from kMinResultSlot (-25) up to -1. Going upwards
        // lists them in the order in which a run fills free slots.
        for (int s = kMinResultSlot; s <= -1; ++s)
            if (docs[s].occupied()) out.push_back(s);
        return out;
    }
};

}  // namespace

// The texts are ready as soon as the run is constructed, so no tick is needed and no window is
// open.
TEST_F(SearchRunTest, MethodAndConditionTexts)
{
    // The last digit of the code picks the column: 1 data name, 2 ID, 3 date, 4 size, 5 count, 6
    // file name. The first digit picks "or" (1) or "and" (2) for texts, and a lower (1) or upper
    // (2) limit for dates and numbers.
    struct Case {
        int code;
        std::vector<std::string> texts;
        const char* method;
        const char* condition;
        // Zero-based index of the last text in use, so one text gives 0 and five give 4.
        int lastIndex;
    } cases[] = {
        {11, {"abc", "def"}, "検索方法:  データ名検索", "検索条件:  abc or def", 1},
        {21, {"abc", "def", "ghi"}, "検索方法:  データ名検索", "検索条件:  abc and def and ghi", 2},
        {12, {"ABC"}, "検索方法:  ＩＤ検索", "検索条件:  ABC", 0},
        {16, {"a", "b", "c", "d", "e"}, "検索方法:  ファイル名検索", "検索条件:  a or b or c or d or e", 4},
        {13, {"96/03/31"}, "検索方法:  日付検索", "検索条件:  96/03/31 以後", 0},
        {23, {"96-03-31"}, "検索方法:  日付検索", "検索条件:  96-03-31 以前", 0},
        {14, {"1.5"}, "検索方法:  サイズ検索", "検索条件:  1.5 以上", 0},
        {24, {"100"}, "検索方法:  サイズ検索", "検索条件:  100 以下", 0},
        {15, {"10"}, "検索方法:  参照数検索", "検索条件:  10 以上", 0},
        {25, {"10"}, "検索方法:  参照数検索", "検索条件:  10 以下", 0},
    };
    for (const Case& c : cases) {
        Criteria(c.code, c.texts);
        SearchRun run(docs, state.networks, state.sounds, request);
        EXPECT_EQ(ToUtf8(run.methodText()), c.method) << c.code;
        EXPECT_EQ(ToUtf8(run.conditionText()), c.condition) << c.code;
        EXPECT_EQ(run.lastTextIndex(), c.lastIndex) << c.code;
        EXPECT_EQ(ToUtf8(run.hitText()), "該当データ数:  0");
        // With no windows open there are no lines to divide by, and the percentage must still be
        // 0.
        EXPECT_EQ(run.percentText(), "0%");
    }
}

TEST_F(SearchRunTest, TwoNetworksGiveTwoResultSetsAndTwoWindows)
{
    open(1, kNifty, "FSAMPLE/3", Records(10, 3));
    open(2, kPcvan, "PCVAN-LIB-WITH-A-LONG-NAME", Records(4, 2, true));
    // The records hold "hit" in small letters; finding them with capitals shows that case is
    // ignored, while the condition text keeps what was typed.
    Criteria(11, {"HIT"});
    SearchRun run(docs, state.networks, state.sounds, request);
    RunToEnd(run);
    EXPECT_TRUE(run.completed());
    // Records 1, 4, 7 and 10 of the first window, and 1 and 3 of the second.
    EXPECT_EQ(run.HitCount, 4 + 2);
    EXPECT_EQ(ToUtf8(run.hitText()), "該当データ数:  6");
    EXPECT_EQ(run.percentText(), "100%");
    EXPECT_EQ(run.ProcessedLines, 14);
    EXPECT_EQ(soundNames(), std::vector<std::string>{"tada.wav"});
    EXPECT_TRUE(ui.messages.empty());

    // A network gets the first free result slot at its first hit, so NIFTY-Serve from slot 1 comes
    // before PC-VAN from slot 2.
    ASSERT_EQ(ResultSlotsInUse(), (std::vector<int>{-25, -24}));
    const DocSlot& nifty = docs[-25];
    const DocSlot& pcvan = docs[-24];
    EXPECT_EQ(run.results(), (std::vector<int>{-25, -24}));
    EXPECT_EQ(nifty.state(), SlotState::Open);
    EXPECT_EQ(nifty.netIndex, kNifty);
    EXPECT_EQ(pcvan.netIndex, kPcvan);
    EXPECT_EQ(docs.resultWindowCount(), 2);
    EXPECT_EQ(ToUtf8(nifty.msg1), "検索方法:  データ名検索");
    EXPECT_EQ(ToUtf8(nifty.msg2), "検索条件:  HIT");
    // A result has no file until it is saved.
    EXPECT_TRUE(nifty.path.empty());
    ASSERT_EQ(nifty.lineCount(), 4);
    ASSERT_EQ(pcvan.lineCount(), 2);
    // The command padded or cut to 16 characters, then the record unchanged.
    EXPECT_EQ(nifty.lines()[1], "FSAMPLE/3       " + std::string(docs[1].lines()[3]));
    EXPECT_EQ(pcvan.lines()[1], "PCVAN-LIB-WITH-A" + std::string(docs[2].lines()[2]));
    EXPECT_EQ(nifty.linkSlot, (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(nifty.linkLine, (std::vector<int>{1, 4, 7, 10}));
    EXPECT_EQ(pcvan.linkLine, (std::vector<int>{1, 3}));
    for (int i = 1; i <= nifty.lineCount(); ++i) EXPECT_TRUE(IsLinkLive(docs, -25, i));
    // The data windows' totals are not touched by results.
    EXPECT_EQ(docs.totals().lineCount, 14);

    // Drops what was recorded during the search, so that only the opening of the result windows is
    // compared below.
    ui.views.clear();
    OpenSearchResults(docs, run.results());
    EXPECT_EQ(ToUtf8(docs[-25].caption()), "NIFTY-Serve [検索結果]");
    // The "*" marks a window that has not been saved; the caption goes without it.
    EXPECT_EQ(ToUtf8(docs[-25].title()), "*NIFTY-Serve [検索結果]");
    EXPECT_EQ(ToUtf8(docs[-24].title()), "*PC-VAN [検索結果]");
    EXPECT_EQ(docs[-24].topLine, 1);
    // Windows are opened in the order of results(), which leaves the last one current.
    EXPECT_EQ(docs.currentSlot(), -24);
    const std::vector<std::string> created = [&] {
        std::vector<std::string> out;
        for (const std::string& v : ui.views)
            if (v.rfind("create", 0) == 0) out.push_back(v);
        return out;
    }();
    EXPECT_EQ(created, (std::vector<std::string>{"create -25", "create -24"}));
}

TEST_F(SearchRunTest, HitsOfANetworkStayInItsSetWhenOthersComeBetween)
{
    open(1, kNifty, "LIB1", Records(2, 1));
    open(2, kPcvan, "PLIB", Records(2, 1, true));
    open(3, kNifty, "LIB3", Records(2, 1));
    // A result window from before takes the first result slot.
    trovel::test::OpenSlot(docs, -25, Sj("NIFTY-Serve [検索結果]"), kNifty);
    Criteria(11, {"hit"});
    SearchRun run(docs, state.networks, state.sounds, request);
    RunToEnd(run);
    ASSERT_EQ(ResultSlotsInUse(), (std::vector<int>{-25, -24, -23}));
    const DocSlot& nifty = docs[-24];
    // results() lists only the sets of this run; the older window in -25 is neither listed nor
    // added to, although it belongs to the same network.
    ASSERT_EQ(run.results(), (std::vector<int>{-24, -23}));
    ASSERT_EQ(nifty.lineCount(), 4);
    EXPECT_EQ(nifty.lines()[0].substr(0, 16), "LIB1            ");
    EXPECT_EQ(nifty.lines()[2].substr(0, 16), "LIB3            ");
    // The hits are met in the order of slots 1, 2, 3, yet slot 3's lines are added to the set
    // begun by slot 1 and the PC-VAN hits stay out of it.
    EXPECT_EQ(nifty.linkSlot, (std::vector<int>{1, 1, 3, 3}));
    EXPECT_EQ(docs[-23].netIndex, kPcvan);
    EXPECT_EQ(docs[-23].lineCount(), 2);
}

TEST_F(SearchRunTest, SlotsNotSearchedCountInThePercentageWhenPassed)
{
    // Slot 1: no network; slot 2: NIFTY-Serve; slot 3: People, which has no ID column, with
    // records that hold the searched text where NIFTY-Serve's ID column would be.
    open(1, 0, "", Records(20, 1));
    // No record here holds "hit" in its description. That makes no difference, since this test
    // searches the ID column.
    open(2, kNifty, "LIB", Records(20, 0));
    open(3, kPeople, "PEO", Records(40, 1));
    open(4, kNifty, "LIB4", Records(20, 5));
    Criteria(12, {"abc0"});
    SearchRun run(docs, state.networks, state.sounds, request);
    // The constructor already moves on to the first slot that can be searched.
    EXPECT_EQ(run.ScanSlot, 2);
    EXPECT_EQ(run.ProcessedLines, 20);  // slot 1, passed before the first tick

    run.tick(kOneLine);
    EXPECT_EQ(run.linesInLastTick(), 1);
    EXPECT_EQ(run.ProcessedLines, 21);
    EXPECT_EQ(run.percentText(), "21%");  // 21 of 100

    // Through slot 2; the next line is the first of slot 4, and slot 3 counts as passed.
    for (int i = 0; i < 19; ++i) run.tick(kOneLine);
    EXPECT_EQ(run.ProcessedLines, 40);
    run.tick(kOneLine);
    EXPECT_EQ(run.ScanSlot, 4);
    EXPECT_EQ(run.ScanLine, 1);
    // The 40 lines before, the 40 of slot 3 added in one step, and the first line of slot 4.
    EXPECT_EQ(run.ProcessedLines, 81);
    EXPECT_EQ(run.percentText(), "81%");

    int highest = 0;
    // One line per tick, so that a percentage above 100 at any step would be noticed, not just at
    // the end.
    while (!run.closed()) {
        run.tick(kOneLine);
        highest = std::max(highest, run.percent());
    }
    EXPECT_EQ(highest, 100);
    EXPECT_EQ(run.ProcessedLines, docs.totals().lineCount);
    // Only the records of slots 2 and 4 were searched: every one has an ID ABC000nn.
    EXPECT_EQ(run.HitCount, 20 + 20);
    EXPECT_EQ(docs[-25].linkSlot.front(), 2);
    EXPECT_EQ(docs[-25].linkSlot.back(), 4);
}

TEST_F(SearchRunTest, AnEmptyWindowIsPassedOver)
{
    open(1, kNifty, "EMPTY", {});
    open(2, kNifty, "LIB", Records(3, 1));
    Criteria(11, {"hit"});
    SearchRun run(docs, state.networks, state.sounds, request);
    RunToEnd(run);
    EXPECT_EQ(run.HitCount, 3);
    // The empty slot 1 neither ends the run nor leaves a link.
    EXPECT_EQ(docs[-25].linkSlot, (std::vector<int>{2, 2, 2}));
}

TEST_F(SearchRunTest, ARunWithoutHitsEndsWithItsSoundAndOpensNothing)
{
    open(1, kNifty, "LIB", Records(5, 0));
    Criteria(11, {"hit"});
    SearchRun run(docs, state.networks, state.sounds, request);
    RunToEnd(run);
    EXPECT_TRUE(run.completed());
    // The end sound belongs to completing the run, not to finding something.
    EXPECT_EQ(soundNames(), std::vector<std::string>{"tada.wav"});
    EXPECT_TRUE(ResultSlotsInUse().empty());
    EXPECT_TRUE(run.results().empty());
    OpenSearchResults(docs, run.results());
    EXPECT_TRUE(ui.views.empty());
    EXPECT_EQ(docs.resultWindowCount(), 0);
}

TEST_F(SearchRunTest, SoundsFollowTheSwitchAndTheTable)
{
    open(1, kNifty, "LIB", Records(5, 0));
    Criteria(11, {"hit"});
    // Two separate ways to silence the run: the general switch, and the entry "not" for this one
    // event. Each is tried with the other setting allowing sound.
    settings.SoundVis = false;
    {
        SearchRun run(docs, state.networks, state.sounds, request);
        RunToEnd(run);
    }
    settings.SoundVis = true;
    settings.SoundWaves[kSoundSearchEnd] = "not";
    {
        SearchRun run(docs, state.networks, state.sounds, request);
        RunToEnd(run);
    }
    EXPECT_TRUE(ui.sounds.empty());
}

TEST_F(SearchRunTest, StoppingAsksAtTheNextTick)
{
    open(1, kNifty, "LIB", Records(50, 2));
    Criteria(11, {"hit"});

    struct Case {
        const char* what;
        std::vector<Answer> answers;
        std::vector<std::string> questions;
        bool keeps;
    } cases[] = {
        {"No goes on", {Answer::No}, {kStopQuestion}, false},
        {"Yes, then keep the results", {Answer::Yes, Answer::Yes}, {kStopQuestion, kKeepResultsQuestion}, true},
        {"Yes, then throw them away", {Answer::Yes, Answer::No}, {kStopQuestion, kKeepResultsQuestion}, false},
    };
    for (const Case& c : cases) {
        ui.messages.clear();
        ui.sounds.clear();
        // Replies are used up in order: the first for stopping, the second for keeping the
        // results. The second question comes only after a Yes.
        ui.answers.assign(c.answers.begin(), c.answers.end());
        SearchRun run(docs, state.networks, state.sounds, request);
        for (int i = 0; i < 5; ++i) run.tick(kOneLine);
        EXPECT_EQ(run.HitCount, 3) << c.what;
        run.requestStop();
        EXPECT_TRUE(ui.messages.empty()) << c.what;  // nothing happens before the next tick
        run.tick(kOneLine);
        ASSERT_EQ(ui.messageTexts(), c.questions) << c.what;
        EXPECT_EQ(ui.messages[0].buttons, Buttons::YesNo);
        EXPECT_EQ(ui.messages[0].icon, Icon::Question);
        EXPECT_EQ(soundNames(), std::vector<std::string>{"chord.wav"}) << c.what;
        if (c.answers.front() == Answer::No) {
            // The tick went on with the next line.
            EXPECT_FALSE(run.closed()) << c.what;
            // No must clear the request, or the following tick would ask again.
            EXPECT_EQ(run.StopFlag, 0);
            EXPECT_EQ(run.ScanLine, 6);
            RunToEnd(run);
            EXPECT_EQ(run.HitCount, 25);
            EXPECT_EQ(docs.resultWindowCount(), 1);
        } else {
            EXPECT_TRUE(run.closed()) << c.what;
            // A stopped run is closed but not completed, whether its results are kept or not.
            EXPECT_FALSE(run.completed());
            if (c.keeps) {
                ASSERT_EQ(ResultSlotsInUse(), std::vector<int>{-25}) << c.what;
                EXPECT_EQ(docs[-25].lineCount(), 3);
                EXPECT_EQ(docs[-25].netIndex, kNifty);
                EXPECT_EQ(docs.resultWindowCount(), 1);
            } else {
                EXPECT_TRUE(ResultSlotsInUse().empty()) << c.what;
                EXPECT_EQ(docs.resultWindowCount(), 0);
                // Throwing away empties the slot's lines and links too, so the next set in that
                // slot does not start with old ones.
                EXPECT_TRUE(docs[-25].lines().empty());
                EXPECT_TRUE(docs[-25].linkSlot.empty());
            }
        }
        // Frees the result slots for the next case, which expects its set in -25 again.
        for (int s = kMinResultSlot; s <= -1; ++s) docs.release(s);
    }
}

TEST_F(SearchRunTest, StoppingWithoutHitsAsksOnce)
{
    open(1, kNifty, "LIB", Records(10, 0));
    Criteria(11, {"hit"});
    SearchRun run(docs, state.networks, state.sounds, request);
    run.tick(kOneLine);
    run.requestStop();
    ui.answers = {Answer::Yes};
    run.tick(kOneLine);
    EXPECT_TRUE(run.closed());
    // With no results there is nothing to keep, so the second question is left out.
    EXPECT_EQ(ui.messageTexts(), std::vector<std::string>{kStopQuestion});
    EXPECT_EQ(soundNames(), std::vector<std::string>{"chord.wav"});
    // A closed run does nothing more.
    run.tick(kAll);
    EXPECT_EQ(ui.messages.size(), 1u);
}

// Neither window can be searched by size: one network lacks the column and the other window has no
// network.
TEST_F(SearchRunTest, NoWindowWithTheColumnAsksToStopUntilYes)
{
    open(1, kPeople, "PEO", Records(10, 1));  // People has no size column
    open(2, 0, "", Records(10, 1));
    Criteria(14, {"1"});
    SearchRun run(docs, state.networks, state.sounds, request);
    // One past the last data slot, 50: the constructor passed over all slots without finding one
    // to search.
    EXPECT_EQ(run.ScanSlot, 51);
    run.tick(kAll);
    ASSERT_EQ(ui.messageTexts(), std::vector<std::string>{kNoColumnMessage});
    EXPECT_EQ(ui.messages[0].icon, Icon::Critical);
    // The message itself requests the stop, so the next tick begins with the stop question.
    EXPECT_EQ(run.StopFlag, 1);
    EXPECT_FALSE(run.closed());

    ui.answers = {Answer::No};
    run.tick(kAll);  // the stop question, No, and the message again
    // No clears the request, the tick goes on, again finds no slot to search, and shows the
    // message once more. Only a Yes ends this cycle.
    EXPECT_EQ(ui.messageTexts(), (std::vector<std::string>{kNoColumnMessage, kStopQuestion, kNoColumnMessage}));
    ui.answers = {Answer::Yes};
    run.tick(kAll);
    EXPECT_TRUE(run.closed());
    EXPECT_EQ(ui.messages.size(), 4u);
    EXPECT_TRUE(ResultSlotsInUse().empty());
}

TEST_F(SearchRunTest, ASetStopsGrowingAt10000LinesWithoutAWord)
{
    // This window alone fills the NIFTY-Serve set, so the five hits of slot 2 have no room left,
    // while PC-VAN starts a set of its own.
    open(1, kNifty, "BIG", Records(kMaxRecords, 1));
    open(2, kNifty, "MORE", Records(5, 1));
    open(3, kPcvan, "P", Records(2, 1, true));
    Criteria(11, {"hit"});
    // Every record matches, so that the run may also be told so and take them unmatched.
    for (const bool recordsMatched : {false, true}) {
        SCOPED_TRACE(recordsMatched);
        SearchRun run(docs, state.networks, state.sounds, request, -1, recordsMatched);
        RunToEnd(run);
        EXPECT_TRUE(ui.messages.empty());
        // Hits beyond the limit are not counted either: 10000 and 2, not 10007.
        EXPECT_EQ(run.HitCount, kMaxRecords + 2);
        EXPECT_EQ(docs[-25].lineCount(), kMaxRecords);
        EXPECT_EQ(docs[-25].linkSlot.back(), 1);
        EXPECT_EQ(docs[-25].linkLine.back(), kMaxRecords);
        EXPECT_EQ(docs[-24].lineCount(), 2);
        // Without this the second pass would find -25 and -24 taken and put its sets elsewhere.
        for (const int r : run.results()) docs.release(r);
    }
}

TEST_F(SearchRunTest, WorkerThreadsChangeNothingARunShows)
{
    // Fifty windows of two networks and one without a network, one empty; the NIFTY-Serve
    // hits run past the 10000 lines of a set. Every tick passes at most 997 records, so that
    // the ticks of each run can be compared.
    for (int s = 1; s <= kMaxDataSlot; ++s) {
        // Every fifth slot is PC-VAN, slot 7 has no network and slot 9 no records. Window sizes
        // differ from slot to slot, so ticks of 997 lines end at ever different places in them.
        const bool pcvan = s % 5 == 0;
        const int net = s == 7 ? 0 : pcvan ? kPcvan : kNifty;
        open(s, net, "LIB" + std::to_string(s),
             s == 9 ? std::vector<std::string>{} : Records(1000 + 37 * s, s % 4 + 1, pcvan));
    }
    Criteria(11, {"hit"});
    struct Tick {
        int slot, line, hits, percent;
        long long processed;
        // Compares all fields, so two runs agree only if position, hits and percentage match after
        // each tick.
        bool operator==(const Tick&) const = default;
    };
    struct Outcome {
        std::vector<Tick> ticks;
        std::vector<std::vector<std::string>> lines;
        std::vector<std::vector<int>> links;
    };
    auto runWith = [&](int workers) {
        Outcome out;
        SearchRun run(docs, state.networks, state.sounds, request, workers);
        while (!run.closed()) {
            // The line limit, not the clock, has to end the tick; otherwise the ticks of two runs
            // could not be compared one by one.
            run.tick({std::chrono::hours(1), 997});
            out.ticks.push_back({run.ScanSlot, run.ScanLine, run.HitCount, run.percent(), run.ProcessedLines});
        }
        for (const int r : run.results()) {
            std::vector<std::string> lines;
            // Copies the text into strings, because the slot is released below.
            for (int i = 0; i < docs[r].lineCount(); ++i) lines.emplace_back(docs[r].lines()[i]);
            out.lines.push_back(lines);
            out.links.push_back(docs[r].linkSlot);
            out.links.push_back(docs[r].linkLine);
            docs.release(r);
        }
        return out;
    };
    // The run without workers is the measure for the others, and is itself checked against a plain
    // loop first.
    const Outcome alone = runWith(0);

    // The sets as the rule gives them, record by record in slot order, up to 10000 a network.
    std::vector<std::string> nifty, pcvan;
    for (int s = 1; s <= kMaxDataSlot; ++s) {
        const DocSlot& d = docs[s];
        if (d.netIndex == 0) continue;
        std::vector<std::string>& set = d.netIndex == kNifty ? nifty : pcvan;
        for (int i = 0; i < d.lineCount(); ++i)
            if (set.size() < kMaxRecords && MatchRecord(state.networks, request, d.lines()[i], d.netIndex))
                set.push_back(CommandColumn(d.command) + std::string(d.lines()[i]));
    }
    // Makes sure that the limit is really reached; with fewer hits the test would say nothing
    // about it.
    ASSERT_EQ(nifty.size(), static_cast<std::size_t>(kMaxRecords));
    EXPECT_EQ(alone.lines, (std::vector<std::vector<std::string>>{nifty, pcvan}));
    // Lines past the limit and lines without a network still count as processed.
    EXPECT_EQ(alone.ticks.back().processed, docs.totals().lineCount);

    for (const int workers : {1, 3, 7}) {
        const Outcome shared = runWith(workers);
        EXPECT_TRUE(shared.ticks == alone.ticks) << workers << " workers";
        EXPECT_EQ(shared.lines, alone.lines) << workers << " workers";
        EXPECT_EQ(shared.links, alone.links) << workers << " workers";
    }
}

TEST_F(SearchRunTest, FilesKeptToTheRecordsSearchedForGiveTheSameResults)
{
    // Records numbered upwards (the file is reversed when opened), marks, a TAB, two networks
    // and a file of an unknown network; the search finds a string in some records of each.
    auto file = [&](const std::string& name, const std::string& head, const std::vector<std::string>& records) {
        std::string bytes = head;
        for (const std::string& r : records) bytes += r + "\r\n";
        return home.dir().write(name, bytes);
    };
    std::vector<std::string> up, down, pc;
    for (int i = 1; i <= 300; ++i) {
        up.push_back(NiftyRecord(i, i % 7 == 0 ? "hit\tup" : "miss"));
        // Numbered downwards from 300 to 1, with "*" in front of each third record. A hit at each
        // fifth means that some hits are marked and some are not.
        down.push_back((i % 3 == 0 ? "*" : "") + NiftyRecord(301 - i, i % 5 == 0 ? "a HIT" : "miss"));
        pc.push_back(PcvanRecord(i, i % 4 == 0 ? "Hit pc" : "miss"));
    }
    const std::vector<std::string> paths = {
        file("UP.DAT", "NetName=NIFTY-Serve\r\nCommand=UP\r\n", up),
        file("DOWN.DAT", "NetName=NIFTY-Serve\r\nCommand=DOWN\r\n", down),
        file("X.DAT", "NetName=Unknown\r\n", up),
        file("PC.DAT", "NetName=PC-VAN\r\nCommand=PC\r\n", pc),
    };
    // The second text occurs nowhere. Code 11 joins with "or", so "hit" alone decides, but the
    // matcher has to handle both texts.
    Criteria(11, {"hit", "zzz"});
    const RecordMatcher matcher(state.networks, request.code, request.texts, LastTextIndex(request));
    const auto none = [](int) { return false; };

    // Kept after reading each file whole, and kept while reading it in small pieces (a record
    // spans pieces), as the batch search reads.
    auto openKept = [&](DocTable& table, bool inPieces) {
        const auto read = [&](const std::string& path, ByteBuffer& bytes) {
            // Each read works on its own copy, as the reader takes a matcher it may change.
            RecordMatcher own = matcher;
            std::optional<DocumentFile> d;
            if (inPieces) d = ReadSearchedRecords(path, state.networks, own, bytes, 100);
            // If reading in pieces gives no document, the file is read whole and cut down
            // afterwards, just as when inPieces is false.
            if (d) return d;
            d = ReadForItsKind(path, state.networks, bytes);
            if (d) KeepSearchedRecords(*d, matcher);
            return d;
        };
        ReadAhead ahead(paths, state.networks, read, 2);
        // The slot number goes up only when a file was opened, so a file that is not opened leaves
        // no gap.
        int slot = 1;
        for (const std::string& path : paths)
            if (OpenDocument(table, slot, path, state.networks, state.sounds, none, &ahead) == LoadResult::Opened)
                ++slot;
        EXPECT_TRUE(ahead.handedAll());
    };
    DocTable kept, streamed;
    openKept(kept, false);
    openKept(streamed, true);
    int slot = 1;
    for (const std::string& path : paths)
        if (OpenDocument(docs, slot, path, state.networks, state.sounds, none) == LoadResult::Opened) ++slot;
    // Shows that records were really left out; otherwise equal results would prove nothing.
    EXPECT_LT(kept.totals().lineCount, docs.totals().lineCount);

    auto results = [&](DocTable& table, bool recordsMatched = false) {
        SearchRun run(table, state.networks, state.sounds, request, 0, recordsMatched);
        RunToEnd(run);
        std::vector<std::vector<std::string>> out;
        // Goes by results() instead of fixed slots, because a table is searched twice and the sets
        // of the first search are still there. Links are not compared: leaving records out changes
        // the line numbers.
        for (const int r : run.results()) {
            std::vector<std::string> lines;
            for (int i = 0; i < table[r].lineCount(); ++i) lines.emplace_back(table[r].lines()[i]);
            out.push_back(lines);
        }
        return out;
    };
    const auto whole = results(docs);
    // UP and DOWN share the NIFTY-Serve set, and PC-VAN has the other.
    ASSERT_EQ(whole.size(), 2u);
    EXPECT_EQ(whole[0].front().substr(0, 16), "UP              ");  // newest first: 294 of UP
    EXPECT_NE(whole[0].front().find("  294 "), std::string::npos);
    EXPECT_EQ(results(kept), whole);
    EXPECT_EQ(results(streamed), whole);
    // Kept records need not be matched again.
    EXPECT_EQ(results(kept, true), whole);
    EXPECT_EQ(results(streamed, true), whole);
}

TEST_F(SearchRunTest, NoFreeResultSlot)
{
    // 24 result windows are open: the first network gets the last slot, the second none.
    for (int s = kMinResultSlot; s <= -2; ++s) trovel::test::OpenSlot(docs, s, "open [result]");
    open(1, kNifty, "LIB", Records(3, 1));
    open(2, kPcvan, "PLIB", Records(3, 1, true));
    Criteria(11, {"hit"});
    SearchRun run(docs, state.networks, state.sounds, request);
    run.tick(kAll);
    // The first network's three hits fit in the last free slot, -1; the message comes at the first
    // hit of the second network.
    ASSERT_EQ(ui.messageTexts(), std::vector<std::string>{kNoFreeSlotMessage});
    EXPECT_EQ(ui.messages[0].icon, Icon::Critical);
    EXPECT_EQ(run.StopFlag, 1);
    // The hit that found no slot is not counted.
    EXPECT_EQ(run.HitCount, 3);
    // The tick ended at the hit that found no slot.
    EXPECT_EQ(run.ScanSlot, 2);
    EXPECT_EQ(run.ScanLine, 1);

    // Yes to stopping and Yes to keeping: the set that did get a slot survives.
    ui.answers = {Answer::Yes, Answer::Yes};
    run.tick(kAll);
    EXPECT_TRUE(run.closed());
    EXPECT_EQ(run.results(), std::vector<int>{-1});
    EXPECT_EQ(docs[-1].netIndex, kNifty);
    EXPECT_EQ(docs[-1].lineCount(), 3);
    EXPECT_EQ(docs.resultWindowCount(), 25);
}

TEST_F(SearchRunTest, ATickHandlesLinesForItsTimeAndAtLeastOne)
{
    open(1, kNifty, "LIB", Records(3000, 7));
    Criteria(11, {"hit"});
    SearchRun run(docs, state.networks, state.sounds, request);
    // Even with no time at all a tick handles one line, so a run cannot stand still.
    run.tick({std::chrono::nanoseconds(0)});
    EXPECT_EQ(run.linesInLastTick(), 1);
    run.tick({std::chrono::hours(1), 100});
    EXPECT_EQ(run.linesInLastTick(), 100);
    EXPECT_EQ(run.ScanLine, 101);
    run.tick({std::chrono::hours(1)});
    // The rest of the 3000 after 1 and 100 lines.
    EXPECT_EQ(run.linesInLastTick(), 2899);
    EXPECT_TRUE(run.closed());  // the tick that reaches the end completes the run
    EXPECT_TRUE(run.completed());
    // Hits at 1, 8, 15 and so on; adding 6 rounds the division up, which gives 429.
    EXPECT_EQ(run.HitCount, (3000 + 6) / 7);
}

TEST_F(SearchRunTest, CommandColumn)
{
    EXPECT_EQ(CommandColumn("FSAMPLE/3"), "FSAMPLE/3       ");
    EXPECT_EQ(CommandColumn(""), std::string(16, ' '));
    EXPECT_EQ(CommandColumn("0123456789ABCDEFGHIJ"), "0123456789ABCDEF");
    // Sixteen characters, whatever their bytes.
    EXPECT_EQ(CommandColumn(Sj("ＦＯＲＵＭ")), Sj("ＦＯＲＵＭ") + std::string(11, ' '));
    // Seventeen double-byte characters are cut to 16, which is 32 bytes. Cutting by bytes would
    // leave only eight.
    EXPECT_EQ(sj::Len(CommandColumn(Sj("一二三四五六七八九十一二三四五六七"))), 16);
}

TEST_F(SearchRunTest, AResultIsSavedAsAResultFileAndReopenedWithItsLinks)
{
    const std::string dir = home.dir().path().string();
    const std::vector<std::string> records = {NiftyRecord(3, "hit one"), NiftyRecord(2, "miss"),
                                              NiftyRecord(1, "hit two")};
    open(1, kNifty, "FSAMPLE/3", records);
    Criteria(11, {"hit"});
    {
        SearchRun run(docs, state.networks, state.sounds, request);
        RunToEnd(run);
        OpenSearchResults(docs, run.results());
    }
    DocSlot& r = docs[-25];
    // Gives the unsaved result a file name, which saving then writes to.
    r.path = dir + "/RESULT.DAT";
    ASSERT_TRUE(SaveDocument(docs, -25, state.networks, settings));
    EXPECT_EQ(ToUtf8(r.title()), "NIFTY-Serve [検索結果]");  // saved: no "*"
    // The file holds the network, both texts and the result lines, but no links; these have to be
    // found anew when it is opened.
    const std::string expected = "[ZA200 Search DAT]\r\nNetName=NIFTY-Serve\r\n" + Sj("Msg1=検索方法:  データ名検索") +
                                 "\r\n" + Sj("Msg2=検索条件:  hit") + "\r\nFSAMPLE/3       " + records[0] +
                                 "\r\nFSAMPLE/3       " + records[2] + "\r\n";
    EXPECT_EQ(ReadBytes(r.path), expected);

    // A second data window with the same records: reopening links to the first equal record.
    open(2, kNifty, "COPY", records);
    ASSERT_TRUE(CloseDocument(state, -25));
    EXPECT_EQ(docs.resultWindowCount(), 0);
    OpenedFiles opened;
    OpenOneFile(state, dir + "/RESULT.DAT", opened);
    ASSERT_EQ(docs.resultWindowCount(), 1);
    const DocSlot& again = docs[-25];
    EXPECT_EQ(ToUtf8(again.caption()), "NIFTY-Serve [検索結果]");
    EXPECT_EQ(again.lineCount(), 2);
    // Both windows hold equal records, and slot 1 comes first. The links are found by comparing
    // text, since the file names neither slot nor line.
    EXPECT_EQ(again.linkSlot, (std::vector<int>{1, 1}));
    EXPECT_EQ(again.linkLine, (std::vector<int>{1, 3}));
    EXPECT_EQ(ToUtf8(again.msg2), "検索条件:  hit");

    // After the source record changes the line is no longer live.
    docs.setRecordText(1, 0, NiftyRecord(3, "changed"));
    // The record was changed at index 0, while result lines count from 1. The equal record in slot
    // 2 does not help: the link stays with slot 1 and is not looked up again.
    EXPECT_FALSE(IsLinkLive(docs, -25, 1));
    EXPECT_TRUE(IsLinkLive(docs, -25, 2));
}
