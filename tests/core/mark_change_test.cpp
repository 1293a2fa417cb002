#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/app/globals.h"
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

class MarkChangeTest : public ::testing::Test {
protected:
    ProgramHome home;
    ScriptedHost ui;

    // Slot 1: 6 records, 2 saved and 3 new marks; slot 3: 4 records, 1 saved; slot 2 is free.
    void SetUp() override
    {
        EnsureDefaultWaves();
        OpenData(1, "NIFTY-Serve", "LIB1.DAT", "FSAMPLE/1",
                 {{Line(6), kNewMark},
                  {Line(5), kSavedMark},
                  {Line(4)},
                  {Line(3), kNewMark},
                  {Line(2), kSavedMark},
                  {Line(1), kNewMark}});
        OpenData(3, "PC-VAN", "LIB3.DAT", "LIB3", {{Line(9)}, {Line(8), kSavedMark}, {Line(7)}, {Line(6)}}, 2);
    }
    int count(const std::string& view) const
    {
        return static_cast<int>(std::count(ui.views.begin(), ui.views.end(), view));
    }
    static std::vector<std::uint8_t> marks(int slot) { return Docs[slot].marks(); }
};

using Counts = MarkChangeModel::Counts;

TEST_F(MarkChangeTest, LoadingInADataWindowStartsWithThisWindowAndSavedToUnmarked)
{
    Docs.setCurrentSlot(3);
    MarkChangeModel m;
    EXPECT_TRUE(m.thisWindowEnabled());
    EXPECT_EQ(m.scope(), MarkScope::ThisWindow);
    EXPECT_EQ(m.from(), kSavedMark);
    EXPECT_EQ(m.to(), kUnmarked);
    EXPECT_EQ(m.fromCaption(kUnmarked), "未マーク (3個)");
    EXPECT_EQ(m.fromCaption(kSavedMark), "既在マーク (1個)");
    EXPECT_EQ(m.fromCaption(kNewMark), "新規マーク (0個)");
    EXPECT_EQ(m.toCaption(kUnmarked), "未マーク (4個)");
    EXPECT_EQ(m.toCaption(kSavedMark), "既在マーク (0個)");
}

TEST_F(MarkChangeTest, LoadingInAResultWindowAllowsOnlyAllWindows)
{
    OpenResult(-2, {{1, 1}});
    Docs.setCurrentSlot(-2);
    MarkChangeModel m;
    EXPECT_FALSE(m.thisWindowEnabled());
    EXPECT_EQ(m.scope(), MarkScope::AllWindows);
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
        Docs.setCurrentSlot(1);
        MarkChangeModel m;
        m.setTo(kNewMark);
        m.setFrom(c.from);
        EXPECT_EQ(m.to(), c.to);
        for (Mark s : {kUnmarked, kSavedMark, kNewMark}) EXPECT_EQ(m.toEnabled(s), s != c.from);
        m.setTo(c.from);
        EXPECT_EQ(m.to(), c.to);
    }
}

TEST_F(MarkChangeTest, ThePreviewFollowsFromToAndScope)
{
    Docs.setCurrentSlot(1);
    MarkChangeModel m;
    EXPECT_EQ(m.fromCounts(), (Counts{1, 2, 3}));
    m.setFrom(kNewMark);
    m.setTo(kSavedMark);
    EXPECT_EQ(m.toCounts(), (Counts{1, 5, 0}));
    EXPECT_EQ(m.toCaption(kSavedMark), "既在マーク (5個)");
    m.setTo(kUnmarked);
    EXPECT_EQ(m.toCounts(), (Counts{4, 2, 0}));
    m.setScope(MarkScope::AllWindows);
    EXPECT_EQ(m.fromCounts(), (Counts{4, 3, 3}));
    EXPECT_EQ(m.toCounts(), (Counts{7, 3, 0}));
    m.setFrom(kUnmarked);  // to-state becomes saved
    EXPECT_EQ(m.toCounts(), (Counts{0, 7, 3}));
    EXPECT_EQ(m.toCaption(kUnmarked), "未マーク (0個)");
}

TEST_F(MarkChangeTest, OkOverThisWindowChangesOnlyItAndRedrawsItAndEveryResultWindow)
{
    OpenResult(-1, {{1, 1}, {3, 2}});
    Docs.setCurrentSlot(1);
    SoundEvents[kSoundMarkChange].wave = "tada.wav";
    MarkChangeModel m;
    m.setFrom(kSavedMark);
    m.setTo(kNewMark);
    const auto untouched = marks(3);
    EXPECT_EQ(m.accept(), 2);

    EXPECT_EQ(marks(1), (std::vector<std::uint8_t>{2, 2, 0, 2, 2, 2}));
    EXPECT_EQ(marks(3), untouched);
    EXPECT_EQ(Docs[1].newMarkCount(), 5);
    EXPECT_EQ(Docs[1].savedMarkCount(), 0);
    EXPECT_EQ(Docs.totals().newMarkCount, 5);
    EXPECT_EQ(Docs.totals().savedMarkCount, 1);
    EXPECT_EQ(Docs[1].title(), "*" + Docs[1].caption());
    EXPECT_EQ(Docs[3].title(), Docs[3].caption());
    EXPECT_EQ(count("title 1"), 1);
    EXPECT_EQ(count("redraw 1"), 1);
    EXPECT_EQ(count("redraw 3"), 0);
    EXPECT_EQ(count("redraw -1"), 1);
    EXPECT_EQ(count("counters"), 1);
    EXPECT_EQ(ui.sounds, (std::vector<std::string>{WindowsDir + "tada.wav"}));
    EXPECT_EQ(ui.waitDepth, 0);
}

TEST_F(MarkChangeTest, OkOverAllWindowsMarksOnlyChangedWindowsButRedrawsAll)
{
    Docs.setCurrentSlot(1);
    SoundVis = false;
    SoundEvents[kSoundMarkChange].wave = "tada.wav";
    MarkChangeModel m;
    m.setScope(MarkScope::AllWindows);
    m.setFrom(kNewMark);  // slot 3 has none
    m.setTo(kUnmarked);
    EXPECT_EQ(m.accept(), 3);
    EXPECT_EQ(marks(1), (std::vector<std::uint8_t>{0, 1, 0, 0, 1, 0}));
    EXPECT_EQ(Docs.totals().newMarkCount, 0);
    EXPECT_EQ(Docs.totals().savedMarkCount, 3);
    EXPECT_EQ(Docs[3].title(), Docs[3].caption());
    EXPECT_EQ(count("redraw 1"), 1);
    EXPECT_EQ(count("redraw 3"), 1);
    EXPECT_TRUE(ui.sounds.empty());
}

TEST_F(MarkChangeTest, AnAlreadyChangedTitleGetsNoSecondStar)
{
    Docs.setCurrentSlot(1);
    Docs[1].changed = true;
    MarkChangeModel m;
    m.setFrom(kUnmarked);
    m.setTo(kNewMark);
    m.accept();
    EXPECT_EQ(Docs[1].title(), "*" + Docs[1].caption());
    EXPECT_EQ(count("title 1"), 0);
    EXPECT_EQ(Docs[1].newMarkCount(), 4);
}

// From "新規マーク" to "既在マーク" over all windows does to the marks what saving every file with
// SaveChange on does, without writing a file.
TEST(MarkChangeVsSave, NewToSavedOverAllWindowsEqualsSavingEveryFileWithSaveChange)
{
    ProgramHome home;
    ScriptedHost ui;
    const std::string a = home.dir().write("A.DAT", "NetName=NIFTY-Serve\r\n*  3 x\r\n  2 y\r\n  1 z\r\n");
    const std::string b = home.dir().write("B.DAT", "NetName=PC-VAN\r\n 10 p\r\n*  9 q\r\n  8 r\r\n  7 s\r\n");
    const std::string bytesA = ReadBytes(a), bytesB = ReadBytes(b);

    struct State {
        std::vector<std::uint8_t> marksA, marksB;
        int newA, savedA, newB, savedB, totalNew, totalSaved;
        bool operator==(const State&) const = default;
    };
    auto open = [&] {
        InitGlobals();
        for (auto [slot, path] : {std::pair{1, a}, std::pair{4, b}}) {
            ASSERT_TRUE(LoadDocument(path, slot));
            Docs.open(slot);
            SetDataCaption(Docs[slot], path);
        }
        Docs.setMark(1, 2, kNewMark);
        Docs.setMark(4, 1, kNewMark);
        Docs.setMark(4, 4, kNewMark);
        Docs.setCurrentSlot(4);
    };
    auto state = [] {
        return State{
            Docs[1].marks(),        Docs[4].marks(),          Docs[1].newMarkCount(),     Docs[1].savedMarkCount(),
            Docs[4].newMarkCount(), Docs[4].savedMarkCount(), Docs.totals().newMarkCount, Docs.totals().savedMarkCount};
    };

    open();
    MarkChangeModel m;
    m.setScope(MarkScope::AllWindows);
    m.setFrom(kNewMark);
    m.setTo(kSavedMark);
    m.accept();
    const State byDialog = state();
    EXPECT_EQ(ReadBytes(a), bytesA);
    EXPECT_EQ(ReadBytes(b), bytesB);

    open();
    SaveChange = 1;
    ASSERT_TRUE(SaveDocument(1));
    ASSERT_TRUE(SaveDocument(4));
    EXPECT_EQ(state(), byDialog);
    EXPECT_EQ(byDialog.totalNew, 0);
    EXPECT_EQ(byDialog.totalSaved, 5);
}

}  // namespace
