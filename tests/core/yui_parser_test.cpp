/*
 * Checks how a captured ゆいNET log updates the data files of its libraries. A header such as "0050:
 * F50" selects a slot by the number after F, and the entries under it are added, updated or
 * removed there until a prompt or another numbered line ends the library. Builders make UTF-8 log
 * lines and the matching Shift_JIS records. A test that wants no question about a new file has to
 * open a slot for the library before it imports.
 */
#include <gtest/gtest.h>

#include "core/app/program_state.h"
#include "core/data/doc_table.h"
#include "core/import/import_run.h"
#include "core/text/codec.h"
#include "support/listing.h"
#include "support/import_fixture.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

using namespace trovel;
using trovel::test::YuiEntry;

namespace {

using trovel::test::Lines;
using trovel::test::operator+;

const std::string kBanner = "％％「ゆいＮＥＴの時間制限案内」％％";
const std::string kHeader = "0050: F50  ツール集";

// An entry of library 50 as a UTF-8 line of the log.
std::string E(int n, int count = 1, bool flagged = false, const char* comment = "コメント")
{
    // YuiEntry delivers Shift_JIS, and the log lists hold UTF-8, hence the conversion. Entry 5
    // names the file A5.LZH.
    return ToUtf8(YuiEntry(n, ("A" + std::to_string(n) + ".LZH").c_str(), 10, count, flagged, comment));
}
std::string R(int n, int count = 1, bool flagged = false, const char* comment = "コメント")
{
    return ToSjis(E(n, count, flagged, comment));
}

class Yui : public trovel::test::ImportTest {
protected:
    ImportResult import(const Lines& lines, const char* name = "y.log") { return ImportTest::import(lines, name); }
    // Network index 4 is ゆいNET; the same library number under another index is a different file.
    void open(int s, const std::string& command, const Lines& records, int net = 4)
    {
        ImportTest::open(s, net, command, records);
    }
};

}  // namespace

TEST_F(Yui, ALibraryHeaderLeadsToTheSlotOfItsNumber)
{
    // Leading zeros and blanks in a command do not count, so these three spellings all mean
    // library 50. Slot 51 is there to show that a neighbouring number stays untouched.
    for (const char* command : {"50", "050", " 5 0"}) {
        reset();
        open(1, "51", {R(3)});
        open(2, command, {R(3)});
        // 5 and 4 are new. 3 is on file with count 1 and arrives with count 2, so its record is
        // replaced and counted as updated.
        const ImportResult r = import({kBanner, kHeader, E(5), E(4), E(3, 2)});
        EXPECT_EQ(texts(2), (Lines{R(5), R(4), R(3, 2)})) << command;
        EXPECT_EQ(texts(1), Lines{R(3)}) << command;
        EXPECT_EQ(r.added, 2);
        EXPECT_EQ(r.updated, 1);
        EXPECT_EQ(docs[2].msg1, Sj(kHeader)) << command;
        EXPECT_EQ(ui.messages.size(), 1u) << command;  // the report only
    }
}

// The number loses its leading zeros: F050 gives command "50" and file F50.DAT. Slot 1 is taken,
// so the library goes to slot 2.
TEST_F(Yui, ANewLibraryIsProposedAsFAndItsNumber)
{
    open(1, "50", {R(3)}, 2);  // a PC-VAN slot with the same number is not the library
    import({kBanner, "0050: F050 ツール", E(2), E(1)}, "yui.log");
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].text, "「YUI.LOG」に「50」のデータが見つかりました。\n追加しますか？");
    const DocSlot& d = docs[2];
    EXPECT_EQ(d.command, "50");
    EXPECT_EQ(d.path, "");
    EXPECT_EQ(d.proposedName, "F50.DAT");
    EXPECT_EQ(d.msg1, Sj("0050: F050 ツール"));
    EXPECT_EQ(d.msg2, "");
    EXPECT_EQ(d.caption(), Sj("ゆいNET [New File]"));
    EXPECT_EQ(texts(2), (Lines{R(2), R(1)}));

    // Declined: the rest of the library is passed over without asking again.
    reset();
    ui.answers = {Answer::No};
    const ImportResult r = import({kBanner, kHeader, E(2), E(1)});
    // One question for the library and the report, although two entries followed the header.
    EXPECT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(r.added, 0);
    EXPECT_FALSE(docs[1].occupied());
}

// A numbered line without a usable F number (G51, Fxx, F0) ends library 50 and starts no other. An
// entry with an empty comment has 44 characters, the shortest accepted, so cutting off one drops
// it. After the declined library 60, the header of 50 makes entries count again.
TEST_F(Yui, OnlyEntriesUnderALibraryHeaderAreMerged)
{
    struct Case {
        const char* what;
        Lines lines;
        Lines records;
    } cases[] = {
        {"entries before the first header", {kBanner, E(9), kHeader, E(8)}, {R(8), R(3)}},
        {"another numbered line ends the library", {kBanner, kHeader, E(9), "0051: G51 その他", E(8)}, {R(9), R(3)}},
        {"a header whose number is no number", {kBanner, kHeader, "0051: Fxx 題", E(8)}, {R(3)}},
        {"a header with F0", {kBanner, kHeader, "0051: F0 題", E(8)}, {R(3)}},
        {"the main menu prompt", {kBanner, kHeader, "MAIN (1-9,E) :", E(8)}, {R(3)}},
        {"the board prompt", {kBanner, kHeader, E(9), "READ (N,R,E) :", E(8)}, {R(9), R(3)}},
        {"an entry of 43 characters", {kBanner, kHeader, E(8, 1, false, "").substr(0, 43)}, {R(3)}},
        {"an entry of 44 characters", {kBanner, kHeader, E(8, 1, false, "")}, {R(8, 1, false, ""), R(3)}},
        {"columns that do not fit", {kBanner, kHeader, E(8).replace(20, 1, "k")}, {R(3)}},
        {"a number of 0", {kBanner, kHeader, E(8).replace(0, 3, "000")}, {R(3)}},
        {"a header for another library", {kBanner, "0060: F60 x", E(8), kHeader, E(7)}, {R(7), R(3)}},
    };
    for (const Case& c : cases) {
        reset();
        ui.answers = {Answer::No};  // a library without a slot is declined
        open(1, "50", {R(3)});
        import(c.lines);
        EXPECT_EQ(texts(1), c.records) << c.what;
    }
}

// A flag removes the record on file (28), but without one the entry is added, flag included (27).
// That differs from 東京BBS, where such an entry adds nothing.
TEST_F(Yui, TheDeletionFlagRemovesOrAdds)
{
    const std::string list = state.paths.ProgramDir + "QX960503.DAT";
    open(1, "50", {R(30), R(28), R(26)});
    // Marks row 2, record 28, which the import deletes; its mark has to leave the totals as well,
    // hence the 0 at the end.
    docs.setMark(1, 2, kSavedMark);
    const ImportResult r = import({kBanner, kHeader, E(28, 1, true), E(27, 1, true), E(29), E(30, 5)});
    EXPECT_EQ(texts(1), (Lines{R(30, 5), R(29), R(27, 1, true), R(26)}));
    EXPECT_EQ(r.added, 2);
    EXPECT_EQ(r.deleted, 1);
    EXPECT_EQ(r.updated, 1);
    // The deleted record is logged under a dated heading, with the network name and library number
    // before its text.
    EXPECT_EQ(trovel::test::ReadBytes(list), "[QX Kill DATA 1996/05/03]\r\n" + Sj("ゆいNET") + " 50 " + R(28) + "\r\n");
    // Three records, less 28, plus 29 and 27.
    EXPECT_EQ(docs.totals().lineCount, 4);
    EXPECT_EQ(docs.totals().savedMarkCount, 0);
}

TEST_F(Yui, BadLogsDoNoHarm)
{
    open(1, "50", {R(9)});
    std::string log = ToSjis(kBanner + "\r\n" + kHeader + "\r\n");
    for (int i = 0; i < 200000; ++i) log.push_back(static_cast<char>((i * 7919 + (i >> 3)) & 0xFF));
    // 0xE0 announces a two-byte character, so the line reader meets 8 MiB of lead bytes without a
    // line end.
    log += "\r" + std::string(8 << 20, '\xE0');   // an endless line of lead bytes
    log += "\n" + ToSjis(kHeader) + "\r" + R(8);  // lone CR and LF
    // 45 bytes is just over the minimum of 44, so the cut entry still counts.
    log += "\r\n" + R(7).substr(0, 45) + "\x81";  // cut inside a character
    const ImportResult r = RunImport(state, {home.dir().write("bad.log", log)});
    // Entries 8 and 7 make two; the noise could add more, so this is a lower bound.
    EXPECT_GE(r.added, 2);
    EXPECT_EQ(texts(1)[0], R(9));
    EXPECT_EQ(texts(1)[1], R(8));
    EXPECT_EQ(docs.totals().lineCount, docs[1].lineCount());
}
