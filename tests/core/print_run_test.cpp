// Printing a document: the heading of each copy, the lines, the job per copy, the caption, the
// percentage, stopping with its question, the sounds, errors of the printer, and the font
// commands that write section "Font".
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/app/font_command.h"
#include "core/app/program_state.h"
#include "core/app/settings.h"
#include "core/data/print_run.h"
#include "core/platform/profile.h"
#include "core/prefs/sound_events.h"
#include "core/text/codec.h"
#include "support/open_slot.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

using namespace trovel;

namespace {

// An hour never runs out in a test, so the line count alone ends a tick. The heading does not use
// it up: the first tick of a copy prints the heading and record 1.
constexpr PrintBudget kOneLine{std::chrono::hours(1), 1};
// Leaves the line count at its default, so a tick runs to the end of its copy.
constexpr PrintBudget kAll{std::chrono::hours(1)};

// A printer that notes what it is sent, as "begin", "end", "abort" and the lines (UTF-8); it
// fails on the line `failAt` (counted from 1) when that is set.
class RecordingOutput : public PrintOutput {
public:
    std::vector<std::string> events;
    int failAt = 0;
    void beginJob() override { events.push_back("begin"); }
    void printLine(std::string_view sjis) override
    {
        // Counting goes up before the comparison, so the first line is 1 and a failAt of 0 never
        // matches. The count runs on across jobs, and the failing line itself is not noted.
        if (++lines_ == failAt) throw std::runtime_error("プリンタの用紙がありません。");
        events.push_back(ToUtf8(sjis));
    }
    void endJob() override { events.push_back("end"); }
    void abortJob() noexcept override { events.push_back("abort"); }

private:
    int lines_ = 0;
};

// The number appears in three columns, so every line is distinct and a missing or swapped record
// shows in the comparison.
std::string Record(int n)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%5d ABC%05d 96/05/03   12345   12   SMP%05d.LZH", n, n, n);
    return buf;
}

class PrintRunTest : public ::testing::Test {
protected:
    // The order of these members matters: state refers into home and docs into state, and members
    // are initialised in the order of their declaration.
    trovel::test::ProgramHome home;
    ProgramState& state = home.state();
    DocTable& docs = state.docs;
    trovel::test::ScriptedHost ui;
    RecordingOutput out;

    void SetUp() override { EnsureDefaultWaves(state.paths); }

    // A NIFTY-Serve data window with `records` records, the first one marked.
    void openData(int slot, int records)
    {
        DocSlot& d = trovel::test::OpenSlot(docs, slot, Sj("NIFTY-Serve [LIB1.DAT]"), kNifty);
        d.msg1 = Sj("＜テストフォーラム＞");
        for (int i = 1; i <= records; ++i) docs.appendRecord(slot, Record(i), i == 1 ? kNewMark : kUnmarked);
    }
    PrintRun run(int slot, int copies) { return PrintRun(docs, state.networks, state.sounds, ui, slot, copies, out); }
    std::string heading() const { return ToUtf8(state.networks[kNifty].heading); }
    bool played(const std::string& wave) const
    {
        // Looks for the name anywhere in the entry, so a folder in front of it does not matter.
        for (const std::string& s : ui.sounds)
            if (s.find(wave) != std::string::npos) return true;
        return false;
    }
};

// A copy is a whole job of its own, with begin, heading and end, so two copies give the same
// events twice.
TEST_F(PrintRunTest, EachCopyIsAJobWithItsHeadingAndEveryRecord)
{
    openData(1, 3);
    PrintRun r = run(1, 2);
    std::vector<std::string> captions;
    std::vector<int> percentAtCopyEnd;
    while (!r.closed()) {
        // Caption and copy are read before the tick, as the tick may move on to the next copy. One
        // caption is taken per tick, so their number is also the number of ticks.
        captions.push_back(r.caption());
        const int copy = r.copy();
        r.tick(kOneLine);
        // The percentage covers the whole run: after copy 1, three of six records are printed,
        // which is 50.
        if (r.copy() != copy || r.closed()) percentAtCopyEnd.push_back(r.percent());
    }
    const std::string first = "ネット名：NIFTY-Serve        ファイル名：LIB1.DAT";
    const std::vector<std::string> copy = {"begin",   first, "＜テストフォーラム＞", heading(), Record(1), Record(2),
                                           Record(3), "end"};
    std::vector<std::string> both = copy;
    both.insert(both.end(), copy.begin(), copy.end());
    EXPECT_EQ(out.events, both);  // the mark of record 1 is not printed; msg2 is empty
    EXPECT_EQ(captions.front(), "印刷中 - (1部目/全2部)");
    EXPECT_EQ(captions.back(), "印刷中 - (2部目/全2部)");
    EXPECT_EQ(percentAtCopyEnd, (std::vector<int>{50, 100}));
    // 3 lines and the end of copy 1, 3 lines and the end of copy 2.
    EXPECT_EQ(captions.size(), 8u);
    EXPECT_TRUE(r.completed());
    // Six records give 17, 33, 50, 67, 83 and 100. The two ticks that only end a copy change
    // nothing.
    EXPECT_EQ(r.percentChanges(), 6);
    EXPECT_TRUE(ui.messages.empty());
}

// With no records the printer is not even sent a begin, and the percentage stays at 0. The run
// still counts as finished, so the end sound is played.
TEST_F(PrintRunTest, ADocumentWithoutRecordsPrintsNothingAndTakesOneTickPerCopy)
{
    state.settings.SoundWaves[kSoundPrintEnd] = "tada.wav";
    openData(1, 0);
    PrintRun r = run(1, 2);
    r.tick(kAll);
    EXPECT_FALSE(r.closed());
    EXPECT_EQ(r.caption(), "印刷中 - (2部目/全2部)");
    r.tick(kAll);
    EXPECT_TRUE(r.closed());
    EXPECT_TRUE(out.events.empty());
    EXPECT_EQ(r.percentText(), "0%");
    EXPECT_TRUE(played("tada.wav"));
}

TEST_F(PrintRunTest, ATickPrintsWithinItsBudgetAndEndsWithItsCopy)
{
    openData(1, 500);
    PrintRun r = run(1, 2);
    // A budget of no time still prints one line: the heading's three lines and record 1.
    r.tick(PrintBudget{std::chrono::nanoseconds(0)});
    EXPECT_EQ(r.linesInLastTick(), 4);
    EXPECT_EQ(r.record(), 1);
    // The rest of copy 1 fits into one tick, which ends with the copy.
    r.tick(kAll);
    EXPECT_EQ(r.linesInLastTick(), 499);
    EXPECT_EQ(r.copy(), 2);
    EXPECT_EQ(r.record(), 0);
    r.tick(kAll);
    EXPECT_TRUE(r.closed());
    // Each copy has begin and end, three heading lines and 500 records, so 505 events.
    EXPECT_EQ(out.events.size(), 2u * (2 + 3 + 500));
}

// The eight records are steps of 12.5 percent. Half goes to the even side: 12.5 becomes 12, while
// 37.5 becomes 38. There are nine values because the job ends in a tick of its own.
TEST_F(PrintRunTest, ThePercentageRoundsHalfToEvenAndChangesOnlyWithItsText)
{
    openData(1, 8);
    PrintRun r = run(1, 1);
    std::vector<int> shown;
    while (!r.closed()) {
        r.tick(kOneLine);
        shown.push_back(r.percent());
    }
    // 12.5, 37.5, 62.5 and 87.5 go to the even neighbour; the last tick ends the job.
    EXPECT_EQ(shown, (std::vector<int>{12, 25, 38, 50, 62, 75, 88, 100, 100}));

    out.events.clear();
    openData(2, 1000);
    PrintRun many = run(2, 1);
    while (!many.closed()) many.tick(kOneLine);
    // A thousand records move the shown number only when the rounded value differs, so 1 to 100
    // appear once each.
    EXPECT_EQ(many.percentChanges(), 100);
}

// requestStop only sets a flag; the question comes in the next tick, before any line is printed.
// No clears the flag and the tick goes on. Yes closes the run at once, with the job ended and not
// aborted, so the pages printed so far are kept.
TEST_F(PrintRunTest, AStopAnsweredNoGoesOnAndYesEndsTheJobWithWhatWasPrinted)
{
    openData(1, 5);
    PrintRun r = run(1, 2);
    r.tick(kOneLine);  // heading and record 1
    r.requestStop();
    // The answer must be in place before the tick, since the question is asked inside it.
    ui.answers = {Answer::No};
    r.tick(kOneLine);  // the question, then record 2 in the same tick
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, kPrintStopQuestion);
    EXPECT_EQ(ui.messages[0].buttons, Buttons::YesNo);
    EXPECT_EQ(ui.messages[0].icon, Icon::Critical);
    EXPECT_EQ(r.record(), 2);
    EXPECT_FALSE(r.stopRequested());
    EXPECT_TRUE(played("chord.wav"));

    r.requestStop();
    ui.answers = {Answer::Yes};
    r.tick(kOneLine);
    EXPECT_TRUE(r.closed());
    EXPECT_FALSE(r.completed());
    // No further record is printed once the answer is Yes.
    EXPECT_EQ(r.record(), 2);
    ASSERT_FALSE(out.events.empty());
    EXPECT_EQ(out.events.back(), "end");
    EXPECT_EQ(out.events[out.events.size() - 2], Record(2));
    // The end sound is not played, and no second copy starts.
    EXPECT_EQ(ui.sounds.size(), 2u);
    // A tick on a closed run must do no harm, as the second copy was still due when it was
    // stopped.
    r.tick(kAll);
    EXPECT_EQ(out.events.back(), "end");
}

// The result window is slot -1, and its records begin with a command column. The heading is moved
// right by the same 16 bytes: four full-width characters and eight blanks. Unlike in the data
// windows here, msg2 is filled, so it takes a heading line of its own.
TEST_F(PrintRunTest, AResultDocumentPrintsItsCommandColumnBeforeTheHeading)
{
    DocSlot& d = trovel::test::OpenSlot(docs, -1, Sj("NIFTY-Serve [検索結果]"), kNifty);
    d.msg1 = Sj("検索方法:  ＩＤ検索");
    d.msg2 = Sj("検索条件:  ABC00002");
    const std::string line = "FSAMPLE/3       " + Record(2);
    docs.appendRecord(-1, line);
    PrintRun r = run(-1, 1);
    while (!r.closed()) r.tick(kAll);
    EXPECT_EQ(out.events, (std::vector<std::string>{"begin", "ネット名：NIFTY-Serve        ファイル名：検索結果",
                                                    "検索方法:  ＩＤ検索", "検索条件:  ABC00002",
                                                    "コマンド        " + heading(), line, "end"}));
}

TEST_F(PrintRunTest, APrinterErrorIsShownAndClosesTheWindow)
{
    openData(1, 5);
    // The exception leaves printLine on record 3. Its text becomes the message, and the job is
    // aborted instead of ended.
    out.failAt = 6;  // the heading's three lines, records 1 and 2, then the failure
    PrintRun r = run(1, 1);
    r.tick(kAll);
    EXPECT_TRUE(r.closed());
    EXPECT_FALSE(r.completed());
    EXPECT_EQ(ui.messageTexts(), (std::vector<std::string>{"プリンタの用紙がありません。"}));
    EXPECT_EQ(out.events.back(), "abort");
}

// The font commands.
class FontCommandTest : public ::testing::Test {
protected:
    trovel::test::ProgramHome home;
    ProgramState& state = home.state();
    trovel::test::ScriptedHost ui;
    // Reads the raw bytes, so the tests also hold the order of the keys and the line ends.
    std::string ini() const { return trovel::test::ReadBytes(state.paths.IniPath); }
};

TEST_F(FontCommandTest, OkWritesTheSevenKeysOfTheRecordAtOnceAndTheyReadBack)
{
    home.dir().write("QX.INI", "[Font]\r\nChildFontName=X\r\n");
    FontRecord preset;
    // Takes the place of the font dialog: it keeps the record it was offered for the checks below
    // and returns an altered copy. Italic and strikethrough stay as offered.
    const auto choose = [&](const FontRecord& p) {
        preset = p;
        FontRecord r = p;
        r.name = "IPAGothic";
        r.size = 12;
        r.bold = true;
        r.underline = true;
        r.colour = 0x0000FF;  // red
        return std::optional<FontRecord>(r);
    };
    ASSERT_TRUE(RunFontCommand(state.settings, state.paths, FontRecordKind::Print, choose, ui));
    EXPECT_EQ(preset.name, "System");
    EXPECT_EQ(preset.size, 6);
    EXPECT_EQ(preset.colour, kWindowTextColour);
    // The key of the other record keeps its place and the seven new ones follow it. The colour is
    // written as a decimal number, 0x0000FF as 255, and the flags as 0 or 1.
    EXPECT_EQ(ini(), "[Font]\r\nChildFontName=X\r\nPrintFontName=IPAGothic\r\nPrintFontSize=12\r\n"
                     "PrintFontBold=1\r\nPrintFontItalic=0\r\nPrintFontStrikethru=0\r\nPrintFontUnderline=1\r\n"
                     "PrintColor=255\r\n");
    EXPECT_TRUE(state.settings.PrintFontBold);
    EXPECT_EQ(state.settings.ChildFontName, "標準ゴシック");  // the other record is left alone

    // Starting from fresh state makes sure that the values compared next come from the file and
    // not from memory.
    home.renew();
    LoadSettings(state.paths, state.settings, state.networks);
    EXPECT_EQ(GetFontRecord(state.settings, FontRecordKind::Print),
              (FontRecord{"IPAGothic", 12, true, false, false, true, 0x0000FF}));
}

TEST_F(FontCommandTest, CancelChangesNothing)
{
    home.dir().write("QX.INI", "[Font]\r\nChildFontSize=9\r\n");
    state.settings.ChildFontSize = 9;
    // An empty result means Cancel. The command then returns false and leaves both the file and
    // the settings as they were.
    const auto cancel = [](const FontRecord&) { return std::optional<FontRecord>(); };
    EXPECT_FALSE(RunFontCommand(state.settings, state.paths, FontRecordKind::Child, cancel, ui));
    EXPECT_EQ(ini(), "[Font]\r\nChildFontSize=9\r\n");
    EXPECT_EQ(state.settings.ChildFontSize, 9);
}

// Neither value can be stored as an ordinary one. The name has no Shift-JIS form, so an empty
// string is written, and loading that gives the default font. The colour is taken over unchanged
// from the offered record and written as a negative number, which reads back as kWindowTextColour.
TEST_F(FontCommandTest, TheWindowTextColourAndANameShiftJisCannotHoldAreStoredSoTheyReadAsTheDefault)
{
    const auto choose = [](const FontRecord& p) {
        FontRecord r = p;
        r.name = "한글";  // no Shift-JIS for it
        return std::optional<FontRecord>(r);
    };
    ASSERT_TRUE(RunFontCommand(state.settings, state.paths, FontRecordKind::Child, choose, ui));
    const ProfileFile f = ProfileFile::Load(state.paths.IniPath);
    EXPECT_EQ(f.get("Font", "ChildFontName"), "");
    EXPECT_EQ(f.get("Font", "ChildColor"), "-2147483640");
    home.renew();
    LoadSettings(state.paths, state.settings, state.networks);
    EXPECT_EQ(state.settings.ChildFontName, "標準ゴシック");
    EXPECT_EQ(state.settings.ChildColor, kWindowTextColour);
}

}  // namespace
