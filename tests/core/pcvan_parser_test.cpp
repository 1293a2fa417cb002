/*
 * Feeds made-up PC-VAN session logs to the import and checks the slots, records and messages that
 * come of them. A log starts with menu lines from Enter, which lead to a library key such as
 * SIGX/3, and goes on with listing lines from Listed. Record builds the line expected in the slot
 * for the same values, so a test pairs the two. The later tests turn to merging into open slots,
 * damaged logs, several logs in one run and lines beyond the size bound.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "core/app/program_state.h"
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

// A PC-VAN listing line: number 1..4, "." at 5, file name 6..17, ID 21..28, date 31..38,
// size 42..48, reference count 52..58, comment from 61. Shift-JIS.
std::string Listed(int n, const char* file, int refs, const char* comment = "コメント", const char* id = "ABC01234",
                   int size = 12345)
{
    // The fixed part is ASCII and 60 bytes long while each value fits its column, as the widths
    // are only minimums. The comment is added outside the buffer, so its length has no limit here.
    // Without a number, five blanks stand for the number and its dot, which keeps the later
    // columns in place.
    char buf[96];
    if (n > 0) std::snprintf(buf, sizeof buf, "%4d.%-12s   %-8s  96/05/03   %7d   %7d  ", n, file, id, size, refs);
    else  // the second line of a .DOC entry has no number
        std::snprintf(buf, sizeof buf, "     %-12s   %-8s  96/05/03   %7d   %7d  ", file, id, size, refs);
    return buf + Sj(comment);
}

// The record the parser makes of it: 1..17, ID 19..26, date 28..35, size 37..43, reference
// count 45..51, comment from 54.
std::string Record(int n, const char* file, int refs, const char* comment = "コメント", const char* id = "ABC01234",
                   int size = 12345)
{
    // The fixed part takes 53 bytes here, as the gaps between the columns are narrower than in the
    // listing. The date is the same constant as in Listed, so equal arguments describe the same
    // entry.
    char buf[96];
    std::snprintf(buf, sizeof buf, "%4d.%-12s %-8s 96/05/03 %7d %7d  ", n, file, id, size, refs);
    return buf + Sj(comment);
}

const std::string kBanner = "＝＝＝ＰＣ－ＶＡＮ＝＝＝  (MAIN)";
const std::string kSig = "サンプルＳＩＧ  (SIGX)";

// Listed and Sj give Shift-JIS, while the menu lines of Enter are UTF-8 literals. Converting the
// listing lets both be joined into one log for import.
Lines U(const Lines& sjis)
{
    Lines out;
    for (const std::string& l : sjis) out.push_back(ToUtf8(l));
    return out;
}

// The banner, the SIG, the library chosen from the SIG menu with 3 and the sub-menu with 2.
Lines Enter(const std::string& sig = kSig)
{
    // The choice on the line before ＯＳＬ is the first step of the path, and the prompts after it
    // add further steps. The last choice opens the listing and is not part of the key, so these
    // lines give SIGX/3 and not SIGX/3/2.
    return {kBanner, sig, "番号またはコマンド=3", "ＯＳＬ", "番号またはコマンド=2"};
}

// Hides the two helpers of the base with shorter forms, so that a test names only what differs
// from a plain PC-VAN import.
class Pcvan : public trovel::test::ImportTest {
protected:
    ImportResult import(const Lines& lines, const char* name = "p.log") { return ImportTest::import(lines, name); }
    // The network moves to the end of the parameters so that it can default to 2, the index of
    // PC-VAN. Passing 1 opens a NIFTY-Serve slot instead.
    void open(int s, const std::string& command, const Lines& records, int net = 2)
    {
        ImportTest::open(s, net, command, records);
    }
};

}  // namespace

// The expected key is the identifier and the steps still open, without the last choice. After 3
// and 2, the choices E, 1 and 4 leave 3, 1 and 4, so the key is SIGX/3/1. The proposed name joins
// the steps without slashes and keeps three characters of them: SIGX/3/2/1/2/3 gives SIGX.321.
TEST_F(Pcvan, TheMenuPathGivesTheKeyAndTheFileName)
{
    const Lines listing = U({Listed(2, "B.LZH", 1), "", Sj("(ｺﾒﾝﾄ)")});
    struct Case {
        const char* what;
        Lines lines;
        const char* key;   // "" = nothing is offered
        const char* name;  // proposed file name
    } cases[] = {
        {"the SIG menu, ＯＳＬ and a sub-menu", Enter(), "SIGX/3", "SIGX.3"},
        {"E goes back a step, numbers go down",
         Enter() + Lines{"番号またはコマンド=E", "番号またはコマンド=1", "番号またはコマンド=4"}, "SIGX/3/1",
         "SIGX.31"},
        {"a lower-case e goes back too", Enter() + Lines{"番号またはコマンド=5", "番号またはコマンド=e"}, "SIGX/3",
         "SIGX.3"},
        {"going back past the library leaves a key without steps, and a name without them",
         Enter() + Lines{"番号またはコマンド=E", "番号またはコマンド=E", "番号またはコマンド=E"}, "SI", "SI."},
        {"steps above 19 are not taken", Enter() + Lines{"番号またはコマンド=20"}, "SIGX/3", "SIGX.3"},
        {"the choice on the line before ＯＳＬ without an equals sign",
         {kBanner, kSig, "7", "ＯＳＬ", "番号またはコマンド=1"},
         "SIGX/7",
         "SIGX.7"},
        {"blank lines do not count as the line before ＯＳＬ",
         {kBanner, kSig, "選択=4", "  ", "ＯＳＬ", "番号またはコマンド=1"},
         "SIGX/4",
         "SIGX.4"},
        {"a choice too large for a whole number",
         {kBanner, kSig, "番号=" + std::string(31, '9'), "ＯＳＬ", "番号またはコマンド=2"},
         "SIGX/1E+31",
         "SIGX.1E+"},
        {"a long identifier is cut to 8 characters for the file name", Enter("長い名前のＳＩＧ(LONGSIGNAME)"),
         "LONGSIGNAME/3", "LONGSIGN.3"},
        {"at most three step characters in the file name",
         Enter() +
             Lines{"番号またはコマンド=1", "番号またはコマンド=2", "番号またはコマンド=3", "番号またはコマンド=4"},
         "SIGX/3/2/1/2/3", "SIGX.321"},
        {"the network's own services are no SIG", Enter() + Lines{"メール (MAIL)", "メイン (MAIN)", "登録 (TOROKU)"},
         "SIGX/3", "SIGX.3"},
        {"a line with a dot is no title", Enter() + Lines{"別のＳＩＧ. (SIGY)"}, "SIGX/3", "SIGX.3"},
        {"nor one with a number at its start", Enter() + Lines{"12 番目 (SIGY)"}, "SIGX/3", "SIGX.3"},
        {"nor one whose identifier holds a blank", Enter() + Lines{"ＳＩＧ (SI GY)"}, "SIGX/3", "SIGX.3"},
        {"nor one whose identifier is a number from its third character", Enter() + Lines{"ＳＩＧ (AB12)"}, "SIGX/3",
         "SIGX.3"},
        {"nor one that goes on after the parenthesis", Enter() + Lines{"ＳＩＧ (SIGY) です"}, "SIGX/3", "SIGX.3"},
        {"a new SIG empties the path", Enter() + Lines{"別のＳＩＧ (SIGY)"}, "", ""},
        {"menu prompts outside a library do nothing", {kBanner, kSig, "番号またはコマンド=2"}, "", ""},
        {"no SIG, no library", {kBanner, "番号またはコマンド=3", "ＯＳＬ", "番号またはコマンド=2"}, "", ""},
    };
    for (const Case& c : cases) {
        // Each case needs empty slots, since entries would be merged into a library left open
        // under the same key.
        reset();
        const ImportResult r = import(c.lines + listing);
        // An accepted import shows two messages, the question and the report. A single one means
        // that the question was never asked and only the report came.
        if (*c.key == '\0') {
            EXPECT_TRUE(ui.messages.size() == 1 && r.added == 0) << c.what;
            EXPECT_FALSE(docs[1].occupied()) << c.what;
            continue;
        }
        // The key is both the slot's command and its second message line. The path stays empty
        // because the library has no file yet; only a name is proposed.
        EXPECT_EQ(docs[1].command, c.key) << c.what;
        EXPECT_EQ(docs[1].msg2, c.key) << c.what;
        EXPECT_EQ(docs[1].path, "") << c.what;
        EXPECT_EQ(docs[1].proposedName, c.name) << c.what;
        // The listing has an empty line between the entry and its comment, so this also checks
        // that the comment is still found and joined to the record after one blank.
        EXPECT_EQ(texts(1), Lines{Record(2, "B.LZH", 1) + Sj(" (ｺﾒﾝﾄ)")}) << c.what;
    }
}

// The short date and size gaps of the record show that fields are taken out and set anew, not
// copied as a line. For a .DOC entry only the number survives: 5 with README.DOC, followed by an
// unnumbered SAMPLE.LZH, becomes record 5 for SAMPLE.LZH. The replace(0, 4, ...) calls overwrite
// just the number column, so the rest of such a line remains a proper entry.
TEST_F(Pcvan, EntriesAreRebuiltIntoTheRecordLayout)
{
    struct Case {
        const char* what;
        Lines listing;
        Lines records;
    } cases[] = {
        {"a plain entry and a comment line that is not in parentheses",
         {Listed(5, "SAMPLE.LZH", 12), "  ----------", Listed(4, "TOOL.LZH", 3, "道具")},
         {Record(5, "SAMPLE.LZH", 12), Record(4, "TOOL.LZH", 3, "道具")}},
        {"a comment in parentheses after empty lines",
         {Listed(5, "SAMPLE.LZH", 12), "", "", Sj("   (続きの説明)   "), Listed(4, "TOOL.LZH", 3)},
         {Record(5, "SAMPLE.LZH", 12) + Sj(" (続きの説明)"), Record(4, "TOOL.LZH", 3)}},
        {"a .DOC entry takes its fields from the next line and keeps its number",
         {Listed(5, "README.DOC", 1, "説明書"), Listed(0, "SAMPLE.LZH", 30, "本体", "XYZ98765", 999), Sj("(注)")},
         {Record(5, "SAMPLE.LZH", 30, "本体", "XYZ98765", 999) + Sj(" (注)")}},
        {"the .DOC test ignores case",
         {Listed(5, "readme.doc", 1), Listed(0, "SAMPLE.LZH", 30)},
         {Record(5, "SAMPLE.LZH", 30)}},
        {"entries without comment lines are all merged",
         {Listed(5, "A.LZH", 1), Listed(4, "B.LZH", 1), Listed(3, "C.LZH", 1)},
         {Record(5, "A.LZH", 1), Record(4, "B.LZH", 1), Record(3, "C.LZH", 1)}},
        {"an entry at the end followed by empty lines", {Listed(5, "A.LZH", 1), "", "", ""}, {Record(5, "A.LZH", 1)}},
        {"a .DOC entry whose next line is no entry is passed over",
         {Listed(5, "README.DOC", 1), Sj("番号またはコマンド=E"), Sj("番号またはコマンド=2"), Listed(4, "B.LZH", 1)},
         {Record(4, "B.LZH", 1)}},
        {"a .DOC entry at the very end of the log",
         {Listed(4, "B.LZH", 1), Listed(3, "README.DOC", 1)},
         {Record(4, "B.LZH", 1)}},
        {"lines of 50 bytes or fewer are no entries", {Listed(5, "A.LZH", 1, "").substr(0, 50)}, {}},
        {"wrong columns are no entry", {" 5 .A.LZH        ABC01234  96/05/03      12345         1  x"}, {}},
        {"the number must be above 0", {Listed(5, "A.LZH", 1).replace(0, 4, "   0")}, {}},
        {"a number that is not whole is read as it stands",
         {Listed(5, "A.LZH", 1).replace(0, 4, " 2.5")},
         {Record(5, "A.LZH", 1).replace(0, 4, " 2.5")}},
    };
    for (const Case& c : cases) {
        reset();
        const ImportResult r = import(Enter() + U(c.listing));
        // The slot starts empty, so every expected record must be counted as added.
        EXPECT_EQ(r.added, static_cast<long long>(c.records.size())) << c.what;
        // A listing that yields no record must not leave an empty slot behind.
        if (c.records.empty()) {
            EXPECT_FALSE(docs[1].occupied()) << c.what;
            continue;
        }
        EXPECT_EQ(texts(1), c.records) << c.what;
    }
}

// The answer to the question decides where the listing goes. It is asked once for the log's two
// entries, and the slot, its command and its proposed name follow the key as corrected.
TEST_F(Pcvan, TheQuestionOffersTheKeyForCorrection)
{
    const Lines log = Enter() + U({Listed(5, "A.LZH", 1), Listed(4, "B.LZH", 1)});
    import(log, "pcvan.log");
    ASSERT_EQ(ui.messages.size(), 2u);
    // The log was written as pcvan.log; the message shows its name in capitals.
    EXPECT_EQ(ui.messages[0].text, "「PCVAN.LOG」にデータが見つかりました。\n追加しますか？(ｺﾏﾝﾄﾞを修正してください)");
    EXPECT_EQ(ui.messages[0].title, "Trovel for Windows");
    EXPECT_EQ(docs[1].caption(), "PC-VAN [New File]");
    EXPECT_EQ(docs[1].msg1, Sj(kSig));
    EXPECT_EQ(docs[1].netIndex, 2);

    // An empty answer or Cancel declines, once for the whole listing.
    for (std::optional<std::string> declined :
         {std::optional<std::string>(""), std::optional<std::string>("   "), std::optional<std::string>()}) {
        reset();
        // A missing value stands for Cancel, and an answer of blanks counts as empty.
        ui.inputs = {declined};
        const ImportResult r = import(log);
        // Still two messages, the question and the report: the second entry must not ask again
        // after the first was declined.
        EXPECT_EQ(ui.messages.size(), 2u);
        EXPECT_EQ(r.added, 0);
        EXPECT_FALSE(docs[1].occupied());
    }

    // A corrected key names the new slot and its file.
    reset();
    // The answer is trimmed and put in capitals before use, so this one becomes SIGZ/9 and the
    // proposed name SIGZ.9.
    ui.inputs = {std::string("  sigz/9 ")};
    import(log);
    EXPECT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(docs[1].command, "SIGZ/9");
    EXPECT_EQ(docs[1].msg2, "SIGZ/9");
    EXPECT_EQ(docs[1].path, "");
    EXPECT_EQ(docs[1].proposedName, "SIGZ.9");
    EXPECT_EQ(texts(1), (Lines{Record(5, "A.LZH", 1), Record(4, "B.LZH", 1)}));

    // A key corrected to an open PC-VAN library merges into that one; a NIFTY-Serve slot of
    // the same command is not taken.
    reset();
    // Both slots fit the corrected key by command, but slot 1 belongs to the other network. Slot 2
    // is found although its command is in small letters, so the comparison ignores case.
    open(1, "SIGZ/9", {Record(6, "C.LZH", 1)}, 1);
    open(2, "sigz/9", {Record(6, "C.LZH", 1)});
    ui.inputs = {std::string("SIGZ/9")};
    const ImportResult r = import(log);
    EXPECT_EQ(r.added, 2);
    EXPECT_EQ(texts(1), Lines{Record(6, "C.LZH", 1)});
    // Record 6 is not in the log, yet it stays: it lies above the listed stretch from 5 to 4, and
    // the log says nothing about it.
    EXPECT_EQ(texts(2), (Lines{Record(6, "C.LZH", 1), Record(5, "A.LZH", 1), Record(4, "B.LZH", 1)}));
    EXPECT_FALSE(docs[3].occupied());
    // The star marks the slot as changed by the merge.
    EXPECT_EQ(docs[2].title(), "*PC-VAN [X.DAT]");
}

TEST_F(Pcvan, NoFreeSlotIsReportedOnce)
{
    // With every data slot occupied by another library, the key SIGX/3 finds neither a match nor a
    // free place.
    for (int s = 1; s <= kMaxDataSlot; ++s) open(s, "OTHER/" + std::to_string(s), {});
    import(Enter() + U({Listed(5, "A.LZH", 1), Listed(4, "B.LZH", 1)}), "full.log");
    // Two entries are turned away with a single notice; the second message is the report.
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].text,
              "「FULL.LOG」に「SIGX/3」のデータが見つかりましたが、\nこれ以上フォームを表示できないため追加しません。");
    EXPECT_EQ(ui.messages[0].icon, Icon::Information);
}

// Within a block, records between two listed neighbours must be listed too, or they are removed. A
// line of more than 50 bytes that is no entry ends the block, so the gap across it proves nothing:
// with 9 and 7 listed, record 8 goes in the first case and stays in the second. The short "(x)" is
// a comment and does not end a block.
TEST_F(Pcvan, ListingBlocksEndAtLongLinesThatAreNoEntries)
{
    const Lines records = {Record(9, "I.LZH", 1), Record(8, "H.LZH", 1), Record(7, "G.LZH", 1)};
    struct Case {
        const char* what;
        Lines listing;
        Lines result;
    } cases[] = {
        {"an unlisted record between listed ones goes",
         {Listed(9, "I.LZH", 1), "(x)", Listed(7, "G.LZH", 1)},
         {Record(9, "I.LZH", 1) + " (x)", Record(7, "G.LZH", 1)}},
        {"a long other line starts a new block",
         {Listed(9, "I.LZH", 1), "(x)", Sj("  この行は五十バイトより長いがエントリーの形をしていない行です。"),
          Listed(7, "G.LZH", 1)},
         {Record(9, "I.LZH", 1) + " (x)", Record(8, "H.LZH", 1), Record(7, "G.LZH", 1)}},
    };
    for (const Case& c : cases) {
        reset();
        // The slot carries the key that Enter leads to, so the import merges into it.
        open(1, "SIGX/3", records);
        import(Enter() + U(c.listing));
        EXPECT_EQ(texts(1), c.result) << c.what;
        EXPECT_EQ(docs[1].msg1, Sj(kSig)) << c.what;
        EXPECT_EQ(docs[1].msg2, "SIGX/3") << c.what;
        // Removing and adding records must keep the running total in step with the slot's own
        // count; slot 1 is the only one open.
        EXPECT_EQ(docs.totals().lineCount, docs[1].lineCount()) << c.what;
    }
}

TEST_F(Pcvan, BadLogsDoNoHarm)
{
    open(1, "SIGX/3", {Record(9, "I.LZH", 1)});
    std::string log = trovel::test::LogText(Enter());
    // A fixed formula stands in for random bytes, so each run reads the same noise, with control
    // characters and stray lead bytes in it.
    for (int i = 0; i < 200000; ++i) log.push_back(static_cast<char>((i * 7919 + (i >> 3)) & 0xFF));
    log += "\r\n" + Listed(12, "README.DOC", 1) + "\r\n";
    // That is 8,388,608 lead bytes without a line end. It also comes right after a .DOC entry,
    // where the parser looks for the second line.
    log += std::string(8 << 20, '\x81') + ")";             // an endless line of lead bytes ending in ")"
    log += "\r" + Listed(11, "A.LZH", 1) + "\r\n\r\n";     // a look-ahead that meets the end
    log += Listed(10, "B.LZH", 1).substr(0, 55) + "\x95";  // cut inside a character
    const ImportResult r = RunImport(state, {home.dir().write("bad.log", log)});
    // Only A.LZH and the cut B.LZH can still be read as entries, so two is the upper bound; how
    // many of them are taken is left open.
    EXPECT_LE(r.added, 2);
    // The record that was there before must outlive the damage, and at the end, as its number is
    // the lowest.
    EXPECT_EQ(texts(1).back(), Record(9, "I.LZH", 1));
    EXPECT_EQ(docs.totals().lineCount, docs[1].lineCount());
}

TEST_F(Pcvan, ALibraryListedAgainInTheNextLogIsComparedNotDoubled)
{
    // The first log makes the library's slot; the second lists it again with one entry more,
    // after the cursor of the first had run past its last record.
    const std::string a =
        log("a.log", Enter() + U({Listed(5, "E.LZH", 1), Listed(4, "D.LZH", 1), Listed(3, "C.LZH", 1)}));
    const std::string b =
        log("b.log",
            Enter() + U({Listed(6, "F.LZH", 1), Listed(5, "E.LZH", 1), Listed(4, "D.LZH", 1), Listed(3, "C.LZH", 1)}));
    // Both logs go into one run, so what the first left behind, slot and cursor, is still in force
    // when the second is read.
    const ImportResult r = RunImport(state, {a, b});
    EXPECT_EQ(texts(1),
              (Lines{Record(6, "F.LZH", 1), Record(5, "E.LZH", 1), Record(4, "D.LZH", 1), Record(3, "C.LZH", 1)}));
    // Three records come from the first log and one, F.LZH, from the second. The three listed
    // twice count neither as added nor as updated.
    EXPECT_EQ(r.report, "4個追加、0個更新、0個消去しました。");
    EXPECT_EQ(ui.messages.size(), 2u);  // one question, one report
    EXPECT_FALSE(docs[2].occupied());
}

TEST_F(Pcvan, ALineBeyondTheBoundIsPassedOverAndTheRunGoesOn)
{
    // Lines of more than a megabyte are read in pieces that look like entries but are none,
    // neither in the main loop nor as the second line of a .DOC entry.
    const std::size_t max = 1 << 20;
    // Fills up with x until the first piece is exactly 1,048,576 bytes long, so that `last` starts
    // the second piece and looks like an entry at the start of a line. `first` must be shorter
    // than the bound, or the count of x would wrap around.
    const auto huge = [&](const std::string& first, const std::string& last) {
        return first + std::string(max - first.size(), 'x') + last + "\r\n";
    };
    const std::string a = home.dir().write(
        "a.log", trovel::test::LogText(Enter()) + Listed(9, "I.LZH", 1) + "\r\n" +
                     huge(Listed(8, "H.LZH", 1), Listed(7, "G.LZH", 1)) + Listed(6, "README.DOC", 1) + "\r\n" +
                     huge(Listed(0, "F.LZH", 1), Listed(0, "E.LZH", 1)) + Listed(4, "D.LZH", 1) + "\r\n");
    const std::string b = log("b.log", Enter() + U({Listed(3, "C.LZH", 1)}));
    const ImportResult r = RunImport(state, {a, b});
    // Nothing of either huge line may appear: not H or G from the main loop, nor F or E as the
    // second line of README.DOC. Reading must find its place again afterwards, which D.LZH and the
    // second log show.
    EXPECT_EQ(texts(1), (Lines{Record(9, "I.LZH", 1), Record(4, "D.LZH", 1), Record(3, "C.LZH", 1)}));
    EXPECT_EQ(r.added, 3);
}
