/*
 * Checks the table of networks: the built-in entries, how the UseNet section of the INI file
 * overrides them, lookup by name, saving, and the captions of open windows after a renaming. Tests
 * begin with load(), which puts an INI text on disk and reads it into a fresh program state.
 * Entries are numbered from 1 to 10, and 0 stands for no network.
 */
#include <gtest/gtest.h>

#include "core/app/program_state.h"
#include "core/app/settings.h"
#include "core/data/doc_table.h"
#include "core/data/library_info.h"
#include "core/net/network_table.h"
#include "core/platform/profile.h"
#include "core/text/codec.h"
#include "core/text/sjis.h"
#include "support/open_slot.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

using namespace trovel;

namespace {

class Networks : public ::testing::Test {
protected:
    trovel::test::ProgramHome home;
    trovel::ProgramState& state = home.state();
    trovel::DocTable& docs = state.docs;
    trovel::Settings& settings = state.settings;
    trovel::test::ScriptedHost ui;
    // The order matters: renew() brings back the built-in table, and LoadSettings() then lays the
    // entries of the file over it. Without renew() changes from before the call would remain. An
    // empty text leaves the built-in networks alone.
    void load(const std::string& ini)
    {
        home.dir().write("QX.INI", ini);
        home.renew();
        LoadSettings(state.paths, settings, state.networks);
    }
};

}  // namespace

TEST_F(Networks, TheFiveBuiltInNetworks)
{
    struct Row {
        const char* name;
        int headingChars;
        int layout[6][2];
    } rows[] = {
        {"NIFTY-Serve", 32, {{40, 40}, {7, 8}, {16, 8}, {25, 7}, {33, 4}, {40, 12}}},
        {"PC-VAN", 32, {{54, 70}, {19, 8}, {28, 8}, {37, 7}, {45, 7}, {6, 12}}},
        {"People", 54, {{24, 48}, {0, 0}, {7, 8}, {0, 0}, {16, 6}, {24, 12}}},
        {"ゆいNET", 40, {{45, 36}, {36, 8}, {27, 8}, {17, 4}, {22, 4}, {5, 12}}},
        {"東京BBS", 73, {{36, 42}, {26, 8}, {8, 8}, {0, 0}, {0, 0}, {66, 12}}},
    };
    load("");
    for (int n = 1; n <= 5; ++n) {
        const Row& r = rows[n - 1];
        EXPECT_EQ(state.networks[n].name, Sj(r.name));
        // Counts characters, not bytes: the heading of NIFTY-Serve has 32 characters but takes 47
        // bytes, because 15 of them are double-byte.
        EXPECT_EQ(sj::Len(state.networks[n].heading), r.headingChars) << r.name;
        for (int f = 1; f <= 6; ++f) {
            EXPECT_EQ(FieldStart(state.networks, n, f), r.layout[f - 1][0]) << r.name << f;
            EXPECT_EQ(FieldLength(state.networks, n, f), r.layout[f - 1][1]) << r.name << f;
        }
    }
    for (int n = 6; n <= 10; ++n) EXPECT_FALSE(state.networks[n].inUse());
    EXPECT_EQ(state.networks[1].heading, Sj("番号  ID       登録日付 バイト  参照   データ名"));
    // The heading begins with two full-width blanks of two bytes each and one plain blank.
    EXPECT_EQ(state.networks[2].heading.substr(0, 5), "\x81\x40\x81\x40 ");
    EXPECT_EQ(state.networks[4].heading, Sj(" No ファイル名   ｻｲｽﾞ  DL 日   付  ｱｯﾌﾟ者ID コメント"));
    // Network numbers outside 1 to 10 give 0 and do not read past the table.
    EXPECT_EQ(FieldStart(state.networks, 0, 1), 0);
    EXPECT_EQ(FieldStart(state.networks, 11, 1), 0);
}

// An entry with a name replaces the built-in one as a whole. "Peo" comes without other keys, so
// network 2 loses its heading and its columns too instead of keeping those of PC-VAN. Numbers are
// read up to the first other character: "3x" gives 3 and "abc" gives 0.
TEST_F(Networks, UseNetReplacesWholeEntries)
{
    load("[UseNet]\r\nNetName3=\r\nNetName7=  MyNet  \r\nNetCap7=   No  Title\r\nDataStart7=5\r\nDataEnd7=3x\r\n"
         "IDStart7=abc\r\nNetName2=Peo\r\n");
    EXPECT_EQ(state.networks[3].name, "People");  // an empty name keeps the built-in entry
    EXPECT_EQ(state.networks[7].name, "MyNet");
    EXPECT_EQ(state.networks[7].heading, "   No  Title");
    EXPECT_EQ(FieldStart(state.networks, 7, 1), 5);
    EXPECT_EQ(FieldLength(state.networks, 7, 1), 3);
    EXPECT_EQ(FieldStart(state.networks, 7, 2), 0);
    EXPECT_EQ(state.networks[2].name, "Peo");
    EXPECT_EQ(state.networks[2].heading, "");
    for (int f = 1; f <= 6; ++f) EXPECT_EQ(FieldStart(state.networks, 2, f) + FieldLength(state.networks, 2, f), 0);
}

// Case is ignored but the whole name has to match, so "NIFTY" finds entry 9 and not NIFTY-Serve.
// An empty name must give 0 even though unused entries such as 6 have an empty name as well.
TEST_F(Networks, FindingANetworkByName)
{
    load("[UseNet]\r\nNetName8=nifty-serve\r\nNetName9=NIFTY\r\n");
    EXPECT_EQ(FindNetwork(state.networks, "nifty-serve"), 1);  // the lower index wins
    EXPECT_EQ(FindNetwork(state.networks, "NIFTY"), 9);
    EXPECT_EQ(FindNetwork(state.networks, Sj("ゆいnet")), 4);
    EXPECT_EQ(FindNetwork(state.networks, ""), 0);
    EXPECT_EQ(FindNetwork(state.networks, "Unknown"), 0);
}

TEST_F(Networks, WritingStoresEveryEntryInUseAndClearsRemovedOnes)
{
    load("[UseNet]\r\nNetName9=Old\r\nNetCap9=x\r\n");
    state.networks[9] = Network{};
    state.networks[6].name = "New";
    state.networks[6].start[2] = 3;
    state.networks[6].length[2] = 8;
    // SaveNetworks works on the loaded content of the file. From it comes the difference between
    // entry 9, stored earlier and now written empty, and entry 10, which gets no keys. Nothing
    // reaches the disk before save().
    ProfileFile ini = ProfileFile::Load(state.paths.IniPath);
    SaveNetworks(state.networks, ini);
    ASSERT_TRUE(ini.save());
    auto get = [&](const std::string& key) { return ReadProfileString(state.paths.IniPath, "UseNet", key); };
    EXPECT_EQ(get("NetName1"), "NIFTY-Serve");
    EXPECT_EQ(get("DataStart1"), "40");
    EXPECT_EQ(get("FNameEnd5"), "12");
    EXPECT_EQ(get("NetCap5"), state.networks[5].heading);
    EXPECT_EQ(get("IDStart6"), "3");
    EXPECT_EQ(get("IDEnd6"), "8");
    EXPECT_EQ(get("NetName9"), "");
    EXPECT_NE(home.dir().file("QX.INI"), "");
    const std::string text = trovel::test::ReadBytes(state.paths.IniPath);
    EXPECT_NE(text.find("NetName9=\r\n"), std::string::npos);
    EXPECT_EQ(text.find("NetName10"), std::string::npos);  // never stored, stays absent
    // What was written is what is read back.
    const NetworkTable before = state.networks;
    // The copy in before is independent of the state, so renew() can discard the table and the
    // comparison really tests what was read from the file.
    home.renew();
    LoadSettings(state.paths, settings, state.networks);
    for (int n = 1; n <= 10; ++n) {
        EXPECT_EQ(state.networks[n].name, before[n].name);
        EXPECT_EQ(state.networks[n].heading, before[n].heading);
        EXPECT_EQ(state.networks[n].start, before[n].start);
    }
}

TEST_F(Networks, ARenamedNetworkRenamesItsDataWindows)
{
    load("");
    trovel::test::OpenSlot(docs, 1, "NIFTY-Serve [LIB3.DAT]", 1);
    // This window belongs to network 0, so its caption stays and it gets no new heading.
    trovel::test::OpenSlot(docs, 2, " [ODD.DAT]", 0);
    trovel::test::OpenSlot(docs, 3, "PC-VAN [P.DAT]", 2);
    // A result window has a negative slot number. It keeps the old name in its caption although
    // its network index is 1.
    trovel::test::OpenSlot(docs, -1, "NIFTY-Serve [" + Sj("検索結果") + "]", 1);
    state.networks[1].name = "NIFTY";
    UpdateCaptionsAfterNetworkChange(docs, state.networks);
    EXPECT_EQ(docs[1].caption(), "NIFTY [LIB3.DAT]");
    EXPECT_EQ(docs[1].title(), "*NIFTY [LIB3.DAT]");
    EXPECT_EQ(docs[2].caption(), " [ODD.DAT]");
    EXPECT_EQ(docs[3].title(), "PC-VAN [P.DAT]");
    EXPECT_EQ(docs[-1].caption().substr(0, 12), "NIFTY-Serve ");
    // Slot 1 gets a new title and heading. Slot 3 keeps its title, but its heading is set again,
    // as for each data window with a network.
    EXPECT_EQ(ui.views, (std::vector<std::string>{"title 1", "heading 1", "heading 3"}));
}
