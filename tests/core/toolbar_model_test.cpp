/*
 * Checks the positions and state rules behind the toolbar and the status bar on plain values.
 * Layout numbers become button positions, a press object follows the mouse from down to release,
 * and the status bar is laid out from its right edge. The last test fills a document table step by
 * step and reads enabled states and counter texts along the way, so its order of calls matters.
 */
#include <gtest/gtest.h>

#include "core/app/command_states.h"
#include "core/app/program_state.h"
#include "core/app/status_layout.h"
#include "core/app/status_text.h"
#include "core/app/toolbar_model.h"
#include "core/data/doc_table.h"
#include "support/open_slot.h"
#include "support/temp_dir.h"

using namespace trovel;

namespace {

std::array<int, kLayoutEntries> Layout(std::string_view text)
{
    std::array<int, kLayoutEntries> l{};
    ParseToolbarLayout(text, l);
    return l;
}

}  // namespace

TEST(ToolbarModel, ButtonsArePlacedByTheLayout)
{
    EXPECT_TRUE(LayoutToolbar(Layout("99")).empty());
    const auto def = LayoutToolbar(Layout(""));
    ASSERT_EQ(def.size(), 23u);
    EXPECT_EQ(def[0].button, 14);
    EXPECT_EQ(def[0].left, 120);
    EXPECT_EQ(def[1].button, 0);
    EXPECT_EQ(def[1].left, 120 + 375 + 30);  // a gap of 30 twips after the first button
    EXPECT_EQ(def.back().button, 38);
    // Without 99 the layout runs to entry 60; unknown numbers are passed over.
    std::string long61;
    for (int i = 0; i < 61; ++i) long61 += (i % 2 ? "98," : "5,");
    long61 += "7";
    // Button 5 stands at the 31 even indexes from 0 to 60 and is placed each time; 98 is a gap,
    // and the closing 7 comes after entry 60.
    EXPECT_EQ(LayoutToolbar(Layout(long61)).size(), 31u);
    // 40 and -3 take no space, so button 2 follows button 1 directly at 495; the 3 after 99 is not
    // reached.
    const auto odd = LayoutToolbar(Layout("1,40,-3,2,99,3"));
    ASSERT_EQ(odd.size(), 2u);
    EXPECT_EQ(odd[1].left, 120 + 375);
}

TEST(ToolbarModel, TheTipGoesLeftOnlyWhenItDoesNotFitOnTheRight)
{
    // At 5000 the tip would end at 5405 + 600 = 6005, five too many, so it goes left to 4370. At
    // 400 neither side fits (1405 > 1200 and -230 < 0), and the right is used.
    EXPECT_EQ(TipLeft(1000, 600, 6000), 1000 + 375 + 30);
    EXPECT_EQ(TipLeft(5000, 600, 6000), 5000 - 30 - 600);
    EXPECT_EQ(TipLeft(400, 600, 1200), 400 + 375 + 30);  // no room on the left either
}

TEST(ToolbarModel, ACommandRunsOnlyOnAReleaseInsideTheFrame)
{
    // One object serves the whole test, so a press left over from one step would show up in the
    // next. down() needs both flags: the button enabled and start-up finished.
    ToolbarPress p;
    EXPECT_FALSE(p.down(3, true, false));  // start-up not finished
    EXPECT_FALSE(p.down(3, false, true));  // disabled
    EXPECT_FALSE(p.up(true).has_value());
    ASSERT_TRUE(p.down(3, true, true));
    EXPECT_EQ(p.sunken(), 3);
    EXPECT_EQ(p.up(true), 3);
    ASSERT_TRUE(p.down(4, true, true));
    p.moveTo(true);
    p.moveTo(false);  // dragged off: released
    EXPECT_EQ(p.sunken(), -1);
    p.moveTo(true);  // coming back does not press it again
    EXPECT_FALSE(p.up(true).has_value());
    ASSERT_TRUE(p.down(5, true, true));
    EXPECT_FALSE(p.up(false).has_value());
}

TEST(StatusBarModel, LayoutFromTheRightEdge)
{
    const int counters[3] = {1000, 1000, 1000};
    StatusLayout s = LayoutStatusBar(9000, 300, counters);
    EXPECT_EQ(s.indicatorLeft, 9000 - 120 - 300);
    EXPECT_EQ(s.counterLeft[2], s.indicatorLeft - 60 - 1000);
    EXPECT_EQ(s.counterLeft[0], s.counterLeft[1] - 60 - 1000);
    EXPECT_EQ(s.helpWidth, s.counterLeft[0] - 180);
    // The indicator starts at 1580 and the third counter at 520, which leaves no room for two
    // more; the help width stops at 15 instead of going negative.
    s = LayoutStatusBar(2000, 300, counters);  // narrower than the counters
    EXPECT_EQ(s.helpWidth, 15);
}

TEST(StatusBarModel, CommandStatesAndCounters)
{
    trovel::test::ProgramHome home;
    trovel::ProgramState& state = home.state();
    trovel::DocTable& docs = state.docs;
    trovel::Settings& settings = state.settings;
    EXPECT_EQ(RowCounterText(docs), "    0/    0");
    EXPECT_FALSE(MenuEnabled(docs, Cmd::FileClose));
    EXPECT_FALSE(MenuEnabled(docs, Cmd::SearchID));
    EXPECT_TRUE(MenuEnabled(docs, Cmd::FileOpen));
    // Button 9 follows RecentFiles[1]; filling that entry leaves button 10 off.
    EXPECT_FALSE(ButtonEnabled(state, 9));
    settings.RecentFiles[1] = "/d/a.dat";
    EXPECT_TRUE(ButtonEnabled(state, 9));
    EXPECT_FALSE(ButtonEnabled(state, 10));
    // Only a result window: copy works from the menu but not from its button.
    trovel::test::OpenSlot(docs, -1, "x [y]");
    EXPECT_TRUE(MenuEnabled(docs, Cmd::EditCopy));
    EXPECT_FALSE(ButtonEnabled(state, 15));
    EXPECT_FALSE(MenuEnabled(docs, Cmd::OptMark));
    EXPECT_TRUE(ButtonEnabled(state, 1));
    docs.appendRecord(-1, "r");
    docs.setCurrentSlot(-1);
    // Saved marks in data slots that have no window yet: the totals count them all the same.
    for (int n = 0; n < 123456; ++n) docs.appendRecord(1 + n / kMaxRecords, "m", kSavedMark);
    // With a result window current the left part is "?". The six-digit total widens its
    // five-character field instead of being cut.
    EXPECT_EQ(SavedMarkCounterText(docs), "    ?/123456");
    EXPECT_EQ(RowCounterText(docs), "    1/    1");
    // Marks alone do not enable button 30; it takes the data window opened below.
    EXPECT_FALSE(ButtonEnabled(state, 30));
    docs.open(1);
    EXPECT_TRUE(ButtonEnabled(state, 30));
    EXPECT_EQ(MenuOpenHelp(state.toolButtons, 0), "データファイルを開きます。");
    EXPECT_EQ(MenuOpenHelp(state.toolButtons, 2), "ツールバーの表示有無");
    // The indicator names the mode in force, overwrite, while the help names the one a click
    // switches to, insert.
    state.session.InsertMode = false;
    EXPECT_EQ(InsertIndicatorText(state.session.InsertMode), "上書");
    EXPECT_EQ(HelpOverInsertIndicator(state.session.InsertMode), "ここをｸｲｯｸするか「INS」を押すと 挿入 に変わります。");
}
