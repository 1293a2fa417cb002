#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "core/app/program_state.h"
#include "core/data/doc_table.h"
#include "core/marks/download_list.h"
#include "core/prefs/sound_events.h"
#include "core/text/codec.h"
#include "mark_slots.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

using namespace trovel;
using namespace trovel::test;

namespace fs = std::filesystem;

namespace {

class DownloadListTest : public ::testing::Test {
protected:
    ProgramHome home;
    trovel::ProgramState& state = home.state();
    trovel::DocTable& docs = state.docs;
    trovel::Settings& settings = state.settings;
    ScriptedHost ui;
    TempDir out;

    void SetUp() override
    {
        EnsureDefaultWaves(state.paths);
        settings.SoundWaves[kSoundDownList] = "tada.wav";
        settings.MacroDir = out.path().string();
    }
    // Two NIFTY-Serve libraries (slots 2 and 5) and one PC-VAN library (slot 7), with new marks;
    // slot 3 is a NIFTY-Serve library without new marks.
    void OpenLibraries()
    {
        OpenData(
            docs, 2, "NIFTY-Serve", "LIB3.DAT", "FSAMPLE/3",
            {{Line(125), kNewMark}, {Line(124)}, {Line(118), kNewMark}, {Line(110), kSavedMark}, {Line(97), kNewMark}});
        OpenData(docs, 3, "NIFTY-Serve", "LIB1.DAT", "FSAMPLE/1", {{Line(3), kSavedMark}, {Line(2)}});
        OpenData(docs, 5, "NIFTY-Serve", "LIB7.DAT", "FOTHER/7", {{Line(12)}, {Line(11), kNewMark}});
        OpenData(docs, 7, "PC-VAN", "TOOLS.DAT", "SIG TOOLS 2", {{Line(40), kNewMark}}, 2);
    }
    std::string outFile(const std::string& name) const { return out.file(name); }
};

TEST_F(DownloadListTest, LoadingCountsEachNetworkByTheStartOfTheCaption)
{
    OpenLibraries();
    // A user network whose name begins with "NIFTY-Serve" is counted with NIFTY-Serve; another
    // user network and a result window are counted nowhere.
    OpenData(docs, 9, "NIFTY-Serve2", "X.DAT", "FX", {{Line(1), kNewMark}, {Line(2), kNewMark}}, 6);
    OpenData(docs, 10, "MyNet", "Y.DAT", "FY", {{Line(1), kNewMark}}, 7);
    OpenResult(docs, -1, {{2, 1}});
    ui.todayValue = "1996/12/24";

    DownloadListModel m(docs, settings, state.sounds);
    const long long counts[] = {6, 1, 0, 0, 0};
    const char* const captions[] = {"NIFTY-Serve (6個)", "PC-VAN (1個)", "People (なし)", "ゆいNET (なし)",
                                    "東京BBS (なし)"};
    const char* const names[] = {"NI961224.DAT", "PC961224.DAT", "PE961224.DAT", "YU961224.DAT", "TK961224.DAT"};
    for (int k = 0; k < kDownloadRows; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(m.count(k), counts[k]);
        EXPECT_EQ(m.checkCaption(k), captions[k]);
        EXPECT_EQ(m.fileName(k), names[k]);
        EXPECT_EQ(m.available(k), counts[k] > 0);
        EXPECT_EQ(m.ticked(k), counts[k] > 0);
    }
    EXPECT_EQ(m.directory(), settings.MacroDir);
    // A row without new marks cannot be ticked.
    m.setTicked(2, true);
    EXPECT_FALSE(m.ticked(2));
    EXPECT_EQ(ui.waitDepth, 0);
}

TEST_F(DownloadListTest, OkNeedsATickedRowWithAFileNameAndAFullDirectory)
{
    OpenLibraries();
    DownloadListModel m(docs, settings, state.sounds);
    EXPECT_TRUE(m.okEnabled());
    m.setFileName(0, "");
    EXPECT_TRUE(m.okEnabled());  // PC-VAN is still ticked with a name
    m.setTicked(1, false);
    EXPECT_FALSE(m.okEnabled());
    m.setFileName(0, "A.DAT");
    EXPECT_TRUE(m.okEnabled());
    for (const char* dir : {"", "downdata", "c:\\downdata", "~/downdata"}) {
        m.setDirectory(dir);
        EXPECT_FALSE(m.okEnabled()) << dir;
    }
    for (const char* dir : {"/", "/nowhere/at/all", "/tmp/"}) {
        m.setDirectory(dir);
        EXPECT_TRUE(m.okEnabled()) << dir;
    }
}

TEST_F(DownloadListTest, TwoNiftyLibrariesGiveAHeaderAndOneLinePerLibraryInWindowOrder)
{
    OpenLibraries();
    const auto marksBefore = docs[2].marks();
    DownloadListModel m(docs, settings, state.sounds);
    ASSERT_TRUE(m.accept());
    EXPECT_EQ(ReadBytes(outFile("NI960503.DAT")),
              "[AUTOMATE.MAC NIFTY-Serve]\r\nFSAMPLE/3 125,118,97\r\nFOTHER/7 11\r\n");
    EXPECT_EQ(ReadBytes(outFile("PC960503.DAT")), "[AUTOMATE.MAC PC-VAN]\r\nSIG TOOLS 2 40\r\n");
    EXPECT_FALSE(fs::exists(outFile("PE960503.DAT")));
    // Marks stay as they were; the sound plays and the directory is kept.
    EXPECT_EQ(docs[2].marks(), marksBefore);
    EXPECT_EQ(docs.totals().newMarkCount, 5);
    EXPECT_EQ(ui.sounds, (std::vector<std::string>{state.paths.WindowsDir + "tada.wav"}));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(ui.waitDepth, 0);
}

TEST_F(DownloadListTest, OnlyTickedRowsAreWrittenUnderTheirOwnNames)
{
    OpenLibraries();
    DownloadListModel m(docs, settings, state.sounds);
    m.setTicked(0, false);
    m.setFileName(1, "pcvan.lst");
    ASSERT_TRUE(m.accept());
    EXPECT_FALSE(fs::exists(outFile("NI960503.DAT")));
    EXPECT_EQ(ReadBytes(outFile("pcvan.lst")), "[AUTOMATE.MAC PC-VAN]\r\nSIG TOOLS 2 40\r\n");
}

TEST_F(DownloadListTest, JapaneseNamesAndCommandsAreWrittenInShiftJis)
{
    OpenData(docs, 1, "東京BBS", "GAME.DAT", "ゲーム", {{"･･･12 TK00001", kNewMark}, {"････5 TK00002", kNewMark}}, 5);
    OpenData(docs, 4, "ゆいNET", "A.DAT", "LIB A", {{"00345 x", kNewMark}}, 4);
    DownloadListModel m(docs, settings, state.sounds);
    ASSERT_TRUE(m.accept());
    EXPECT_EQ(ReadBytes(outFile("TK960503.DAT")), Sj("[AUTOMATE.MAC 東京BBS]\r\nゲーム 12,5\r\n"));
    EXPECT_EQ(ReadBytes(outFile("YU960503.DAT")), Sj("[AUTOMATE.MAC ゆいNET]\r\nLIB A 345\r\n"));
}

TEST(EntryNumber, ColumnsOneToFiveWithTheFillOfTokyoBbs)
{
    struct Case {
        const char* record;  // UTF-8
        bool skipFill;
        const char* number;
    };
    const Case cases[] = {
        {"･･･12 ABC", true, "12"},   {"･･･12 ABC", false, "0"},  // other networks do not skip the fill
        {"00345 ABC", false, "345"}, {"00345 ABC", true, "345"}, {"  125 ABC", false, "125"},
        {"････7", true, "7"},        {"･････", true, "0"},     // all fill: read from column 1
        {"･･1･2", true, "1"},        {"1 2 3", false, "123"},  // blanks inside the number are ignored
        {"123456", false, "12345"},  {"12", false, "12"},        {"", false, "0"},
        {"ABCDE 1", false, "0"},     {"１２３４５", false, "0"},  // full-width digits are no number
        {"ﾃﾞｰﾀ1 2", false, "0"},     {"  -3 x", false, "-3"},    {" 12.5", false, "12.5"},
    };
    for (const Case& c : cases) EXPECT_EQ(EntryNumberText(Sj(c.record), c.skipFill), c.number) << c.record;
}

TEST(DownloadRows, AWindowBelongsToTheRowWhoseNameBeginsItsCaption)
{
    EXPECT_EQ(DownloadRowOf(Sj("NIFTY-Serve [LIB3.DAT]")), 0);
    EXPECT_EQ(DownloadRowOf(Sj("NIFTY-Serve2 [LIB3.DAT]")), 0);
    EXPECT_EQ(DownloadRowOf(Sj("東京BBS [G.DAT]")), 4);
    EXPECT_EQ(DownloadRowOf(Sj("ゆいNET [A.DAT]")), 3);
    EXPECT_EQ(DownloadRowOf(Sj("People [P.DAT]")), 2);
    EXPECT_EQ(DownloadRowOf(Sj("nifty-serve [LIB3.DAT]")), -1);  // the comparison keeps case
    EXPECT_EQ(DownloadRowOf(Sj("PC-VA")), -1);
}

// The directory rules and their two messages; each refusal leaves the dialog open, writes
// nothing and keeps MacroDir.
TEST_F(DownloadListTest, DirectoryRules)
{
    OpenLibraries();
    const std::string file = out.write("plain.txt", "x");
    struct Case {
        std::string dir;
        const char* message;
    };
    const Case cases[] = {
        {"", "出力先ﾃﾞｨﾚｸﾄﾘが不正です。"},
        {"downdata", "出力先ﾃﾞｨﾚｸﾄﾘが不正です。"},
        {"c:", "出力先ﾃﾞｨﾚｸﾄﾘが不正です。"},
        {out.file("missing"), "出力先ﾃﾞｨﾚｸﾄﾘが存在しません。"},
        {out.file("missing") + "/", "出力先ﾃﾞｨﾚｸﾄﾘが存在しません。"},
        {file, "出力先ﾃﾞｨﾚｸﾄﾘが存在しません。"},  // a file is no directory
    };
    const std::string kept = settings.MacroDir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dir);
        ui.messages.clear();
        DownloadListModel m(docs, settings, state.sounds);
        m.setDirectory(c.dir);
        EXPECT_FALSE(m.accept());
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, c.message);
        EXPECT_EQ(ui.messages[0].icon, Icon::Critical);
        EXPECT_EQ(settings.MacroDir, kept);
    }
    // Nothing but the plain file is in the folder.
    int entries = 0;
    for (const auto& e : fs::directory_iterator(out.path())) entries += e.path() != file;
    EXPECT_EQ(entries, 0);
    EXPECT_TRUE(ui.sounds.empty());
}

TEST_F(DownloadListTest, AFinalSlashIsCutAndTheRootIsAccepted)
{
    OpenLibraries();
    fs::create_directory(out.file("downdata"));
    {
        DownloadListModel m(docs, settings, state.sounds);
        m.setDirectory(out.file("downdata") + "/");
        ASSERT_TRUE(m.accept());
        EXPECT_EQ(m.directory(), out.file("downdata"));
        EXPECT_EQ(settings.MacroDir, out.file("downdata"));
        EXPECT_TRUE(fs::exists(out.file("downdata/NI960503.DAT")));
    }
    {
        // "/" itself passes without a test; the names lead into the test's folder, so that
        // nothing is written into the real root.
        DownloadListModel m(docs, settings, state.sounds);
        m.setDirectory("/");
        const std::string inside = out.path().string().substr(1) + "/";
        m.setFileName(0, inside + "ROOT-NI.DAT");
        m.setFileName(1, inside + "ROOT-PC.DAT");
        ASSERT_TRUE(m.accept());
        EXPECT_EQ(m.directory(), "/");
        EXPECT_EQ(settings.MacroDir, "/");
        EXPECT_TRUE(fs::exists(out.file("ROOT-NI.DAT")));
        EXPECT_TRUE(fs::exists(out.file("ROOT-PC.DAT")));
    }
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(DownloadListTest, ASecondRunOnTheSameDayAsksBeforeReplacingEachFile)
{
    OpenLibraries();
    ASSERT_TRUE(DownloadListModel(docs, settings, state.sounds).accept());
    const std::string niftyFirst = ReadBytes(outFile("NI960503.DAT"));
    const std::string pcFirst = ReadBytes(outFile("PC960503.DAT"));
    docs.setMark(2, 2, kNewMark);  // one more new mark since
    ui.messages.clear();
    ui.sounds.clear();

    // "いいえ" to the second question: nothing is written, the first file included.
    ui.answers = {Answer::Yes, Answer::No};
    {
        DownloadListModel m(docs, settings, state.sounds);
        EXPECT_FALSE(m.accept());
    }
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].text, outFile("NI960503.DAT") + "\nこのファイルはすでに存在します。\n\n上書きしますか？");
    EXPECT_EQ(ui.messages[0].buttons, Buttons::YesNo);
    EXPECT_EQ(ui.messages[0].icon, Icon::Exclamation);
    EXPECT_EQ(ui.messages[1].text, outFile("PC960503.DAT") + "\nこのファイルはすでに存在します。\n\n上書きしますか？");
    EXPECT_EQ(ReadBytes(outFile("NI960503.DAT")), niftyFirst);
    EXPECT_EQ(ReadBytes(outFile("PC960503.DAT")), pcFirst);
    EXPECT_TRUE(ui.sounds.empty());
    EXPECT_EQ(ui.waitDepth, 0);

    // "いいえ" to the first question stops at once.
    ui.messages.clear();
    ui.answers = {Answer::No};
    EXPECT_FALSE(DownloadListModel(docs, settings, state.sounds).accept());
    EXPECT_EQ(ui.messages.size(), 1u);

    ui.messages.clear();
    ui.answers = {Answer::Yes, Answer::Yes};
    EXPECT_TRUE(DownloadListModel(docs, settings, state.sounds).accept());
    EXPECT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ReadBytes(outFile("NI960503.DAT")),
              "[AUTOMATE.MAC NIFTY-Serve]\r\nFSAMPLE/3 125,124,118,97\r\nFOTHER/7 11\r\n");
    EXPECT_EQ(ui.sounds.size(), 1u);
}

// Lists that cannot be written. The tests run as root, for whom permissions do not forbid
// anything, so the failures come from paths that cannot be files: a name whose folder is a
// regular file or does not exist, a name that is a directory, an empty name, two rows with the
// same name, and an existing file without write permission (which the writer refuses to
// replace whoever runs it). The error is reported once, with the file, the other list is still
// written and the dialog stays open.
TEST_F(DownloadListTest, FileErrorsAreReportedOnceAtTheEndAndTheRunIsNoSuccess)
{
    OpenLibraries();
    out.write("plain.txt", "x");
    fs::create_directory(out.file("NI-DIR.DAT"));
    const std::string locked = out.write("LOCKED.DAT", "old list");
    ::chmod(locked.c_str(), 0444);
    const std::string pcList = "[AUTOMATE.MAC PC-VAN]\r\nSIG TOOLS 2 40\r\n";
    const std::string niftyList = "[AUTOMATE.MAC NIFTY-Serve]\r\nFSAMPLE/3 125,118,97\r\nFOTHER/7 11\r\n";
    struct Case {
        std::string niftyName;
        std::string mentioned;  // the path the error names
        int questions;
        std::string pcFile;  // what PC960503.DAT holds afterwards
    };
    const Case cases[] = {
        {"plain.txt/NI.DAT", out.file("plain.txt/NI.DAT"), 0, pcList},
        {"nosuchdir/NI.DAT", out.file("nosuchdir/NI.DAT"), 0, pcList},
        {"NI-DIR.DAT", out.file("NI-DIR.DAT"), 0, pcList},
        {"", out.path().string() + "/", 0, pcList},
        // The first list written under a name keeps it; the second is refused.
        {"PC960503.DAT", out.file("PC960503.DAT"), 0, niftyList},
        {"LOCKED.DAT", out.file("LOCKED.DAT"), 1, pcList},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.niftyName);
        fs::remove(outFile("PC960503.DAT"));
        ui.messages.clear();
        ui.sounds.clear();
        settings.MacroDir = "/elsewhere";  // the directory is kept only after a successful run
        ui.answers = {Answer::Yes};
        DownloadListModel m(docs, settings, state.sounds);
        m.setFileName(0, c.niftyName);
        m.setDirectory(out.path().string());
        EXPECT_FALSE(m.accept());
        ASSERT_EQ(ui.messages.size(), static_cast<std::size_t>(c.questions + 1));
        const ShownMessage& error = ui.messages.back();
        EXPECT_EQ(error.buttons, Buttons::Ok);
        EXPECT_NE(error.text.find(c.mentioned), std::string::npos) << error.text;
        EXPECT_EQ(ReadBytes(outFile("PC960503.DAT")), c.pcFile);
        EXPECT_TRUE(ui.sounds.empty());
        EXPECT_EQ(settings.MacroDir, "/elsewhere");
        EXPECT_EQ(ui.waitDepth, 0);
    }
    EXPECT_EQ(ReadBytes(locked), "old list");
}

TEST_F(DownloadListTest, BrowsingReplacesTheDirectoryOnlyWithAChosenOne)
{
    DownloadListModel m(docs, settings, state.sounds);
    ui.directoryAnswers = {std::nullopt, std::string(), std::string("/home/user/down")};
    EXPECT_FALSE(m.browse());
    EXPECT_FALSE(m.browse());
    EXPECT_EQ(m.directory(), settings.MacroDir);
    EXPECT_TRUE(m.browse());
    EXPECT_EQ(m.directory(), "/home/user/down");
}

}  // namespace
