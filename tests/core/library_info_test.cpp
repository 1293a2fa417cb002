/*
 * Checks how LibraryInfoModel shows the network, command and two messages of one slot and writes
 * them back. A test fills a slot, builds a model from the document table, the network list and a
 * slot number, reads what the model shows and passes texts to accept(), after which the slot
 * itself is compared. Slot texts are Shift-JIS while the model speaks the encoding of the source
 * literals, so Japanese slot values go through Sj(). The notices that accept() causes are read
 * from the host's views.
 */
#include <gtest/gtest.h>

#include "core/app/program_state.h"
#include "core/data/doc_table.h"
#include "core/data/library_info.h"
#include "core/net/network_table.h"
#include "core/text/codec.h"
#include "support/open_slot.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

using namespace trovel;

namespace {

// The references bind in declaration order, so home must stay first, and state must come before
// docs and settings.
class LibraryInfo : public ::testing::Test {
protected:
    trovel::test::ProgramHome home;
    trovel::ProgramState& state = home.state();
    trovel::DocTable& docs = state.docs;
    trovel::Settings& settings = state.settings;
    trovel::test::ScriptedHost ui;

    // A slot as an open window holds it.
    void window(int slot, int net, const std::string& caption)
    {
        DocSlot& d = trovel::test::OpenSlot(docs, slot, caption, net);
        d.command = "FSAMPLE/3";
        d.msg1 = Sj("＜フォーラム＞");
        d.msg2 = "lib";
    }
};

}  // namespace

TEST_F(LibraryInfo, TheCaptionShowsTheSlotCaptionFromItsBracketOn)
{
    struct Case {
        std::string caption;
        std::string shown;
    } cases[] = {
        {" [LIB3.DAT]", "ライブラリ情報変更 [LIB3.DAT]"},
        {"NIFTY-Serve [LIB3.DAT]", "ライブラリ情報変更 [LIB3.DAT]"},
        {"NIFTY-Serve " + Sj("[検索結果]"), "ライブラリ情報変更 [検索結果]"},
    };
    // Whatever stands before the bracket is dropped, so the first two cases give the same text.
    // The third caption is Shift-JIS and comes out converted.
    for (const Case& c : cases) {
        trovel::test::OpenSlot(docs, 1, c.caption);
        EXPECT_EQ(LibraryInfoModel(docs, state.networks, 1).caption(), c.shown) << c.caption;
    }
    // A released slot has no bracket part to show, which leaves the fixed words alone.
    docs.release(1);
    EXPECT_EQ(LibraryInfoModel(docs, state.networks, 1).caption(), "ライブラリ情報変更");
}

TEST_F(LibraryInfo, TheListHoldsTheNetworksInUseAndSelectsTheSlotsNetwork)
{
    state.networks[3].name.clear();  // an unused entry is left out
    state.networks[8].name = Sj("マイネット");
    struct Case {
        int net;
        int selected;
    } cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 0}, {4, 2}, {8, 4}, {9, 0}};
    // A position in the list is not a network index: with entry 3 empty, index 4 lands at position
    // 2 and index 8 at position 4. Indexes 0, 3 and 9 have no entry in the list and fall back to
    // position 0.
    for (const Case& c : cases) {
        docs[1].netIndex = c.net;
        const LibraryInfoModel m(docs, state.networks, 1);
        EXPECT_EQ(m.names(), (std::vector<std::string>{"NIFTY-Serve", "PC-VAN", "ゆいNET", "東京BBS", "マイネット"}));
        EXPECT_EQ(m.selected(), c.selected) << c.net;
    }

    // A network added meanwhile appears when the list is filled again.
    LibraryInfoModel m(docs, state.networks, 1);
    // Entry 3 returns in table order, at position 2 between entries 2 and 4, so the positions
    // after it move up by one.
    state.networks[3].name = "People";
    m.refillNames();
    EXPECT_EQ(m.names().size(), 6u);
    EXPECT_EQ(m.names()[2], "People");
}

TEST_F(LibraryInfo, OkOnAFileOfAnUnknownNetworkAssignsTheChosenOneWithoutTouchingTheCaption)
{
    trovel::test::OpenSlot(docs, 1, " [ODD.DAT]");
    docs[1].command = "x";
    LibraryInfoModel m(docs, state.networks, 1);
    ASSERT_EQ(m.selected(), 0);
    // Position 0 is list position, not network index: accept() looks the name up and stores index
    // 1. The command is trimmed and put in upper case on the way.
    m.accept(m.names()[0], "  fsample/3 ", "m1", "m2");
    EXPECT_EQ(docs[1].netIndex, 1);
    EXPECT_EQ(docs[1].command, "FSAMPLE/3");
    EXPECT_EQ(docs[1].msg1, "m1");
    EXPECT_EQ(docs[1].msg2, "m2");
    EXPECT_EQ(docs[1].caption(), " [ODD.DAT]");  // the opening finishes the caption
    EXPECT_TRUE(ui.views.empty());
}

TEST_F(LibraryInfo, OkRenamesTheWindowAndMarksItChanged)
{
    window(1, 1, "NIFTY-Serve [LIB3.DAT]");
    LibraryInfoModel m(docs, state.networks, 1);
    EXPECT_EQ(m.command(), "FSAMPLE/3");
    EXPECT_EQ(m.msg1(), "＜フォーラム＞");
    EXPECT_TRUE(m.commandEnabled());
    m.accept("PC-VAN", "fnew/1", "新しい", m.msg2());
    EXPECT_EQ(docs[1].netIndex, 2);
    EXPECT_EQ(docs[1].command, "FNEW/1");
    EXPECT_EQ(docs[1].msg1, Sj("新しい"));
    EXPECT_EQ(docs[1].caption(), "PC-VAN [LIB3.DAT]");
    EXPECT_EQ(docs[1].title(), "*PC-VAN [LIB3.DAT]");
    EXPECT_EQ(ui.views, (std::vector<std::string>{"title 1", "heading 1"}));

    // A network name with a blank in it is replaced as a whole.
    state.networks[6].name = "My Net";
    window(2, 6, "My Net [X.DAT]");
    LibraryInfoModel n(docs, state.networks, 2);
    // Replacing only up to the first blank would give "NIFTY-Serve Net [X.DAT]", so the old
    // network name has to be matched in full. A second model then checks the way back.
    n.accept("NIFTY-Serve", n.command(), n.msg1(), n.msg2());
    EXPECT_EQ(docs[2].caption(), "NIFTY-Serve [X.DAT]");
    LibraryInfoModel back(docs, state.networks, 2);
    back.accept("My Net", back.command(), back.msg1(), back.msg2());
    EXPECT_EQ(docs[2].caption(), "My Net [X.DAT]");
}

TEST_F(LibraryInfo, TextsLeftAsShownKeepTheirBytes)
{
    // Bytes that are no Shift-JIS text are shown with a replacement character; accepting the
    // dialog without editing them must not write that character back.
    window(1, 1, "NIFTY-Serve [LIB3.DAT]");
    // 0x81 opens a double-byte character, but 0x20 cannot end one.
    const std::string odd = std::string("a\x81\x20z", 4);
    docs[1].msg1 = odd;
    docs[1].msg2 = odd;
    LibraryInfoModel m(docs, state.networks, 1);
    // Only msg1 comes back as shown and keeps its four bytes; msg2 began with the same bytes but
    // takes the typed text.
    m.accept("NIFTY-Serve", m.command(), m.msg1(), "typed");
    EXPECT_EQ(docs[1].msg1, odd);
    EXPECT_EQ(docs[1].msg2, "typed");
    EXPECT_EQ(docs[1].command, "FSAMPLE/3");
}

TEST_F(LibraryInfo, AResultWindowKeepsNoCommandButTakesTheRest)
{
    window(-1, 1, "NIFTY-Serve " + Sj("[検索結果]"));
    // window() has set a command, which this kind of slot, with its negative number, does not
    // have.
    docs[-1].command = "";
    LibraryInfoModel m(docs, state.networks, -1);
    EXPECT_FALSE(m.commandEnabled());
    EXPECT_EQ(m.command(), "");
    // The command typed here is dropped because the field is disabled, while network, messages,
    // caption and title still follow.
    m.accept("PC-VAN", "typed anyway", "method", "condition");
    EXPECT_EQ(docs[-1].command, "");
    EXPECT_EQ(docs[-1].netIndex, 2);
    EXPECT_EQ(docs[-1].msg1, "method");
    EXPECT_EQ(docs[-1].msg2, "condition");
    EXPECT_EQ(docs[-1].caption(), "PC-VAN " + Sj("[検索結果]"));
    EXPECT_EQ(docs[-1].title(), "*PC-VAN " + Sj("[検索結果]"));
}

TEST_F(LibraryInfo, ANameThatMatchesNoNetworkKeepsTheNetwork)
{
    window(1, 2, "PC-VAN [P.DAT]");
    LibraryInfoModel m(docs, state.networks, 1);
    // Without a match, index 2 stays; there is no fallback to the first network.
    m.accept("pc-van", m.command(), m.msg1(), m.msg2());  // the list entry is matched exactly
    EXPECT_EQ(docs[1].netIndex, 2);
    EXPECT_EQ(docs[1].caption(), "PC-VAN [P.DAT]");
}

TEST_F(LibraryInfo, TheDialogWorksOnTheSlotItWasOpenedFor)
{
    window(1, 1, "NIFTY-Serve [A.DAT]");
    window(2, 1, "NIFTY-Serve [B.DAT]");
    docs.setCurrentSlot(1);
    LibraryInfoModel m(docs, state.networks, docs.currentSlot());
    // The model keeps the slot number it was built with, so moving the current slot before
    // accept() must not divert the change from slot 1 to slot 2.
    docs.setCurrentSlot(2);
    m.accept("PC-VAN", m.command(), m.msg1(), m.msg2());
    EXPECT_EQ(docs[1].netIndex, 2);
    EXPECT_EQ(docs[2].netIndex, 1);
}
