/*
 * Exercises the life of a document: bytes on disk are split into header fields, records and marks,
 * held in a numbered slot, and written back with the header on top. Positive slots hold data files
 * and slot -1 holds a search result. Tests built on the fixture write real files into a temporary
 * home, load them through its open() helper, then compare the slot, the running totals, the bytes
 * on disk and what the scripted host recorded. The splitter is also compared with a plain
 * line-by-line model on generated input. The later tests cover order, links, backups, failed saves
 * and the folder lock.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <tuple>
#include <thread>

#include "core/app/program_state.h"
#include "core/data/data_file.h"
#include "core/data/doc_table.h"
#include "core/data/limit_messages.h"
#include "core/platform/folder_lock.h"
#include "core/prefs/sound_events.h"
#include "core/text/codec.h"
#include "core/text/lines.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

using namespace trovel;
using trovel::test::ReadBytes;

namespace {

// Gives a test its own program home and a host that records messages, sounds, progress and
// redraws. The references point into home, so home has to stay the first member: members are
// initialised in declaration order, and state must not bind before home exists.
class DataFile : public ::testing::Test {
protected:
    trovel::test::ProgramHome home;
    trovel::ProgramState& state = home.state();
    trovel::DocTable& docs = state.docs;
    trovel::Settings& settings = state.settings;
    trovel::test::ScriptedHost ui;
    void SetUp() override { EnsureDefaultWaves(state.paths); }

    std::string write(const std::string& name, const std::string& bytes) { return home.dir().write(name, bytes); }

    // Loads a file into a slot and gives the slot a caption, as opening does.
    void open(const std::string& path, int slot)
    {
        // A failed ASSERT returns from this helper alone, not from the calling test, which then
        // carries on with a slot that was never filled.
        ASSERT_TRUE(LoadDocument(docs, slot, path, state.networks, state.sounds));
        docs.open(slot);
        docs[slot].captionLabel = "x";
        // Marked as changed by hand, so that a test can see a successful save clear the flag and a
        // failed one leave it.
        docs[slot].changed = true;
    }
    std::vector<std::string> records(int slot)
    {
        // The texts are copied into strings, so the result stays valid when the slot is later
        // edited or released.
        std::vector<std::string> out;
        for (int i = 0; i < docs[slot].lineCount(); ++i) out.emplace_back(docs[slot].lines()[i]);
        return out;
    }
    // Widened to int so that a test can compare the marks with a plain list of numbers.
    std::vector<int> marks(int slot) { return {docs[slot].marks().begin(), docs[slot].marks().end()}; }
};

// Two listing lines whose number is right-aligned in the first five columns. The Japanese tail
// goes through Sj because records are held as file bytes, not as UTF-8.
const std::string kRec1 = "  125 ABC01234 96/05/03   12345   12   SAMPLE3.LZH " + Sj("通信ソフト");
const std::string kRec2 = "  124 ABC01234 96/05/02    2048    7   SAMPLE2.LZH " + Sj("表示");

}  // namespace

TEST_F(DataFile, HeaderLinesAreRecognisedByTheirFirstFiveCharacters)
{
    // Header lines count wherever they stand, so MSG2 after the records is still taken.
    // "Comment=x" and "Msg3=x" look like headers but differ within the first five characters and
    // stay records, while the "[QX20 anything]" line disappears.
    const std::string path = write("LIB3.DAT", "netname= nifty-serve \r\n"
                                               "Command= fsample/3 \r\n"
                                               "Msg1=  " +
                                                   Sj("＜フォーラム＞") +
                                                   "\r\n"
                                                   "*" +
                                                   kRec1 +
                                                   "\r\n"
                                                   "[QX20 anything]\r\n"
                                                   "Comment=x\r\n"
                                                   "Msg3=x\r\n"
                                                   "\r\n"
                                                   "MSG2=late\r\n"
                                                   "NETNA\r\n"
                                                   "*\r\n"
                                                   "a\tb\t\r\n");
    open(path, 1);
    const DocSlot& d = docs[1];
    EXPECT_EQ(d.netIndex, 0);  // the later "NETNA" line overrides: its value is the whole line
    // The command is trimmed and put in upper case; Msg1 below keeps its leading blanks.
    EXPECT_EQ(d.command, "FSAMPLE/3");
    EXPECT_EQ(d.msg1, "  " + Sj("＜フォーラム＞"));
    EXPECT_EQ(d.msg2, "late");
    EXPECT_EQ(records(1), (std::vector<std::string>{kRec1, "Comment=x", "Msg3=x", "", "", "a        b        "}));
    // The star is taken off the text and becomes mark 1. Both records 4 and 5 are empty, but
    // record 4 was a blank line and record 5 a lone "*", so the fifth alone is marked.
    EXPECT_EQ(marks(1), (std::vector<int>{1, 0, 0, 0, 1, 0}));
    EXPECT_EQ(d.savedMarkCount(), 2);
    EXPECT_EQ(docs.totals().savedMarkCount, 2);
    EXPECT_EQ(docs.totals().lineCount, 6);
    EXPECT_EQ(d.path, path);
}

TEST_F(DataFile, SavingWritesTheHeaderOnTopAndTheNetworkAsTheTableSpellsIt)
{
    // The header lines stand between two records here, so the expected bytes show them being moved
    // to the top and not just copied through.
    const std::string path =
        write("lib3.dat", "*" + kRec1 + "\r\nnetname=nifty-serve\r\ncommand=fsample/3\r\n" + kRec2 + "\r\n");
    open(path, 1);
    EXPECT_EQ(docs[1].netIndex, 1);
    ASSERT_TRUE(SaveDocument(docs, 1, state.networks, settings));
    EXPECT_EQ(ReadBytes(path), "NetName=NIFTY-Serve\r\nCommand=FSAMPLE/3\r\n*" + kRec1 + "\r\n" + kRec2 + "\r\n");
    EXPECT_EQ(docs[1].caption(), "NIFTY-Serve [LIB3.DAT]");
    EXPECT_EQ(docs[1].title(), docs[1].caption());  // no longer changed
    // The wait state entered for the save has been left again; the failing saves further down
    // check the same.
    EXPECT_EQ(ui.waitDepth, 0);
}

TEST_F(DataFile, AFileRoundTripsByteForByteInvalidShiftJisIncluded)
{
    std::string body = "NetName=PC-VAN\r\nCommand=X\r\nMsg1=m1\r\nMsg2=m2\r\n";
    // The lengths are given because a literal containing a NUL would otherwise end at it. The
    // first line ends in a lead byte, \x95, directly before CR LF: a reader that pairs it with the
    // CR would lose the line end.
    body += std::string("bad \x81\x20 \xff \xa0 \x80 tail\x95\r\n", 20);
    body += std::string("nul\0byte\r\n", 10);
    body += "*" + kRec2 + "\r\n\r\n";
    const std::string path = write("P.DAT", body);
    open(path, 2);
    ASSERT_TRUE(SaveDocument(docs, 2, state.networks, settings));
    EXPECT_EQ(ReadBytes(path), body);
}

TEST_F(DataFile, LoneCarriageReturnsAndLineFeedsAreReadAndWrittenAsCrLf)
{
    // Four lines with three kinds of line end, the last with none. The lone CR separates a from b,
    // and the unfinished "c" gains a CR LF on saving.
    const std::string path = write("x.dat", "NetName=NIFTY-Serve\na\rb\r\nc");
    open(path, 1);
    EXPECT_EQ(records(1), (std::vector<std::string>{"a", "b", "c"}));
    ASSERT_TRUE(SaveDocument(docs, 1, state.networks, settings));
    EXPECT_EQ(ReadBytes(path), "NetName=NIFTY-Serve\r\na\r\nb\r\nc\r\n");
}

TEST_F(DataFile, AFileOfHeadersOnlyHasNoRecords)
{
    open(write("h.dat", "NetName=NIFTY-Serve\r\nMsg1=x\r\n"), 1);
    EXPECT_EQ(docs[1].lineCount(), 0);
    open(write("e.dat", ""), 2);
    EXPECT_EQ(docs[2].lineCount(), 0);
}

TEST_F(DataFile, ResultFilesKeepStarsAndWriteNoMarksAndNoCommand)
{
    // The tag line is no record, wherever it stands, so it is written once only.
    const std::string path = write(
        "r.dat", "[ZA200 Search DAT]\r\nNetName=NIFTY-Serve\r\nCommand=X\r\n*\r\n [ZA200 Search DAT]\r\n*abc\r\n");
    // Blanks around the tag are ignored but its case counts.
    ASSERT_TRUE(IsSearchTagLine("  [ZA200 Search DAT] "));
    EXPECT_FALSE(IsSearchTagLine("[za200 search dat]"));
    open(path, -1);
    // In a result slot a star is ordinary text, so "*abc" keeps it and no mark list is built.
    EXPECT_EQ(records(-1), (std::vector<std::string>{"*", "*abc"}));
    EXPECT_TRUE(docs[-1].marks().empty());
    EXPECT_EQ(docs.totals().lineCount, 0);  // result records are not counted in the totals
    ASSERT_TRUE(SaveDocument(docs, -1, state.networks, settings));
    EXPECT_EQ(ReadBytes(path), "[ZA200 Search DAT]\r\nNetName=NIFTY-Serve\r\n*\r\n*abc\r\n");
}

TEST_F(DataFile, TenThousandRecordsAreTheLimit)
{
    std::string body = "NetName=NIFTY-Serve\r\n";
    // Exactly the limit loads silently. The header line above does not count, since the limit is
    // on records and not on lines.
    for (int i = 0; i < kMaxRecords; ++i) body += "r\r\n";
    open(write("full.dat", body), 1);
    EXPECT_EQ(docs[1].lineCount(), kMaxRecords);
    EXPECT_TRUE(ui.messages.empty());

    // The limit is tested before a line is classified, so even a header after the last permitted
    // record stops the load. That is why msg1 stays empty in the second pass.
    for (const char* extra : {"one more\r\n", "Msg1=late header\r\n"}) {
        // The slot, messages and sounds are cleared so that each pass counts only its own single
        // message and sound.
        docs.release(1);
        ui.messages.clear();
        ui.sounds.clear();
        open(write("over.dat", body + extra), 1);
        EXPECT_EQ(docs[1].lineCount(), kMaxRecords);
        EXPECT_EQ(docs[1].msg1, "");
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, "10000行を超えましたこれ以上開けません。");
        EXPECT_EQ(ui.messages[0].icon, Icon::Critical);
        ASSERT_EQ(ui.sounds.size(), 1u);  // event 7, "chord.wav" in WindowsDir
        EXPECT_EQ(ui.sounds[0], state.paths.WindowsDir + "chord.wav");
    }
}

TEST_F(DataFile, LimitMessages)
{
    // The event numbers do not follow the order of the limits: 5 is the 50 windows, 7 the 25
    // windows and 6 the 10000 lines.
    ShowLimitMessage(state.sounds, 5);
    ShowLimitMessage(state.sounds, 7);
    // Switching sound off silences the third call but not its message, hence three texts and two
    // sounds.
    settings.SoundVis = false;
    ShowLimitMessage(state.sounds, 6);
    EXPECT_EQ(ui.messageTexts(),
              (std::vector<std::string>{"50個以上ウィンドウを表示できません。", "25個以上ウィンドウを表示できません。",
                                        "10000行を超えましたこれ以上開けません。"}));
    EXPECT_EQ(ui.sounds.size(), 2u);
}

TEST_F(DataFile, ProgressIsShownOnlyWhenTheWholePercentageChanges)
{
    std::string body;
    for (int i = 0; i < 1000; ++i) body += "0123456789\r\n";
    open(write("p.dat", body), 1);
    ASSERT_GE(ui.progress.size(), 3u);
    EXPECT_EQ(ui.progress.front(), "show");
    EXPECT_EQ(ui.progress.back(), "finish");
    int last = 0;
    // The first and last entries are the words "show" and "finish", so the numbers lie between
    // them. Starting from 0 with a strict comparison also rules out a reported 0 and any repeated
    // percentage.
    for (std::size_t i = 1; i + 1 < ui.progress.size(); ++i) {
        const int p = std::stoi(ui.progress[i]);
        EXPECT_GT(p, last);
        EXPECT_LE(p, 100);
        last = p;
    }
    EXPECT_EQ(last, 83);  // 10 of every 12 bytes are line text
}

// The split against the rules applied line by line, on generated files: every kind of line,
// every line end, TABs, lines longer than the stretches the line ends are found in, and files
// around the record limit.
TEST(SplitDocument, TakesEveryLineAsTheRulesLineByLineDo)
{
    const NetworkTable nets;
    // The slow model takes one line at a time. It calls the same classifying, TAB and header
    // functions as the library offers, so a difference points at how the lines were found, counted
    // or stored and not at those rules.
    const auto reference = [&](const std::string& bytes, bool dataSlot) {
        DocumentFile doc;
        ProgressSteps steps(doc.progress);
        Progress progress(steps);
        long long done = 0;
        for (const std::string_view line : SplitLines(bytes)) {
            // Checked before the line is looked at, so a header or a tag beyond the limit also
            // sets cutAtLimit.
            if (doc.lines.size() >= kMaxRecords) {
                doc.cutAtLimit = true;
                break;
            }
            const DataLineKind kind = ClassifyDataLine(line);
            // A search tag with blanks around it can classify as a record. In a result slot it is
            // dropped; in a data slot it is kept as text. Being of kind Record, it does not reach
            // the header branch either.
            if (kind == DataLineKind::Record && !(!dataSlot && IsSearchTagLine(line))) {
                std::string text(line);
                const bool marked = dataSlot && !text.empty() && text.front() == '*';
                // One star is the mark; a second one would belong to the text.
                if (marked) text.erase(0, 1);
                ExpandTabs(text);
                doc.lines.push_back(text);
                if (dataSlot) doc.marks.push_back(marked ? kSavedMark : kUnmarked);
            } else if (kind != DataLineKind::Tag && kind != DataLineKind::Record) {
                TakeHeaderLine(doc, kind, line, nets);
            }
            // Dropped lines count towards the progress as well, but line ends do not, while the
            // total is the full file size. The percentage therefore ends below 100 for a file with
            // line ends.
            done += static_cast<long long>(line.size());
            progress.count(done, static_cast<long long>(bytes.size()));
        }
        return doc;
    };
    // The order matters, because entries 0 and 14 are picked by index below as the long and the
    // short plain record. "Mxyz" and "c" begin like header names without being headers.
    const std::vector<std::string> kinds = {
        "  125 ABC01234 96/05/03   12345   12   SAMPLE3.LZH", "", "*", "*marked", " [ZA200 Search DAT] ",
        "[ZA200 Search DAT]", "[QX20 tag]", "NetName=NIFTY-Serve", "msg1=late", "Command=x/1", "Mxyz",
        "a\tb", std::string(5000, 'x'), std::string(70, ' ') + "\t", "9", "c"};
    const std::vector<std::string> endings = {"\r\n", "\n", "\r"};
    // The fixed seed makes the generated files the same on each run, so a failing round number can
    // be reproduced.
    std::mt19937 random(19);
    for (int round = 0; round < 300; ++round) {
        // Most files are short; some run past the limit, in records of one kind, long ones or
        // ones so short that a stretch holds more than a run takes.
        const bool full = round % 25 == 0;
        // For the full rounds round / 25 * 25 is the round itself: round 0 gives 9900 lines, round
        // 100 gives 10000 and round 275 gives 10175. Headers and tags among them yield no records,
        // so the limit is approached from both sides.
        const int count = full ? kMaxRecords - 100 + round / 25 * 25 : static_cast<int>(random() % 400);
        const std::string& plainKind = round % 50 == 0 ? kinds[0] : kinds[14];
        std::string bytes;
        for (int i = 0; i < count; ++i) {
            // About one line in a hundred of a full file is drawn from the whole list, which
            // breaks up the long runs of equal records.
            const bool plain = full && random() % 100 != 0;
            bytes += plain ? plainKind : kinds[random() % kinds.size()];
            // The last line gets a line end half of the time, so files with and without a final
            // one both occur. Roughly nine line ends in ten are CR LF.
            if (i + 1 < count || random() % 2 == 0) bytes += endings[random() % 100 < 90 ? 0 : random() % 3];
        }
        for (const bool dataSlot : {true, false}) {
            SCOPED_TRACE("round " + std::to_string(round) + (dataSlot ? ", data slot" : ", result slot"));
            DocumentFile got;
            // Set before the call because it is an input: it decides whether stars become marks
            // and search tags are dropped.
            got.dataSlot = dataSlot;
            ByteBuffer file;
            // A fresh copy for each pass, since SplitDocument takes the buffer over while the
            // model and the second pass still need the bytes.
            file.append(bytes.data(), bytes.size());
            SplitDocument(got, std::move(file), nets);
            const DocumentFile want = reference(bytes, dataSlot);
            // Has to stop the test on a mismatch, because the loop below indexes both lists by the
            // expected size.
            ASSERT_EQ(got.lines.size(), want.lines.size());
            for (int i = 0; i < want.lines.size(); ++i) ASSERT_EQ(got.lines[i], want.lines[i]) << "record " << i;
            EXPECT_EQ(got.marks, want.marks);
            EXPECT_EQ(got.progress, want.progress);
            EXPECT_EQ(got.cutAtLimit, want.cutAtLimit);
            EXPECT_EQ(std::tie(got.netIndex, got.command, got.msg1, got.msg2),
                      std::tie(want.netIndex, want.command, want.msg1, want.msg2));
        }
    }
}

TEST_F(DataFile, OrderIsNormalisedToNewestFirst)
{
    // In the \xA5 case the literals are split before the digit, because a hex escape runs on
    // through following hex digits and would swallow the 1. Those bytes stand in the number column
    // in place of blanks, and the number is still read.
    struct Case {
        std::vector<std::string> lines;
        bool reversed;
    } cases[] = {
        {{"    3 a", "    4 b", "    5 c"}, true},
        {{"    5 c", "    4 b", "    3 a"}, false},
        {{"\xA5\xA5\xA5\xA5"
          "1 x",
          "\xA5\xA5\xA5\xA5"
          "2 y"},
         true},
        {{"title", "    7 only"}, false},
        {{"    0 zero", "    1 a", "    2 b"}, true},
        {{"99999 big", "    1 a", "    2 b"}, false},  // beyond 16 bits: no change
        {{"x", "y"}, false},
    };
    for (const Case& c : cases) {
        // Only the first record is starred, so its mark shows where that record ends up: at index
        // 0 if the order is kept, at the last index if it is reversed.
        std::string body = "NetName=NIFTY-Serve\r\n*" + c.lines.front() + "\r\n";
        for (std::size_t i = 1; i < c.lines.size(); ++i) body += c.lines[i] + "\r\n";
        open(write("o.dat", body), 1);
        NormaliseOrder(docs, 1);
        std::vector<std::string> expected = c.lines;
        if (c.reversed) std::reverse(expected.begin(), expected.end());
        EXPECT_EQ(records(1), expected) << c.lines.front();
        EXPECT_EQ(docs[1].marks()[c.reversed ? c.lines.size() - 1 : 0], kSavedMark);  // marks travel along
        docs.release(1);
    }
}

TEST_F(DataFile, ResultLinesLinkToTheFirstEqualRecordOfAnOpenDataFile)
{
    // A result line is this source column followed by the record as it stands in the data file.
    // The three lines below try a match, a text found nowhere and a line shorter than the column.
    const std::string prefix = "FSAMPLE/3       ";
    const std::string result = write("r.dat", "[ZA200 Search DAT]\r\nNetName=NIFTY-Serve\r\n" + prefix + kRec1 +
                                                  "\r\n" + prefix + "unknown\r\nshort\r\n");
    open(result, -1);
    ResolveLinks(docs, -1);
    // Slot 0 means no link, as no data file is open yet.
    EXPECT_EQ(docs[-1].linkSlot, (std::vector<int>{0, 0, 0}));

    open(write("a.dat", "NetName=NIFTY-Serve\r\n" + kRec2 + "\r\n"), 1);
    // The record is starred in this file but still matches, because the star was removed on
    // loading. Slot 5 holds an equal record too; the lower slot wins.
    open(write("b.dat", "NetName=NIFTY-Serve\r\n" + kRec2 + "\r\n*" + kRec1 + "\r\n"), 3);
    open(write("c.dat", "NetName=NIFTY-Serve\r\n" + kRec1 + "\r\n"), 5);
    EXPECT_FALSE(IsLinkLive(docs, -1, 1));  // opened before its source
    ResolveLinks(docs, -1);
    EXPECT_EQ(docs[-1].linkSlot, (std::vector<int>{3, 0, 0}));
    // Line numbers in links count from 1, so 2 is the record at index 1 of slot 3.
    EXPECT_EQ(docs[-1].linkLine, (std::vector<int>{2, 0, 0}));
    EXPECT_TRUE(IsLinkLive(docs, -1, 1));
    // setRecordText counts from 0, unlike the link, so this changes the very record linked to and
    // the link goes dead without being resolved again.
    docs.setRecordText(3, 1, "changed");
    EXPECT_FALSE(IsLinkLive(docs, -1, 1));
}

TEST_F(DataFile, BackupCopies)
{
    EXPECT_EQ(BackupName("/data/LIB3.DAT"), "/data/LIB3.bak");
    EXPECT_EQ(BackupName("/data/LIB3"), "/data/LIB3.bak");
    // An empty name means no backup, as the copy would be the file itself.
    EXPECT_EQ(BackupName("/data/x.bak"), "");
    EXPECT_EQ(BackupName("/data/x.BAK"), "/data/x.bak");  // another file on this system
    // The name is cut at its first dot, not its last, so files such as a.b.c and a.x share one
    // backup name.
    EXPECT_EQ(BackupName("/data/a.b.c"), "/data/a.bak");
    EXPECT_EQ(BackupName("/da.ta/x"), "/da.ta/x.bak");  // a dot of a folder does not count
    EXPECT_EQ(BackupName("/data/" + std::string("資料.dat")), "/data/資料.bak");

    settings.BackFile = 1;
    const std::string path = write("LIB3.DAT", "NetName=NIFTY-Serve\r\nold\r\n");
    open(path, 1);
    docs.setRecordText(1, 0, "new");
    ASSERT_TRUE(SaveDocument(docs, 1, state.networks, settings));
    // The backup holds what was on disk before the save, not the edited record.
    EXPECT_EQ(ReadBytes(home.dir().file("LIB3.bak")), "NetName=NIFTY-Serve\r\nold\r\n");
    EXPECT_EQ(ReadBytes(path), "NetName=NIFTY-Serve\r\nnew\r\n");
}

TEST_F(DataFile, SaveChangeTurnsNewMarksIntoSavedMarks)
{
    for (int saveChange : {0, 1}) {
        settings.SaveChange = saveChange;
        ui.views.clear();
        const std::string path = write("m.dat", "NetName=NIFTY-Serve\r\na\r\nb\r\n*c\r\n");
        open(path, 1);
        // setMark counts lines from 1, so this marks "a", which is marks()[0] below.
        docs.setMark(1, 1, kNewMark);
        EXPECT_EQ(docs.totals().newMarkCount, 1);
        ASSERT_TRUE(SaveDocument(docs, 1, state.networks, settings));
        // The file gets a star for the new mark under either setting; the setting decides only
        // what the slot holds afterwards.
        EXPECT_EQ(ReadBytes(path), "NetName=NIFTY-Serve\r\n*a\r\nb\r\n*c\r\n");
        EXPECT_EQ(docs[1].marks()[0], saveChange ? kSavedMark : kNewMark);
        EXPECT_EQ(docs[1].newMarkCount(), saveChange ? 0 : 1);
        // "*c" supplies one saved mark from the start, and the converted mark on "a" makes it two.
        EXPECT_EQ(docs[1].savedMarkCount(), saveChange ? 2 : 1);
        EXPECT_EQ(docs.totals().newMarkCount, docs[1].newMarkCount());
        EXPECT_EQ(docs.totals().savedMarkCount, docs[1].savedMarkCount());
        // The window needs redrawing only when marks changed kind, so with the setting off no
        // redraw is expected.
        const bool redrawn = std::find(ui.views.begin(), ui.views.end(), "redraw 1") != ui.views.end();
        EXPECT_EQ(redrawn, saveChange == 1);
        docs.release(1);
        EXPECT_EQ(docs.totals().newMarkCount + docs.totals().savedMarkCount + docs.totals().lineCount, 0);
    }
}

TEST_F(DataFile, AFailedSaveLeavesTheOldFileAndTheDocumentChanged)
{
    settings.SaveChange = 1;
    const std::string path = write("keep.dat", "NetName=NIFTY-Serve\r\nold\r\n");
    open(path, 1);
    docs.setMark(1, 1, kNewMark);
    // The file's place is taken by a folder's name component that is a plain file.
    docs[1].path = home.dir().file("keep.dat/inside.dat");
    EXPECT_FALSE(SaveDocument(docs, 1, state.networks, settings));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].text.find("keep.dat/inside.dat: "), std::string::npos) << ui.messages[0].text;
    EXPECT_TRUE(docs[1].changed);
    // SaveChange is on, yet the mark is still new: marks may be converted only once the file is
    // written, or a failed save would lose track of them.
    EXPECT_EQ(docs[1].marks()[0], kNewMark);
    EXPECT_EQ(ReadBytes(path), "NetName=NIFTY-Serve\r\nold\r\n");
    EXPECT_EQ(ui.waitDepth, 0);
}

TEST_F(DataFile, AFileThatCannotBeReadLeavesTheSlotFree)
{
    EXPECT_FALSE(LoadDocument(docs, 1, home.dir().file("missing.dat"), state.networks, state.sounds));
    EXPECT_FALSE(LoadDocument(docs, 2, home.dir().path().string(), state.networks, state.sounds));  // a folder
    // Reading until the end would never return here, so the loader has to refuse without waiting
    // for one.
    EXPECT_FALSE(LoadDocument(docs, 3, "/dev/zero", state.networks, state.sounds));  // a device that never ends
    ASSERT_EQ(ui.messages.size(), 3u);
    EXPECT_NE(ui.messages[0].text.find("missing.dat: "), std::string::npos);
    EXPECT_FALSE(docs[1].occupied());
    EXPECT_EQ(docs[1].lineCount(), 0);
    EXPECT_EQ(docs.totals().lineCount, 0);
}

TEST_F(DataFile, GarbageAndHugeLinesLoadWithoutHarm)
{
    std::string garbage;
    // The unsigned product wraps and its top byte is taken, which gives scattered but repeatable
    // bytes.
    for (int i = 0; i < 65536; ++i) garbage.push_back(static_cast<char>((i * 2654435761u) >> 24));
    open(write("g.dat", garbage), 1);
    EXPECT_GT(docs[1].lineCount(), 0);
    const std::string huge(10 << 20, '\x95');  // 10 MB of lead bytes, no line end
    open(write("h.dat", "NetName=NIFTY-Serve\r\n" + huge), 2);
    ASSERT_EQ(docs[2].lineCount(), 1);
    // The equal size shows that unpaired lead bytes are neither dropped nor replaced, even across
    // 10,485,760 of them in one line.
    EXPECT_EQ(docs[2].lines()[0].size(), huge.size());
}

TEST_F(DataFile, ASaveWaitsForTheFolderLockAndChecksTheFileUnderIt)
{
    const std::string path = write("lock.dat", "NetName=NIFTY-Serve\r\nold\r\n");
    open(path, 1);
    docs.setRecordText(1, 0, "new");

    // Another holder of the folder's lock: the save waits for it.
    auto other = std::make_unique<FolderLock>(home.dir().path());
    // Asserted before the thread starts: returning early with an unjoined std::thread would end
    // the whole program. That is also why the check made while it runs is an EXPECT.
    ASSERT_TRUE(other->held()) << other->error();
    std::thread save([&] { EXPECT_TRUE(SaveDocument(docs, 1, state.networks, settings)); });
    // Leaves the save time to reach the lock; the old bytes afterwards show that it has not
    // written yet.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(ReadBytes(path), "NetName=NIFTY-Serve\r\nold\r\n");
    other.reset();
    // From here the slot may be used again; until the join it belonged to the saving thread.
    save.join();
    EXPECT_EQ(ReadBytes(path), "NetName=NIFTY-Serve\r\nnew\r\n");

    // A caller that holds the lock already (a batch run) saves under it; a file changed on
    // disk is then left as it is, without a question.
    const FolderLock run(home.dir().path());
    write("lock.dat", "NetName=NIFTY-Serve\r\ntheirs\r\n");
    docs.setRecordText(1, 0, "mine");
    ui.messages.clear();
    // Passing the lock tells the save that the folder is already held. Otherwise it would wait for
    // a lock that this same thread is holding.
    EXPECT_EQ(TrySaveDocument(docs, 1, state.networks, settings, {.folderLock = &run}), SaveResult::ChangedOnDisk);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(ReadBytes(path), "NetName=NIFTY-Serve\r\ntheirs\r\n");
    // The same save with replaceChanged set overwrites the other text, so the refusal above has
    // not spoilt the document.
    EXPECT_EQ(TrySaveDocument(docs, 1, state.networks, settings, {.replaceChanged = true, .folderLock = &run}),
              SaveResult::Saved);
    EXPECT_EQ(ReadBytes(path), "NetName=NIFTY-Serve\r\nmine\r\n");
}

TEST_F(DataFile, SavingSeveralFilesTogetherGivesEachItsOwnResult)
{
    settings.SaveChange = 1;
    const std::string saved = write("a.dat", "NetName=NIFTY-Serve\r\nold\r\n");
    const std::string theirs = write("b.dat", "NetName=NIFTY-Serve\r\nold\r\n");
    const std::string locked = write("c.dat", "NetName=NIFTY-Serve\r\nold\r\n");
    for (int s = 1; s <= 3; ++s) {
        // Slots count from 1 and the list from 0. Each file is loaded before b.dat and c.dat are
        // tampered with below, so all three start out alike.
        open(std::vector<std::string>{saved, theirs, locked}[static_cast<std::size_t>(s - 1)], s);
        docs.setRecordText(s, 0, "new");
        docs.setMark(s, 1, kNewMark);
    }
    write("b.dat", "NetName=NIFTY-Serve\r\ntheirs\r\n");
    // Without write permission the third save has to fail, even though the folder itself stays
    // writable.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read);

    const FolderLock run(home.dir().path());
    const std::vector<SaveResult> results = TrySaveDocuments(docs, {1, 2, 3}, state.networks, settings, run);
    // The results stand in the order of the slots asked for, and the refusal in the middle does
    // not keep the third file from being tried.
    EXPECT_EQ(results, (std::vector<SaveResult>{SaveResult::Saved, SaveResult::ChangedOnDisk, SaveResult::Failed}));
    EXPECT_EQ(ReadBytes(saved), "NetName=NIFTY-Serve\r\n*new\r\n");
    EXPECT_FALSE(docs[1].changed);
    EXPECT_EQ(docs[1].marks()[0], kSavedMark);
    EXPECT_EQ(ReadBytes(theirs), "NetName=NIFTY-Serve\r\ntheirs\r\n");
    EXPECT_EQ(ReadBytes(locked), "NetName=NIFTY-Serve\r\nold\r\n");
    for (int s : {2, 3}) {
        EXPECT_TRUE(docs[s].changed) << s;
        // Files that were not written keep their new marks and changed flag, so they can be saved
        // again later.
        EXPECT_EQ(docs[s].marks()[0], kNewMark) << s;
    }
    ASSERT_EQ(ui.messages.size(), 1u);  // the failed save; a file changed on disk is the caller's to tell
    EXPECT_NE(ui.messages[0].text.find("c.dat: "), std::string::npos) << ui.messages[0].text;
    EXPECT_EQ(ui.waitDepth, 0);
}
