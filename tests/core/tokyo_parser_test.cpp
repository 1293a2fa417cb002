/*
 * Checks how a captured 東京BBS log is merged into the data file of its board. Small builders make
 * log lines in UTF-8 and the Shift_JIS records expected from them, a fixture opens slots and runs
 * the import, and the tests then read back records, slot fields, messages and counts. A board
 * screen has to come before its entries, because its Direct-Jump line decides which slot receives
 * them. The slots live in the fixture, so tests with several independent runs call reset() in
 * between.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "core/app/program_state.h"
#include "core/data/data_file.h"
#include "core/data/doc_table.h"
#include "core/import/import_run.h"
#include "core/text/codec.h"
#include "support/import_fixture.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

using namespace trovel;

namespace {

using trovel::test::Lines;
using trovel::test::operator+;

// The top menu's title. It also heads the board screen, and when it turns up after entries the
// import leaves the board.
const std::string kBanner = "―――― TOKYO  BBS ――――";
const std::string kRule = "-----------------------------------";

// A 東京BBS entry line (UTF-8): the number filled to 5 characters with "･" (or blanks), date
// 8..15 with "-", time 17..21, deletion flag 24, ID 26..33, title from 36.
std::string E(int n, bool flagged = false, const char* title = "話題の書き込み", bool dots = true)
{
    // Columns count from 1 and match bytes in Shift_JIS. "･" takes three bytes in UTF-8, so byte
    // offsets into this string match the columns only with blank filling (dots = false).
    std::string no;
    for (std::size_t i = std::to_string(n).size(); i < 5; ++i) no += dots ? "･" : " ";
    no += std::to_string(n);
    char buf[64];
    // These 30 bytes after the 5 of the number make 35, which puts the title at column 36.
    std::snprintf(buf, sizeof buf, "  96-05-03 12:00  %c ABC01234  ", flagged ? '*' : ' ');
    return no + buf + title;
}
// The record expected for E with the same arguments: the merge keeps the whole line, filling
// included, in Shift_JIS.
std::string R(int n, bool flagged = false, const char* title = "話題の書き込み", bool dots = true)
{
    return Sj(E(n, flagged, title, dots));
}

// The board screen: the title block, two more lines and the direct-jump line.
Lines Board(const Lines& titleBlock, const std::string& id = "BOARD01")
{
    Lines out = {kBanner};
    out.insert(out.end(), titleBlock.begin(), titleBlock.end());
    // Two lines stand between the title block and the address, so the block's last line is the
    // third above it; the case without a separator depends on that. The blanks after the id end
    // the identifier.
    out.insert(out.end(),
               {"  [W]書く [RET]読む", "", "Direct-Jump: @" + id + std::string(8, ' ') + "で直接来られます"});
    out.push_back("No.==  Date==== Time== = Id======  Title=====［[W]WRITE [RET]READ [?]HELP］");
    return out;
}

class Tokyo : public trovel::test::ImportTest {
protected:
    ImportResult import(const Lines& lines, const char* name = "t.log") { return ImportTest::import(lines, name); }
    // Network index 5 is 東京BBS; pass another one to set up a slot the import must not match.
    void open(int s, const std::string& command, const Lines& records, int net = 5)
    {
        ImportTest::open(s, net, command, records);
    }
};

}  // namespace

// Two title lines above a separator fill msg1 and msg2, while a single one leaves msg2 empty.
// Leading blanks of a title are kept.
TEST_F(Tokyo, TheTitleBlockAboveTheAddressNamesTheBoard)
{
    struct Case {
        const char* what;
        Lines block;
        const char *msg1, *msg2;
    } cases[] = {
        {"one title line between separators",
         {kRule, "  パソコン通信の部屋", "|=========="},
         "  パソコン通信の部屋",
         ""},
        {"two title lines above a separator", {"題その一", "題その二", "  =========="}, "題その一", "題その二"},
        {"no separator: the third line above", {"なにか", "ボードの名前", "ボードの説明"}, "ボードの説明", ""},
    };
    for (const Case& c : cases) {
        reset();
        // The slot already carries the board's command, so the import goes ahead without proposing
        // a new file.
        open(1, "BOARD01", {R(3)});
        import(Board(c.block) + Lines{E(4)});
        EXPECT_EQ(docs[1].msg1, Sj(c.msg1)) << c.what;
        EXPECT_EQ(docs[1].msg2, Sj(c.msg2)) << c.what;
        EXPECT_EQ(texts(1), (Lines{R(4), R(3)})) << c.what;
    }
}

// Slot 1 differs in its command and slot 2 in its network, so the new board lands in slot 3. With
// no answer scripted, the question counts as accepted.
TEST_F(Tokyo, ANewBoardIsProposedUnderItsIdentifier)
{
    open(1, "OTHER", {R(3)});
    open(2, "BOARD01", {R(3)}, 4);  // the identifier is compared only with slots of 東京BBS
    import(Board({kRule, "題", kRule}) + Lines{E(5), E(4)}, "tokyo.log");
    // The question and the closing report.
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].text, "「TOKYO.LOG」に「BOARD01」のデータが見つかりました。\n追加しますか？");
    const DocSlot& d = docs[3];
    EXPECT_EQ(d.command, "BOARD01");
    EXPECT_EQ(d.path, "");
    EXPECT_EQ(d.proposedName, "BOARD01.DAT");
    EXPECT_EQ(d.msg1, Sj("題"));
    EXPECT_EQ(d.netIndex, 5);
    EXPECT_EQ(texts(3), (Lines{R(5), R(4)}));
    EXPECT_EQ(texts(2), Lines{R(3)});

    // A command with blanks around it is the board's; an identifier that would leave the
    // folder makes a safe file name.
    reset();
    open(1, "  BOARD01 ", {});
    import(Board({kRule, "題", kRule}) + Lines{E(5)} + Board({kRule, "別", kRule}, "../x") + Lines{E(2)});
    // E(5) reached slot 1 despite the blanks in its command, and E(2), under the second address,
    // opened slot 2. The command keeps "../x" as logged; in the file name the slash is replaced.
    EXPECT_EQ(texts(1), Lines{R(5)});
    EXPECT_EQ(docs[2].command, "../x");
    EXPECT_EQ(docs[2].path, "");
    EXPECT_EQ(docs[2].proposedName, ".._x.DAT");

    // Declined: the board's entries are passed over without asking again.
    reset();
    ui.answers = {Answer::No};
    const ImportResult r = import(Board({kRule, "題", kRule}) + Lines{E(5), E(4)});
    EXPECT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(r.added, 0);
}

TEST_F(Tokyo, ABoardWithLowerCaseLettersFindsItsSavedFileAgain)
{
    // The board's file is saved with its identifier as the log spells it and read back
    // upper-cased; the next run must merge into it instead of proposing a new file.
    const Lines log = Board({kRule, "題", kRule}, "prog") + Lines{E(5), E(4)};
    import(log);
    ASSERT_EQ(docs[1].command, "prog");
    const std::string path = home.dir().file("prog.DAT");
    // The new slot has just a proposed name and an empty path, so the test supplies the path
    // before saving.
    docs[1].path = path;
    ASSERT_TRUE(SaveDocument(docs, 1, state.networks, settings));

    // Clears the slots but leaves the saved file on disk, so the next lines work from the file
    // alone.
    reset();
    ASSERT_TRUE(LoadDocument(docs, 1, path, state.networks, state.sounds));
    trovel::test::OpenSlot(docs, 1, Sj("東京BBS [PROG.DAT]"), docs[1].netIndex);
    // Entries 5 and 4 are already on file, so 6 alone counts as added.
    const ImportResult r = import(log + Lines{E(6)});
    EXPECT_EQ(r.report, "1個追加、0個更新、0個消去しました。");
    EXPECT_EQ(ui.messages.size(), 1u);  // the report alone, no question
    EXPECT_EQ(texts(1), (Lines{R(6), R(5), R(4)}));
    EXPECT_FALSE(docs[2].occupied());
}

// A new number is inserted in descending order, and an existing one keeps its record unless the
// entry is flagged. In the five-digit case "･9999" must land below "10000"; compared as Shift_JIS
// bytes it would land above, because "･" (0xA5) is greater than "1" (0x31).
TEST_F(Tokyo, EntriesAreLookedUpByTheirDotFilledNumbers)
{
    struct Case {
        const char* what;
        Lines records, entries, result;
        long long added, deleted;
    } cases[] = {
        {"dots and blanks fill the number alike",
         {R(13), R(11)},
         {E(12, false, "別の題です", false)},
         {R(13), R(12, false, "別の題です", false), R(11)},
         1,
         0},
        {"an existing record with another title stays",
         {R(12), R(11)},
         {E(12, false, "変わった題"), E(11, false, "別の題", false)},
         {R(12), R(11)},
         0,
         0},
        {"a flagged entry removes its record", {R(13), R(12), R(11)}, {E(12, true)}, {R(13), R(11)}, 0, 1},
        {"a flagged entry without a record adds nothing", {R(13), R(11)}, {E(12, true)}, {R(13), R(11)}, 0, 0},
        {"numbers of five digits", {R(10000)}, {E(12345), E(9999)}, {R(12345), R(10000), R(9999)}, 2, 0},
        {"the order of the listing does not matter", {}, {E(1), E(3), E(2)}, {R(3), R(2), R(1)}, 3, 0},
    };
    for (const Case& c : cases) {
        reset();
        open(1, "BOARD01", c.records);
        const ImportResult r = import(Board({kRule, "題", kRule}) + c.entries);
        EXPECT_EQ(texts(1), c.result) << c.what;
        EXPECT_EQ(r.added, c.added) << c.what;
        EXPECT_EQ(r.deleted, c.deleted) << c.what;
        EXPECT_EQ(r.updated, 0) << c.what;
        // Slot 1 is the one slot in use, so the running totals must equal its own count.
        EXPECT_EQ(docs.totals().lineCount, docs[1].lineCount()) << c.what;
    }
}

// The prompt leaves the board only when nothing follows it; one blank is enough to prevent that.
// Length is checked on the trimmed line: entry 8 with title "XY" has 37 bytes, but its four
// leading blanks go and 33 remain, below the 36 needed. The slashed date uses blank filling so
// that offset 9 is the first dash.
TEST_F(Tokyo, OnlyEntriesOfTheCurrentBoardAreMerged)
{
    struct Case {
        const char* what;
        Lines lines;
        Lines records;
    } cases[] = {
        {"before the first address", Lines{kBanner, E(9)} + Board({kRule, "題", kRule}) + Lines{E(8)}, {R(8), R(3)}},
        {"after the top menu's title", Board({kRule, "題", kRule}) + Lines{E(9), kBanner, E(8)}, {R(9), R(3)}},
        {"after the top prompt", Board({kRule, "題", kRule}) + Lines{E(9), "TOK:\\>", E(8)}, {R(9), R(3)}},
        {"a prompt with more after it does not leave",
         Board({kRule, "題", kRule}) + Lines{"TOK:\\> ", E(8)},
         {R(8), R(3)}},
        {"36 bytes are long enough",
         Board({kRule, "題", kRule}) + Lines{E(8, false, "X") + "   "},
         {R(8, false, "X") + "   ", R(3)}},
        {"35 bytes or fewer after trimming", Board({kRule, "題", kRule}) + Lines{E(8, false, "XY", false)}, {R(3)}},
        {"a date with slashes",
         Board({kRule, "題", kRule}) + Lines{E(8, false, "話題の書き込み", false).replace(9, 1, "/")},
         {R(3)}},
        {"another board's address", Board({kRule, "題", kRule}, "OTHER") + Lines{E(8)}, {R(3)}},
        {"an address without an identifier", Board({kRule, "題", kRule}, "") + Lines{E(8)}, {R(3)}},
    };
    for (const Case& c : cases) {
        reset();
        // Board OTHER has no slot, so the import asks about it and is refused.
        ui.answers = {Answer::No};
        open(1, "BOARD01", {R(3)});
        import(c.lines);
        EXPECT_EQ(texts(1), c.records) << c.what;
    }
}

TEST_F(Tokyo, BadLogsDoNoHarm)
{
    open(1, "BOARD01", {R(9)});
    // Records out of order, so that the merge looks the place up one record after another.
    docs.appendRecord(1, R(20));
    std::string log;
    for (const std::string& l : Board({kRule, "題", kRule})) log += ToSjis(l) + "\r\n";
    // A fixed byte sequence, so that a failure can be repeated. The product stays inside int:
    // 199999 * 7919 is about 1.58e9.
    for (int i = 0; i < 200000; ++i) log.push_back(static_cast<char>((i * 7919 + (i >> 3)) & 0xFF));
    // Ends the noise line and addresses the board again, whatever the noise did to the current
    // board.
    log += "\r\n" + Sj("Direct-Jump: @BOARD01") + "\r\n";
    log += Sj("･･-12  96-05-03 12:00    ABC01234  負の番号") + "\r\n";  // a number below 0
    log += std::string(8 << 20, '@') + "Direct-Jump\r";                 // an endless line
    // The address line ends in a lone LF. Entry 7 is cut after one title character, and a lead
    // byte without its second half closes the log with no line end.
    log += Sj("Direct-Jump: @BOARD01") + "\n" + R(8) + "\r\n" + R(7).substr(0, 37) + "\x88";
    // The log is written as raw bytes because import() takes lines of text.
    const ImportResult r = RunImport(state, {home.dir().write("bad.log", log)});
    EXPECT_EQ(texts(1)[0], R(9));
    EXPECT_EQ(texts(1).back(), Sj("･･-12  96-05-03 12:00    ABC01234  負の番号"));
    // Entries -12, 8 and the cut 7 make three; the noise is not pinned down, so this is a lower
    // bound.
    EXPECT_GE(r.added, 3);
    EXPECT_EQ(docs.totals().lineCount, docs[1].lineCount());
}
