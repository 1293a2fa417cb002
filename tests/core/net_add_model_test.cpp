/*
 * Drives the model of the network settings dialog without a window. NetAddModel starts from the
 * network table, takes edits by box index or field number for the network on show, and accept()
 * puts the result into the table and into the UseNet section of the INI file. Until accept() is
 * called, the table and the file stay as they were. Tests that look at stored results build a
 * second model from the changed table.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/app/program_state.h"
#include "core/data/doc_table.h"
#include "core/data/library_info.h"
#include "core/net/net_add_model.h"
#include "core/net/network_table.h"
#include "core/platform/profile.h"
#include "core/text/codec.h"
#include "support/open_slot.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

using namespace trovel;

namespace {

class NetAdd : public ::testing::Test {
protected:
    trovel::test::ProgramHome home;
    trovel::ProgramState& state = home.state();
    trovel::DocTable& docs = state.docs;
    trovel::Settings& settings = state.settings;
    trovel::test::ScriptedHost ui;
    // Reads the file and not state.networks, so a match proves that accept() really wrote the key.
    std::string useNet(const std::string& key) const { return ReadProfileString(state.paths.IniPath, "UseNet", key); }
};

}  // namespace

TEST_F(NetAdd, OkWithoutChangesWritesTheFiveBuiltInNetworks)
{
    NetAddModel m(state.networks);
    m.accept(state.networks, state.paths.IniPath);
    struct Row {
        int n;
        const char* name;
        // One pair of start and length for each field, in the order of prefix below. The keys
        // ending in "End" hold the length, not an end position: IDStart1 is 7 and IDEnd1 is 8. A
        // pair of zeros is a column the network does not have.
        int layout[6][2];
    } rows[] = {
        {1, "NIFTY-Serve", {{40, 40}, {7, 8}, {16, 8}, {25, 7}, {33, 4}, {40, 12}}},
        {2, "PC-VAN", {{54, 70}, {19, 8}, {28, 8}, {37, 7}, {45, 7}, {6, 12}}},
        {3, "People", {{24, 48}, {0, 0}, {7, 8}, {0, 0}, {16, 6}, {24, 12}}},
        {4, "ゆいNET", {{45, 36}, {36, 8}, {27, 8}, {17, 4}, {22, 4}, {5, 12}}},
        {5, "東京BBS", {{36, 42}, {26, 8}, {8, 8}, {0, 0}, {0, 0}, {66, 12}}},
    };
    const char* const prefix[6] = {"Data", "ID", "Day", "Size", "No", "FName"};
    for (const Row& r : rows) {
        const std::string n = std::to_string(r.n);
        EXPECT_EQ(useNet("NetName" + n), Sj(r.name));
        EXPECT_EQ(useNet("NetCap" + n), state.networks[r.n].heading);
        for (int f = 0; f < 6; ++f) {
            EXPECT_EQ(useNet(std::string(prefix[f]) + "Start" + n), std::to_string(r.layout[f][0])) << r.name << f;
            EXPECT_EQ(useNet(std::string(prefix[f]) + "End" + n), std::to_string(r.layout[f][1])) << r.name << f;
        }
    }
    EXPECT_EQ(useNet("NetCap1"), Sj("番号  ID       登録日付 バイト  参照   データ名"));
    const std::string text = trovel::test::ReadBytes(state.paths.IniPath);
    EXPECT_EQ(text.find("NetName6"), std::string::npos);  // unused entries stay absent
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(ui.waitDepth, 0);
}

TEST_F(NetAdd, UntickingAFieldZeroesItAndTickingTakesTheBoxes)
{
    NetAddModel m(state.networks);
    ASSERT_TRUE(m.fieldOn(kFieldId));
    // Boxes 0 and 1 are the name and the heading, 2 to 7 the starts of fields 1 to 6, and 8 to 13
    // their lengths. Field f thus has boxes f + 1 and f + 7, which gives 3 and 9 for the ID, field
    // 2.
    EXPECT_EQ(m.boxText(3), "7");
    EXPECT_EQ(m.boxText(9), "8");
    // When a field is unticked, the box texts passed along are ignored and both numbers become 0.
    m.checkClicked(kFieldId, false, "7", "8");
    EXPECT_FALSE(m.fieldOn(kFieldId));
    EXPECT_EQ(state.networks[1].start[kFieldId], 7);  // nothing changes before OK
    m.accept(state.networks, state.paths.IniPath);
    EXPECT_EQ(FieldStart(state.networks, 1, kFieldId), 0);
    EXPECT_EQ(FieldLength(state.networks, 1, kFieldId), 0);
    EXPECT_EQ(useNet("IDStart1"), "0");
    EXPECT_EQ(useNet("IDEnd1"), "0");
    EXPECT_EQ(FieldStart(state.networks, 1, kFieldDate), 16);

    NetAddModel again(state.networks);
    EXPECT_EQ(again.boxText(3), "0");  // a field that is off shows its zeros
    EXPECT_EQ(again.boxText(9), "0");
    // Ticking reads the numbers from the boxes: " 1 2" gives 12 and "8x" gives 8.
    again.checkClicked(kFieldId, true, " 1 2", "8x");
    EXPECT_EQ(again.network(1).start[kFieldId], 12);  // blanks anywhere are ignored
    EXPECT_EQ(again.network(1).length[kFieldId], 8);
}

TEST_F(NetAdd, TypingChangesTheNetworkOnShow)
{
    NetAddModel m(state.networks);
    m.show(7);
    m.textChanged(0, "  MyNet  ");
    // Unlike the name, the heading keeps its leading blanks, since it has to line up with the
    // columns of the records.
    m.textChanged(1, "  No.  名前");
    m.textChanged(2, "1 0");
    m.textChanged(8, "abc");
    EXPECT_EQ(m.network(7).name, "MyNet");
    EXPECT_EQ(m.network(7).heading, Sj("  No.  名前"));
    EXPECT_EQ(m.network(7).start[kFieldData], 10);
    EXPECT_EQ(m.network(7).length[kFieldData], 0);
    EXPECT_EQ(m.network(1).name, "NIFTY-Serve");
    // Going to another network and back shows that edits are kept for each network. Box 2 then
    // shows the number as it was read, "10", not the typed "1 0".
    m.show(1);
    m.show(7);
    EXPECT_EQ(m.boxText(0), "MyNet");
    EXPECT_EQ(m.boxText(2), "10");
    // A start of 10 is enough for the tick, although the length is 0.
    EXPECT_TRUE(m.fieldOn(kFieldData));
    m.accept(state.networks, state.paths.IniPath);
    EXPECT_EQ(state.networks[7].name, "MyNet");
    EXPECT_EQ(useNet("NetName7"), "MyNet");
    EXPECT_EQ(useNet("NetCap7"), Sj("  No.  名前"));
    EXPECT_EQ(useNet("DataStart7"), "10");

    // Emptying the name of a stored entry empties its keys.
    NetAddModel later(state.networks);
    later.show(7);
    // The blanks are trimmed away, so the name is empty and the entry counts as unused even though
    // its start of 10 was never cleared. Its stored keys must then be emptied, or the old network
    // would come back at the next load.
    later.textChanged(0, "   ");
    later.accept(state.networks, state.paths.IniPath);
    EXPECT_FALSE(state.networks[7].inUse());
    EXPECT_EQ(useNet("NetName7"), "");
    EXPECT_EQ(useNet("DataStart7"), "");
}

// The inner block ends the life of the model without accept(), as when the dialog is cancelled.
// The INI file must not even be created.
TEST_F(NetAdd, WithoutOkNothingChanges)
{
    {
        NetAddModel m(state.networks);
        m.textChanged(0, "Renamed");
        m.checkClicked(kFieldId, false, "", "");
    }
    EXPECT_EQ(state.networks[1].name, "NIFTY-Serve");
    EXPECT_EQ(FieldStart(state.networks, 1, kFieldId), 7);
    EXPECT_FALSE(std::filesystem::exists(state.paths.IniPath));
}

TEST_F(NetAdd, AnUnusedEntryShowsEmptyBoxesAndNoTicks)
{
    NetAddModel m(state.networks);
    EXPECT_EQ(m.current(), 1);
    EXPECT_EQ(m.frameCaption(), "設定 (1)");
    m.show(7);
    EXPECT_EQ(m.frameCaption(), "設定 (7)");
    // An unused entry shows empty boxes, whereas a field that is off in a used entry shows "0".
    for (int i = 0; i <= 13; ++i) EXPECT_EQ(m.boxText(i), "") << i;
    for (int f = 1; f <= 6; ++f) EXPECT_FALSE(m.fieldOn(f)) << f;
    // Numbers out of range are ignored, not moved to the nearest end: otherwise 0 would lead to 1
    // and 11 to 10, and not leave 7 on show.
    m.show(0);
    m.show(11);
    EXPECT_EQ(m.current(), 7);  // the scroll bar runs from 1 to 10

    m.show(3);  // People has no ID and no size column
    EXPECT_EQ(m.boxText(0), "People");
    EXPECT_FALSE(m.fieldOn(kFieldId));
    EXPECT_FALSE(m.fieldOn(kFieldSize));
    EXPECT_TRUE(m.fieldOn(kFieldDate));
    EXPECT_EQ(m.boxText(4), "7");
    EXPECT_EQ(m.boxText(10), "8");
}

TEST_F(NetAdd, TheNumberBoxesTakeAtMostFourDigits)
{
    struct Case {
        int index;
        char32_t key;
        // The length of the text before the key is applied, so a digit is accepted at 3 and
        // refused at 4. Backspace must pass at 4 too, or a full box could not be corrected. Boxes
        // 0 and 1 refuse only Enter among the keys tried here.
        int length;
        bool accepted;
    } cases[] = {
        {2, U'5', 0, true},   {2, U'5', 3, true},   {2, U'5', 4, false},   // a fifth digit
        {13, U'0', 3, true},  {13, U'9', 4, false}, {2, U'a', 0, false},   // letters
        {7, U'-', 0, false},  {8, U' ', 1, false},  {2, U'１', 0, false},  // full-width digit
        {2, U'\b', 4, true},  {2, U'\r', 0, false}, {0, U'\r', 0, false},  // Enter nowhere
        {1, U'\r', 3, false}, {0, U'a', 50, true},  {1, U'名', 80, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NetAddModel::AcceptsKey(c.index, c.key, c.length), c.accepted)
            << c.index << " " << static_cast<unsigned>(c.key) << " " << c.length;
}

TEST_F(NetAdd, ARenamedNetworkRenamesItsOpenWindows)
{
    trovel::test::OpenSlot(docs, 1, "NIFTY-Serve [LIB3.DAT]", 1);
    trovel::test::OpenSlot(docs, 2, "PC-VAN [P.DAT]", 2);
    NetAddModel m(state.networks);
    m.textChanged(0, "NIFTY");
    EXPECT_FALSE(m.accept(state.networks, state.paths.IniPath));
    // A separate step after accept(), which changes the table but not the windows. Only the window
    // of the renamed network gets a new caption and an asterisk in its title.
    UpdateCaptionsAfterNetworkChange(docs, state.networks);
    EXPECT_EQ(docs[1].caption(), "NIFTY [LIB3.DAT]");
    EXPECT_EQ(docs[1].title(), "*NIFTY [LIB3.DAT]");
    EXPECT_EQ(docs[2].title(), "PC-VAN [P.DAT]");
}

TEST_F(NetAdd, AFailedWriteIsReportedAndTheTableStillChanges)
{
    // A regular file stands where the path needs a folder, so the write fails whatever rights the
    // user has.
    home.dir().write("blocker", "a regular file");
    state.paths.IniPath = home.dir().file("blocker/QX.INI");
    NetAddModel m(state.networks);
    m.textChanged(0, "NIFTY");
    const std::optional<std::string> error = m.accept(state.networks, state.paths.IniPath);
    // The table is changed despite the failure; the returned text is what tells the caller that
    // nothing was stored, and it names the path.
    EXPECT_EQ(state.networks[1].name, "NIFTY");
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("blocker"), std::string::npos);
}
