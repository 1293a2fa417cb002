/*
 * Runs imports of terminal logs from start to finish and checks the records, window texts,
 * messages and files that result. The helpers build a log as a screen session: a greeting that
 * decides the network, a forum line, a library choice, then entry lines, which the import merges
 * into the slot whose command is "forum/library". Logs are composed in UTF-8 and written in
 * Shift-JIS. The fixture provides a program home and a scripted user interface that supplies
 * answers and records messages, views and sounds.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/app/program_state.h"
#include "core/data/doc_table.h"
#include "core/import/import_run.h"
#include "core/prefs/sound_events.h"
#include "core/text/codec.h"
#include "support/listing.h"
#include "support/open_slot.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

using namespace trovel;
using trovel::test::NiftyEntry;

namespace {

// The identifier at the end of this line is the first half of the library key, as in "FSAMPLE/3".
const std::string kForum = "＜サンプルフォーラム＞                FSAMPLE";
const std::string kHeading = "番号　総数　登録済　最新　　ライブラリ名";

// The same n with another refs gives an entry of the same number but different text, which is how
// a test makes an update.
std::string N(int n, int refs = 10, const char* id = "ABC01234") { return NiftyEntry(n, id, 1000 + n, refs); }

// A log from UTF-8 lines (entry lines already Shift-JIS are passed through Sj unchanged,
// being ASCII up to their data name).
std::string Log(const std::vector<std::string>& utf8Lines)
{
    std::string out;
    for (const std::string& l : utf8Lines) out += ToSjis(l) + "\r\n";
    return out;
}

// Entering the forum, the data library and library n, as NIFTY-Serve shows it.
std::vector<std::string> Enter(int library, const std::string& forum = kForum)
{
    // The number after the last prompt chooses the library. The list has lines for 1 to 3, so
    // Enter(12) chooses a library whose name line is not on the screen.
    return {"ようこそNIFTY-Serveへ",
            forum,
            "OK>4",
            kHeading,
            "   1  10  10  96/05/01  ツール",
            "   2  20  20  96/05/02  ゲーム",
            "   3  30  30  96/05/03  通信",
            "＞" + std::to_string(library)};
}

std::vector<std::string> Entries(const std::vector<std::string>& sjisEntries)
{
    // Log() converts its lines to Shift-JIS, so entries that are already in it are turned back to
    // UTF-8 first; otherwise they would be converted twice.
    std::vector<std::string> out;
    for (const std::string& e : sjisEntries) out.push_back(ToUtf8(e));
    return out;
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b)
{
    // The first list is taken by value, so the caller's lines stay as they were.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Members are initialised in the order they are declared, so home has to stand before the
// references into it. Tests go on using these references after home.renew(), which therefore must
// keep the state object in place.
class Import : public ::testing::Test {
protected:
    trovel::test::ProgramHome home;
    trovel::ProgramState& state = home.state();
    trovel::DocTable& docs = state.docs;
    trovel::Settings& settings = state.settings;
    trovel::test::ScriptedHost ui;

    std::string log(const std::string& name, const std::vector<std::string>& lines)
    {
        return home.dir().write(name, Log(lines));
    }
    // An open data slot of library key with records.
    void open(int s, const std::string& key, const std::vector<std::string>& records, int net = 1)
    {
        DocSlot& d = trovel::test::OpenSlot(docs, s, "NIFTY-Serve [X.DAT]", net);
        // The import finds the slot by this key; a log of another library leads to the question
        // whether to add it.
        d.command = key;
        d.path = home.dir().file("X.DAT");
        for (const std::string& r : records) docs.appendRecord(s, r);
    }
    std::vector<std::string> texts(int s)
    {
        std::vector<std::string> out;
        for (int i = 0; i < docs[s].lineCount(); ++i) out.emplace_back(docs[s].lines()[i]);
        return out;
    }
};

}  // namespace

TEST_F(Import, AListingFollowsTheForumAndTheLibraryChoice)
{
    open(1, "FSAMPLE/3", {N(5), N(4)});
    // Against the open records 5 and 4, entry 6 is new, entry 5 has 12 references instead of 10,
    // and entry 4 is equal. That makes one added and one updated.
    const std::string path = log("a.log", Enter(3) + Entries({N(6), N(5, 12), N(4)}) + std::vector<std::string>{"＞"});
    const ImportResult r = RunImport(state, {path});
    EXPECT_EQ(texts(1), (std::vector<std::string>{N(6), N(5, 12), N(4)}));
    EXPECT_EQ(r.added, 1);
    EXPECT_EQ(r.updated, 1);
    EXPECT_EQ(r.report, "1個追加、1個更新、0個消去しました。");
    EXPECT_EQ(ui.messages.back().text, r.report);
    EXPECT_EQ(ui.messages.back().icon, Icon::Information);
    EXPECT_EQ(docs[1].msg1, Sj(kForum));
    EXPECT_EQ(docs[1].msg2, Sj("   3  30  30  96/05/03  通信"));
    // The star marks a slot with changes that are not saved; caption() gives the same text without
    // it.
    EXPECT_EQ(docs[1].title(), "*NIFTY-Serve [X.DAT]");
    EXPECT_EQ(docs[1].caption(), "NIFTY-Serve [X.DAT]");
    EXPECT_EQ(docs.totals().lineCount, 3);
}

TEST_F(Import, ANewLibraryIsOfferedAndGetsAWindow)
{
    // Both answers run in one test, so the home is renewed and the recorded messages, views and
    // sounds are cleared for each; otherwise the second round would check those of the first.
    for (Answer answer : {Answer::No, Answer::Yes}) {
        home.renew();
        EnsureDefaultWaves(state.paths);
        ui.messages.clear();
        ui.views.clear();
        ui.sounds.clear();
        ui.answers = {answer};
        const std::string path = log("new.log", Enter(12) + Entries({N(2), N(1)}));
        const ImportResult r = RunImport(state, {path});
        ASSERT_GE(ui.messages.size(), 2u);
        EXPECT_EQ(ui.messages[0].text, "「NEW.LOG」に「FSAMPLE/12」のデータが見つかりました。\n追加しますか？");
        EXPECT_EQ(ui.messages[0].buttons, Buttons::YesNo);
        EXPECT_EQ(ui.sounds.front(), state.paths.WindowsDir + "chord.wav");  // event 9
        // Refusing the library leaves the slot free, and the report is the one for a run that
        // found nothing to do.
        if (answer == Answer::No) {
            EXPECT_EQ(r.report, "追加、更新する必要のあるデータが見つかりません。");
            EXPECT_FALSE(docs[1].occupied());
            continue;
        }
        EXPECT_EQ(r.added, 2);
        const DocSlot& d = docs[1];
        EXPECT_EQ(d.caption(), "NIFTY-Serve [New File]");
        EXPECT_EQ(d.title(), "*NIFTY-Serve [New File]");
        // The new slot has no path yet, just a proposed name made from the key: "FSAMPLE/12"
        // becomes "FSAMPLE.12".
        EXPECT_EQ(d.path, "");
        EXPECT_EQ(d.proposedName, "FSAMPLE.12");
        EXPECT_EQ(d.command, "FSAMPLE/12");
        EXPECT_EQ(d.msg2, "");  // library 12 is not in the list shown
        EXPECT_EQ(docs.dataWindowCount(), 1);
        EXPECT_EQ(docs.currentSlot(), 1);
        EXPECT_NE(std::find(ui.views.begin(), ui.views.end(), "create 1"), ui.views.end());
    }
}

TEST_F(Import, TheLibraryNumberComesFromAnyOfItsScreens)
{
    // Each case reaches the library number by another screen: a bare prompt, a prompt with the
    // forum's name before it, or a title line with "LIB" and the number.
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        const char* key;
    } cases[] = {
        {"the choice below the library list", Enter(3), "FSAMPLE/3"},
        {"a single-byte prompt below the list",
         {kForum, "OK>4", kHeading, "   1  1  1  96/05/01  A", "FSAMPLE>2"},
         "FSAMPLE/2"},
        {"the library title line", {kForum, "－ LIB 7 テスト －"}, "FSAMPLE/7"},
        {"the data library menu and a title", {kForum, "データライブラリ", "－ LIB 5 x －"}, "FSAMPLE/5"},
    };
    for (const Case& c : cases) {
        home.renew();
        ui.answers.clear();
        ui.messages.clear();
        RunImport(state, {log("k.log", std::vector<std::string>{"ようこそNIFTY-Serveへ"} + c.lines + Entries({N(1)}))});
        ASSERT_FALSE(ui.messages.empty()) << c.what;
        // No slot is open, so the first message is the offer to add the library, and its text
        // shows which key was recognised.
        EXPECT_NE(ui.messages[0].text.find(std::string("「") + c.key + "」"), std::string::npos)
            << c.what << ": " << ui.messages[0].text;
    }
}

TEST_F(Import, ALibraryAboveThirtyKeepsTheNameLineOfItsFile)
{
    // No list line is kept for library 31 and beyond: an open file keeps the name line it has,
    // a new one gets none. The list shows the library's line all the same.
    const std::vector<std::string> lines =
        Enter(31) + std::vector<std::string>{kHeading, "  31  10  10  96/05/01  大きな番号", "＞31"} +
        Entries({N(2), N(1)});
    open(1, "FSAMPLE/31", {N(1)});
    // This name differs from the one in the log, so a replaced line would be noticed below.
    docs[1].msg2 = Sj("  31  10  10  96/05/01  前からの名前");
    RunImport(state, {log("a.log", lines)});
    EXPECT_EQ(texts(1), (std::vector<std::string>{N(2), N(1)}));
    EXPECT_EQ(docs[1].msg1, Sj(kForum));
    EXPECT_EQ(docs[1].msg2, Sj("  31  10  10  96/05/01  前からの名前"));

    home.renew();
    ui.answers = {Answer::Yes};
    RunImport(state, {log("b.log", lines)});
    EXPECT_EQ(docs[1].command, "FSAMPLE/31");
    EXPECT_EQ(docs[1].msg2, "");
    EXPECT_EQ(texts(1), (std::vector<std::string>{N(2), N(1)}));
}

TEST_F(Import, LinesThatAreNoEntriesOfAKnownLibraryAreNotMerged)
{
    open(1, "FSAMPLE/3", {N(9)});
    // Each log ends in an entry 10, newer than the open record 9, that would be added if it were
    // taken for an entry of FSAMPLE/3.
    struct Case {
        const char* what;
        std::vector<std::string> lines;
    } cases[] = {
        {"no forum line", std::vector<std::string>{"ようこそNIFTY-Serveへ", "＞3"} + Entries({N(10)})},
        {"a file finder clears the forum",
         Enter(3) + std::vector<std::string>{"  FGAL File Finder    FGALFF  "} + Entries({N(10)})},
        {"the mail menu clears it",
         Enter(3) + std::vector<std::string>{"電子メール（1:受信　2:送信　3:送信簿　0:その他　E:終了）"} +
             Entries({N(10)})},
        {"an entry of 40 characters or fewer",
         Enter(3) + std::vector<std::string>{ToUtf8(NiftyEntry(10, "ABC01234", 1, 1, "X"))}},
        {"a line with wrong columns",
         Enter(3) + std::vector<std::string>{ToUtf8(" 10 ABC01234 96/05/03   12345   12   SAMPLE.LZH data")}},
    };
    for (const Case& c : cases) {
        ui.messages.clear();
        const ImportResult r = RunImport(state, {log("n.log", c.lines)});
        EXPECT_EQ(r.added + r.updated + r.deleted, 0) << c.what;
        EXPECT_EQ(texts(1), (std::vector<std::string>{N(9)})) << c.what;
        // A title without the star shows that the slot was not even marked as changed.
        EXPECT_EQ(docs[1].title(), "NIFTY-Serve [X.DAT]") << c.what;
    }
}

TEST_F(Import, AListingStartingInTheMiddleKeepsTheNewerRecords)
{
    open(1, "FSAMPLE/3", {N(10), N(9), N(8), N(7), N(6)});
    // The listing starts at 8, so 10 and 9 lie above it and stay. Record 7 lies between the listed
    // 8 and 6 but is not listed, so it is removed.
    RunImport(state, {log("m.log", Enter(3) + Entries({N(8), N(6)}))});
    EXPECT_EQ(texts(1), (std::vector<std::string>{N(10), N(9), N(8), N(6)}));
}

TEST_F(Import, TwoLogsOfOneLibraryContinueInItsSlot)
{
    // One answer is enough for both logs: the first opens the slot and the second finds it by its
    // key. The first adds 6 and 5, the second adds 7.
    ui.answers = {Answer::Yes};
    const std::string a = log("a.log", Enter(3) + Entries({N(6), N(5)}));
    const std::string b =
        log("b.log", std::vector<std::string>{"ようこそNIFTY-Serveへ"} + Enter(3) + Entries({N(7), N(6), N(5)}));
    const ImportResult r = RunImport(state, {a, b});
    EXPECT_EQ(r.added, 3);
    EXPECT_EQ(texts(1), (std::vector<std::string>{N(7), N(6), N(5)}));
    EXPECT_EQ(docs[2].occupied(), false);
}

TEST_F(Import, BannersDecideTheNetwork)
{
    // Blanks around a banner do not matter, but its text has to fit exactly: five blanks before
    // TOP are recognised and four are not, and lower case is refused. Network 0 means that no
    // banner was found.
    struct Case {
        std::string line;
        int net;
    } cases[] = {
        {"  ようこそNIFTY-Serveへ  ", 1},
        {"NIFTY-Serve     TOP", 1},
        {"NIFTY-Serve    TOP", 0},
        {"by NIFTY Corporation", 1},
        {"＝＝＝ＰＣ－ＶＡＮ＝＝＝  (MAIN)", 2},
        {"===  Peopleからのお知らせ", 3},
        {"％％「ゆいＮＥＴの時間制限案内」％％", 4},
        {"―――― TOKYO  BBS ――――", 5},
        {"ようこそ nifty-serveへ", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(DetectNetwork(log("b.log", {"garbage", c.line, "end"})), c.net) << c.line;
    // A banner far into the log, past the blocks the head is read in.
    std::vector<std::string> lines(5000, std::string(60, 'x'));
    lines.push_back("by NIFTY Corporation");
    EXPECT_EQ(DetectNetwork(log("far.log", lines)), 1);
}

TEST_F(Import, PeopleAndUnknownLogsAreRefused)
{
    ui.messages.clear();
    // The first log has a known banner and the second has none, yet both get the same message. The
    // run goes on after each refusal and still ends with its report.
    const ImportResult r = RunImport(state, {log("p.log", {"===  Peopleからのお知らせ"}), log("u.log", {"hello"})});
    EXPECT_EQ(ui.messageTexts(), (std::vector<std::string>{kUnsupportedLog, kUnsupportedLog,
                                                           "追加、更新する必要のあるデータが見つかりません。"}));
    EXPECT_EQ(r.report, "追加、更新する必要のあるデータが見つかりません。");
}

TEST_F(Import, TheDeletionListOfTheDayCollectsMarkedRecordsOfEveryRun)
{
    ui.todayValue = "1996/05/03";
    // The list is named after the day, with two digits each for year, month and day: 1996/05/03
    // gives QX960503.DAT.
    const std::string list = state.paths.ProgramDir + "QX960503.DAT";
    open(1, "FSAMPLE/3", {N(9), N(8), N(7), N(6)});
    // Lines are counted from 1 here, so the marks fall on N(8) and N(7).
    docs.setMark(1, 2, kSavedMark);
    docs.setMark(1, 3, kNewMark);
    RunImport(state, {log("d1.log", Enter(3) + Entries({N(9), N(7), N(6)}))});
    EXPECT_EQ(trovel::test::ReadBytes(list), "[QX Kill DATA 1996/05/03]\r\nNIFTY-Serve FSAMPLE/3 " + N(8) + "\r\n");
    // N(7) is now missing from the log too. Its line is appended to the day's list, below the
    // heading that the first run wrote.
    RunImport(state, {log("d2.log", Enter(3) + Entries({N(9), N(6)}))});
    EXPECT_EQ(trovel::test::ReadBytes(list), "[QX Kill DATA 1996/05/03]\r\nNIFTY-Serve FSAMPLE/3 " + N(8) +
                                                 "\r\nNIFTY-Serve FSAMPLE/3 " + N(7) + "\r\n");
    EXPECT_EQ(docs[1].savedMarkCount() + docs[1].newMarkCount(), 0);
    // A run that removes no marked record leaves no list behind.
    ui.todayValue = "1996/05/04";
    // The records left over carry no mark, so whatever this run removes is not worth a list.
    RunImport(state, {log("d3.log", Enter(3) + Entries({N(9)}))});
    EXPECT_FALSE(std::filesystem::exists(state.paths.ProgramDir + "QX960504.DAT"));
}

TEST_F(Import, BadLogsDoNoHarm)
{
    open(1, "FSAMPLE/3", {N(9)});
    std::string garbage = "ようこそNIFTY-Serveへ\r\n";
    garbage = ToSjis(garbage);
    // The bytes come from a formula, so the same garbage is produced on every run.
    for (int i = 0; i < 200000; ++i) garbage.push_back(static_cast<char>((i * 7919 + (i >> 3)) & 0xFF));
    garbage += std::string(20 << 20, '\x95');                                      // a 20 MB line of lead bytes
    // Thirty bytes of an entry are below the length an entry line must exceed, so the cut one
    // cannot count as a record.
    garbage += "\r" + Sj(kForum) + "\r" + Sj("＞3") + "\r" + N(10).substr(0, 30);  // lone CRs, a cut entry
    const ImportResult r = RunImport(state, {home.dir().write("g.log", garbage), home.dir().file("missing.log")});
    EXPECT_EQ(texts(1).back(), N(9));
    EXPECT_LE(r.added, 1);
    // The missing log is reported with the system's error text.
    bool reported = false;
    // Other messages may come before or after it, so all of them are searched.
    for (const std::string& m : ui.messageTexts()) reported |= m.find("missing.log: ") != std::string::npos;
    EXPECT_TRUE(reported);
}

TEST_F(Import, ALineBeyondTheBoundIsPassedOverAndTheRunGoesOn)
{
    // A line of more than a megabyte is read in pieces; its first piece and its last one look
    // like entries but are none. The lines and the log after it are imported.
    const std::size_t max = 1 << 20;
    // The first 1048576 bytes start with N(8), and what follows is exactly N(7). A reader that
    // took each piece for a line would import 7 as a record.
    const std::string huge = N(8) + std::string(max - N(8).size(), 'x') + N(7);
    open(1, "FSAMPLE/3", {N(9)});
    // Entry 6 follows the long line directly, so its arrival shows that reading resumes at the
    // next line end.
    const std::string a = home.dir().write("a.log", Log(Enter(3) + Entries({N(9)})) + huge + "\r\n" + N(6) + "\r\n");
    const std::string b = log("b.log", std::vector<std::string>{"ようこそNIFTY-Serveへ"} + Enter(3) + Entries({N(5)}));
    const ImportResult r = RunImport(state, {a, b});
    EXPECT_EQ(texts(1), (std::vector<std::string>{N(9), N(6), N(5)}));
    EXPECT_EQ(r.added, 2);
}

TEST(SafeNames, NamesFromLogsStayInTheirFolder)
{
    EXPECT_EQ(SafeFileName("../x/y"), ".._x_y");
    // ".." would name the parent folder and an empty name would name no file, so both become a
    // single underscore.
    EXPECT_EQ(SafeFileName(".."), "_");
    EXPECT_EQ(SafeFileName(""), "_");
    // The length is given because the text contains a zero byte, at which a plain literal would
    // end after "a". Both control bytes become underscores.
    EXPECT_EQ(SafeFileName(std::string("a\0b\x1f", 4)), "a_b_");
    EXPECT_EQ(SafeFileName("FSAMPLE.03"), "FSAMPLE.03");
}
