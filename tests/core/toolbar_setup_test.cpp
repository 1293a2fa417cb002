#include "core/prefs/toolbar_setup.h"

#include <gtest/gtest.h>

#include "core/app/settings.h"
#include "core/app/toolbar_table.h"
#include "core/platform/profile.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

using namespace trovel;

namespace {

std::vector<std::string> Captions(const ToolButtonTable& buttons)
{
    std::vector<std::string> out;
    for (const ToolButton& b : buttons) out.push_back(b.caption);
    return out;
}

ToolbarLayoutEntries Layout(std::string_view text)
{
    ToolbarLayoutEntries layout{};
    ParseToolbarLayout(text, layout);
    return layout;
}

std::vector<int> EntriesOf(const std::vector<ToolbarSetupModel::Item>& items)
{
    std::vector<int> out;
    for (const auto& item : items) out.push_back(item.entry);
    return out;
}

class ToolbarSetup : public ::testing::Test {
protected:
    test::ProgramHome home;
    ProgramState& state = home.state();
    test::ScriptedHost ui;

    ToolbarSetupModel model(std::string_view layout)
    {
        return ToolbarSetupModel(Layout(layout), Captions(state.toolButtons));
    }
    std::string stored(const ToolbarSetupModel& m)
    {
        EXPECT_EQ(m.accept(state.settings, state.paths.IniPath), std::nullopt);
        return ReadProfileString(state.paths.IniPath, "Settei", "ToolBar");
    }
};

}  // namespace

TEST_F(ToolbarSetup, ListsShowTheLayoutAndTheButtonsLeftOff)
{
    state.toolButtons[9].caption = "&1 lib1.dat";  // a recent file under its current caption
    const ToolbarSetupModel m = model("14,98,9,10,99,0");
    ASSERT_EQ(m.shown().size(), 4u);
    EXPECT_EQ(m.shown()[0].caption, "終了");
    EXPECT_EQ(m.shown()[1].caption, "  ----------  ");
    EXPECT_EQ(m.shown()[2].caption, "&1 lib1.dat");
    EXPECT_EQ(m.shown()[3].caption, "&2 (ﾅｼ)");
    // Everything not before the first 99, in ascending order; button 0 after the end counts
    // as left off.
    std::vector<int> expected;
    for (int n = 0; n < kButtonCount; ++n)
        if (n != 14 && n != 9 && n != 10) expected.push_back(n);
    EXPECT_EQ(EntriesOf(m.hidden()), expected);
    EXPECT_EQ(m.hidden()[0].caption, "開く");
    EXPECT_FALSE(m.okEnabled());
}

TEST_F(ToolbarSetup, RemovingEveryButtonStoresTheEndAlone)
{
    ToolbarSetupModel m = model(kDefaultToolbarLayout);
    const std::size_t hiddenBefore = m.hidden().size();
    m.selectShown(0);
    while (!m.shown().empty()) m.remove();  // the following item becomes selected each time
    EXPECT_EQ(m.shownSelection(), -1);
    // Separators went nowhere; every button is on the right now.
    EXPECT_EQ(m.hidden().size(), static_cast<std::size_t>(kButtonCount));
    EXPECT_LT(hiddenBefore, m.hidden().size());
    EXPECT_TRUE(m.okEnabled());
    EXPECT_EQ(stored(m), "99");
    EXPECT_EQ(FormatToolbarLayout(state.settings.ToolbarLayout), "99");
}

TEST_F(ToolbarSetup, RemoveAddAndSeparatorFollowTheSelections)
{
    ToolbarSetupModel m = model("14,98,0,1,99");
    // A removed button goes before the selected item on the right, which stays selected.
    m.selectHidden(0);  // button 2, the first one left off
    ASSERT_EQ(m.hidden()[0].entry, 2);
    m.selectShown(2);  // button 0
    m.remove();
    EXPECT_EQ(EntriesOf(m.shown()), (std::vector<int>{14, 98, 1}));
    EXPECT_EQ(m.shownSelection(), 2);  // button 1 followed and is selected
    EXPECT_EQ(m.hidden()[0].entry, 0);
    EXPECT_EQ(m.hiddenSelection(), 1);

    // Removing a separator adds nothing on the right.
    const std::size_t hidden = m.hidden().size();
    m.selectShown(1);
    m.remove();
    EXPECT_EQ(m.hidden().size(), hidden);

    // Adding with nothing selected on the left appends; with an item selected, goes before it.
    m.selectShown(-1);
    m.selectHidden(0);  // button 0
    m.add();
    EXPECT_EQ(EntriesOf(m.shown()), (std::vector<int>{14, 1, 0}));
    EXPECT_EQ(m.hidden()[0].entry, 2);  // the next item is selected
    EXPECT_EQ(m.hiddenSelection(), 0);
    m.selectShown(1);
    m.add();  // button 2 before button 1
    EXPECT_EQ(EntriesOf(m.shown()), (std::vector<int>{14, 2, 1, 0}));
    EXPECT_EQ(m.shownSelection(), 2);  // still button 1
    m.separator();
    EXPECT_EQ(EntriesOf(m.shown()), (std::vector<int>{14, 2, 98, 1, 0}));
    EXPECT_EQ(stored(m), "14,2,98,1,0,99");
    home.renew();  // the next start reads it back
    LoadSettings(home.state().paths, home.state().settings, home.state().networks);
    EXPECT_EQ(FormatToolbarLayout(home.state().settings.ToolbarLayout), "14,2,98,1,0,99");

    // A separator needs a selected item: it cannot be appended.
    ToolbarSetupModel n = model("14,99");
    n.separator();
    EXPECT_FALSE(n.okEnabled());
    EXPECT_EQ(stored(n), "14,99");
}

TEST_F(ToolbarSetup, UpAndDownStopAtTheEnds)
{
    ToolbarSetupModel m = model("0,1,2,99");
    m.selectShown(0);
    m.up();
    EXPECT_FALSE(m.okEnabled());
    m.down();
    EXPECT_EQ(EntriesOf(m.shown()), (std::vector<int>{1, 0, 2}));
    EXPECT_EQ(m.shownSelection(), 1);
    m.down();
    m.down();  // already last
    EXPECT_EQ(EntriesOf(m.shown()), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(m.shownSelection(), 2);
    m.up();
    EXPECT_EQ(stored(m), "1,0,2,99");
}

TEST_F(ToolbarSetup, SixtyItemsBlockAddAndSeparatorAndTheLastPlacesKeepTheirItems)
{
    // 60 items: buttons 0..38 and 21 separators.
    std::string text;
    for (int n = 0; n < kButtonCount; ++n) text += std::to_string(n) + ",";
    for (int g = 0; g < 21; ++g) text += "98,";
    text += "99";
    ToolbarSetupModel m = model(text);
    ASSERT_EQ(m.shown().size(), 60u);
    m.selectShown(0);
    m.separator();
    m.selectHidden(0);  // nothing is left off
    m.add();
    EXPECT_FALSE(m.okEnabled());

    // Positions 59 and beyond cannot be removed, and 59 cannot move down.
    m.selectShown(59);
    m.remove();
    m.down();
    EXPECT_FALSE(m.okEnabled());
    m.selectShown(58);
    m.remove();
    EXPECT_EQ(m.shown().size(), 59u);
    EXPECT_EQ(m.shownSelection(), 58);

    // A layout without an end fills all 61 entries; removing one leaves it with an end.
    ToolbarSetupModel full = model(text.substr(0, text.size() - 2) + "98");
    ASSERT_EQ(full.shown().size(), 61u);
    full.selectShown(0);
    full.remove();
    EXPECT_EQ(full.working()[60], kLayoutEnd);
}
