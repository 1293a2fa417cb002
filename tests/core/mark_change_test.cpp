/*
 * Checks MarkChangeModel, which counts records by mark state, previews a change from one state to
 * another and carries it out over one window or all data windows. A test sets the current slot,
 * builds the model, chooses scope, from-state and to-state, and compares the preview or, after
 * accept(), the marks, totals, titles and the notices the host recorded. The final test uses files
 * on disk instead of the fixture's slots and compares the dialog's result with that of saving.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/app/program_state.h"
#include "core/data/data_file.h"
#include "core/data/doc_table.h"
#include "core/marks/mark_change.h"
#include "core/prefs/sound_events.h"
#include "mark_slots.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

using namespace trovel;
using namespace trovel::test;

namespace {

// Over both data windows each test starts with 4 unmarked, 3 saved and 3 new records; slot 1 alone
// has 1, 2 and 3 of them. The expected counts below derive from these numbers.
class MarkChangeTest : public ::testing::Test {
protected:
    ProgramHome home;
    trovel::ProgramState& state = home.state();
    trovel::DocTable& docs = state.docs;
    trovel::Settings& settings = state.settings;
    ScriptedHost ui;

    // Slot 1: 6 records, 2 saved and 3 new marks; slot 3: 4 records, 1 saved; slot 2 is free.
    void SetUp() override
    {
        EnsureDefaultWaves(state.paths);
        // A row without a mark is an unmarked record.
        OpenData(docs, 1, "NIFTY-Serve", "LIB1.DAT", "FSAMPLE/1",
                 {{Line(6), kNewMark},
                  {Line(5), kSavedMark},
                  {Line(4)},
                  {Line(3), kNewMark},
                  {Line(2), kSavedMark},
                  {Line(1), kNewMark}});
        OpenData(docs, 3, "PC-VAN", "LIB3.DAT", "LIB3", {{Line(9)}, {Line(8), kSavedMark}, {Line(7)}, {Line(6)}}, 2);
    }
    // Entries must match as a whole, so "redraw 1" does not count "redraw -1". This tells how
    // often a notice came, not in which order.
    int count(const std::string& view) const
    {
        return static_cast<int>(std::count(ui.views.begin(), ui.views.end(), view));
    }
    // Returns a copy, so a result taken before accept() still holds the old marks afterwards.
    std::vector<std::uint8_t> marks(int slot) const { return docs[slot].marks(); }
};

using Counts = MarkChangeModel::Counts;

TEST_F(MarkChangeTest, LoadingInADataWindowStartsWithThisWindowAndSavedToUnmarked)
{
    // The model is given no slot number and goes by the current slot, which therefore has to be
    // set before it is built.
    docs.setCurrentSlot(3);
    MarkChangeModel m(docs, state.sounds);
    EXPECT_TRUE(m.thisWindowEnabled());
    EXPECT_EQ(m.scope(), MarkScope::ThisWindow);
    EXPECT_EQ(m.from(), kSavedMark);
    EXPECT_EQ(m.to(), kUnmarked);
    // From-captions show the counts as they are, to-captions as they would be after the change:
    // moving the 1 saved record to the 3 unmarked ones gives 4 and 0.
    EXPECT_EQ(m.fromCaption(kUnmarked), "未マーク (3個)");
    EXPECT_EQ(m.fromCaption(kSavedMark), "既在マーク (1個)");
    EXPECT_EQ(m.fromCaption(kNewMark), "新規マーク (0個)");
    EXPECT_EQ(m.toCaption(kUnmarked), "未マーク (4個)");
    EXPECT_EQ(m.toCaption(kSavedMark), "既在マーク (0個)");
}

TEST_F(MarkChangeTest, LoadingInAResultWindowAllowsOnlyAllWindows)
{
    OpenResult(docs, -2, {{1, 1}});
    docs.setCurrentSlot(-2);
    MarkChangeModel m(docs, state.sounds);
    EXPECT_FALSE(m.thisWindowEnabled());
    EXPECT_EQ(m.scope(), MarkScope::AllWindows);
    // With this window not allowed, the request is ignored and the scope stays as it was.
    m.setScope(MarkScope::ThisWindow);
    EXPECT_EQ(m.scope(), MarkScope::AllWindows);
    // The totals of the data windows: 10 records, 3 saved, 3 new; result lines do not count.
    EXPECT_EQ(m.fromCounts(), (Counts{4, 3, 3}));
}

TEST_F(MarkChangeTest, TheFromStateChoosesTheToStateAndCannotBeItself)
{
    struct Case {
        Mark from, to;
    };
    for (const Case c : {Case{kUnmarked, kSavedMark}, Case{kSavedMark, kUnmarked}, Case{kNewMark, kUnmarked}}) {
        docs.setCurrentSlot(1);
        MarkChangeModel m(docs, state.sounds);
        // Moves the to-state off its default first, so that setFrom() has something to reset. This
        // holds even for the saved case, where the from-state does not change.
        m.setTo(kNewMark);
        m.setFrom(c.from);
        EXPECT_EQ(m.to(), c.to);
        for (Mark s : {kUnmarked, kSavedMark, kNewMark}) EXPECT_EQ(m.toEnabled(s), s != c.from);
        // Choosing the from-state as the to-state has no effect; the earlier choice stands.
        m.setTo(c.from);
        EXPECT_EQ(m.to(), c.to);
    }
}

TEST_F(MarkChangeTest, ThePreviewFollowsFromToAndScope)
{
    docs.setCurrentSlot(1);
    MarkChangeModel m(docs, state.sounds);
    EXPECT_EQ(m.fromCounts(), (Counts{1, 2, 3}));
    m.setFrom(kNewMark);
    m.setTo(kSavedMark);
    // Counts lists unmarked, saved and new in that order. The 3 new records join the 2 saved ones,
    // which gives 5 and leaves no new ones.
    EXPECT_EQ(m.toCounts(), (Counts{1, 5, 0}));
    EXPECT_EQ(m.toCaption(kSavedMark), "既在マーク (5個)");
    m.setTo(kUnmarked);
    EXPECT_EQ(m.toCounts(), (Counts{4, 2, 0}));
    // A change of scope keeps from and to: over all windows the 3 new records join 4 unmarked
    // ones, making 7.
    m.setScope(MarkScope::AllWindows);
    EXPECT_EQ(m.fromCounts(), (Counts{4, 3, 3}));
    EXPECT_EQ(m.toCounts(), (Counts{7, 3, 0}));
    m.setFrom(kUnmarked);  // to-state becomes saved
    EXPECT_EQ(m.toCounts(), (Counts{0, 7, 3}));
    EXPECT_EQ(m.toCaption(kUnmarked), "未マーク (0個)");
}

TEST_F(MarkChangeTest, OkOverThisWindowChangesOnlyItAndRedrawsItAndEveryResultWindow)
{
    OpenResult(docs, -1, {{1, 1}, {3, 2}});
    docs.setCurrentSlot(1);
    settings.SoundWaves[kSoundMarkChange] = "tada.wav";
    MarkChangeModel m(docs, state.sounds);
    m.setFrom(kSavedMark);
    m.setTo(kNewMark);
    const auto untouched = marks(3);
    // accept() returns the number of records changed, here the 2 saved ones of slot 1.
    EXPECT_EQ(m.accept(), 2);

    // In the mark bytes 0 is unmarked, 1 saved and 2 new, so the second and fifth records go from
    // 1 to 2 and the rest stay.
    EXPECT_EQ(marks(1), (std::vector<std::uint8_t>{2, 2, 0, 2, 2, 2}));
    EXPECT_EQ(marks(3), untouched);
    EXPECT_EQ(docs[1].newMarkCount(), 5);
    EXPECT_EQ(docs[1].savedMarkCount(), 0);
    EXPECT_EQ(docs.totals().newMarkCount, 5);
    // The one saved mark left in the totals belongs to slot 3, which is outside the scope.
    EXPECT_EQ(docs.totals().savedMarkCount, 1);
    EXPECT_EQ(docs[1].title(), "*" + docs[1].caption());
    EXPECT_EQ(docs[3].title(), docs[3].caption());
    EXPECT_EQ(count("title 1"), 1);
    EXPECT_EQ(count("redraw 1"), 1);
    EXPECT_EQ(count("redraw 3"), 0);
    EXPECT_EQ(count("redraw -1"), 1);
    EXPECT_EQ(count("counters"), 1);
    // The setting holds a bare file name, which is looked up in the Windows folder.
    EXPECT_EQ(ui.sounds, (std::vector<std::string>{state.paths.WindowsDir + "tada.wav"}));
    EXPECT_EQ(ui.waitDepth, 0);
}

TEST_F(MarkChangeTest, OkOverAllWindowsMarksOnlyChangedWindowsButRedrawsAll)
{
    docs.setCurrentSlot(1);
    // A wave is set as well, so the silence checked at the end comes from this switch and not from
    // a missing sound.
    settings.SoundVis = false;
    settings.SoundWaves[kSoundMarkChange] = "tada.wav";
    MarkChangeModel m(docs, state.sounds);
    m.setScope(MarkScope::AllWindows);
    m.setFrom(kNewMark);  // slot 3 has none
    m.setTo(kUnmarked);
    // All 3 changed records are in slot 1. Slot 3 is redrawn too but gets no star, since none of
    // its marks changed.
    EXPECT_EQ(m.accept(), 3);
    EXPECT_EQ(marks(1), (std::vector<std::uint8_t>{0, 1, 0, 0, 1, 0}));
    EXPECT_EQ(docs.totals().newMarkCount, 0);
    EXPECT_EQ(docs.totals().savedMarkCount, 3);
    EXPECT_EQ(docs[3].title(), docs[3].caption());
    EXPECT_EQ(count("redraw 1"), 1);
    EXPECT_EQ(count("redraw 3"), 1);
    EXPECT_TRUE(ui.sounds.empty());
}

TEST_F(MarkChangeTest, AnAlreadyChangedTitleGetsNoSecondStar)
{
    docs.setCurrentSlot(1);
    // The title carries its star already, so accept() sends no title notice, though the unmarked
    // record still becomes new and makes 4.
    docs[1].changed = true;
    MarkChangeModel m(docs, state.sounds);
    m.setFrom(kUnmarked);
    m.setTo(kNewMark);
    m.accept();
    EXPECT_EQ(docs[1].title(), "*" + docs[1].caption());
    EXPECT_EQ(count("title 1"), 0);
    EXPECT_EQ(docs[1].newMarkCount(), 4);
}

// From "新規マーク" to "既在マーク" over all windows does to the marks what saving every file with
// SaveChange on does, without writing a file.
TEST(MarkChangeVsSave, NewToSavedOverAllWindowsEqualsSavingEveryFileWithSaveChange)
{
    ProgramHome home;
    trovel::ProgramState& state = home.state();
    trovel::DocTable& docs = state.docs;
    trovel::Settings& settings = state.settings;
    ScriptedHost ui;
    const std::string a = home.dir().write("A.DAT", "NetName=NIFTY-Serve\r\n*  3 x\r\n  2 y\r\n  1 z\r\n");
    const std::string b = home.dir().write("B.DAT", "NetName=PC-VAN\r\n 10 p\r\n*  9 q\r\n  8 r\r\n  7 s\r\n");
    // Kept to show later that accept() leaves both files as they were.
    const std::string bytesA = ReadBytes(a), bytesB = ReadBytes(b);

    struct State {
        std::vector<std::uint8_t> marksA, marksB;
        int newA, savedA, newB, savedB, totalNew, totalSaved;
        // Compares member by member, so a difference in a single mark or counter makes two states
        // unequal.
        bool operator==(const State&) const = default;
    };
    // Both runs begin here, so they start from the same files and the same marks. ASSERT_TRUE
    // leaves by a plain return, which is why this lambda must not return a value.
    auto open = [&] {
        home.renew();
        for (auto [slot, path] : {std::pair{1, a}, std::pair{4, b}}) {
            ASSERT_TRUE(LoadDocument(docs, slot, path, state.networks, state.sounds));
            docs.open(slot);
            SetDataCaption(docs[slot], state.networks, path);
        }
        // Record numbers count from 1: 4 is the last record of the second file. The starred lines
        // are already saved, so there are now 3 new and 2 saved marks.
        docs.setMark(1, 2, kNewMark);
        docs.setMark(4, 1, kNewMark);
        docs.setMark(4, 4, kNewMark);
        docs.setCurrentSlot(4);
    };
    // The marks are copied into the State, so a result stays valid when open() loads the files
    // again.
    auto now = [&] {
        return State{
            docs[1].marks(),        docs[4].marks(),          docs[1].newMarkCount(),     docs[1].savedMarkCount(),
            docs[4].newMarkCount(), docs[4].savedMarkCount(), docs.totals().newMarkCount, docs.totals().savedMarkCount};
    };

    open();
    MarkChangeModel m(docs, state.sounds);
    // Needed because slot 4 is current and a data window starts with its own scope; slot 1 would
    // otherwise be left out.
    m.setScope(MarkScope::AllWindows);
    m.setFrom(kNewMark);
    m.setTo(kSavedMark);
    m.accept();
    const State byDialog = now();
    EXPECT_EQ(ReadBytes(a), bytesA);
    EXPECT_EQ(ReadBytes(b), bytesB);

    // The saving run has to come second: it writes the files, and the dialog run would otherwise
    // load different marks.
    open();
    settings.SaveChange = 1;
    ASSERT_TRUE(SaveDocument(docs, 1, state.networks, settings));
    ASSERT_TRUE(SaveDocument(docs, 4, state.networks, settings));
    EXPECT_EQ(now(), byDialog);
    EXPECT_EQ(byDialog.totalNew, 0);
    // Guards against two runs that agree only because neither changed a mark: 2 saved and 3 new
    // marks must end as 5 saved.
    EXPECT_EQ(byDialog.totalSaved, 5);
}

}  // namespace
