/*
 * Checks how the file commands open, save, close and remember documents by running them on real
 * files in a temporary home, with a scripted host in place of the user. A test writes files,
 * queues answers, calls a command, and then compares the document slots, totals, settings, INI
 * entries and saved bytes with what it expects. Answers are used up in the order queued, so they
 * must be set before the command that asks. Once the queue is empty, the question about a doubtful
 * file counts as No and an open dialog as cancelled. Data files take slots from 1 upwards and
 * search results from -25 upwards, while a current slot of 0 means that no document is open.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <filesystem>
#include <unistd.h>

#include "core/app/program_state.h"
#include "core/app/toolbar_table.h"
#include "core/data/data_file.h"
#include "core/data/doc_table.h"
#include "core/app/file_commands.h"
#include "core/data/library_info.h"
#include "core/platform/profile.h"
#include "core/prefs/sound_events.h"
#include "core/text/codec.h"
#include "support/open_slot.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

using namespace trovel;
using trovel::test::OpenSlot;
using trovel::test::ReadBytes;

namespace fs = std::filesystem;

namespace {

// A small library data file of NIFTY-Serve (or another network) with `records` records, the
// newest first.
std::string Library(int records = 2, const std::string& net = "NIFTY-Serve")
{
    // The loop counts down, so the highest number comes first: Library(2) gives record 102 with
    // FILE2.LZH and then record 101 with FILE1.LZH. The line count that tests expect per window is
    // the number of these records, without the NetName line.
    std::string s = "NetName=" + net + "\r\n";
    for (int i = records; i >= 1; --i)
        s += "  " + std::to_string(100 + i) + " ABC01234 96/05/03   12345   12   FILE" + std::to_string(i) +
             ".LZH x\r\n";
    return s;
}

// The first line sets this text apart from a library file: opened, it lands in a negative slot. It
// holds one record.
const std::string kResult = "[ZA200 Search DAT]\r\nNetName=NIFTY-Serve\r\nFSAMPLE/3          101 ABC01234 x\r\n";

// GoogleTest builds a new fixture for each test, so slots, settings and queued answers do not
// carry over from one test to the next. The ui object is both script and log: tests fill its
// answers beforehand and read its messages, requests, views and sounds afterwards.
class FileCommands : public ::testing::Test {
protected:
    // Must stay the first member: state, docs and settings are references reached through it, and
    // members are initialised in the order of their declaration.
    trovel::test::ProgramHome home;
    trovel::ProgramState& state = home.state();
    trovel::DocTable& docs = state.docs;
    trovel::Settings& settings = state.settings;
    trovel::test::ScriptedHost ui;
    void SetUp() override { EnsureDefaultWaves(state.paths); }

    std::string dir() const { return home.dir().path().string(); }
    std::string write(const std::string& name, const std::string& bytes)
    {
        // Creates the missing folders first, so names such as "data/sub/d.dat" work. Writing to a
        // name that exists replaces its contents, which the tests on files changed on disk depend
        // on.
        const fs::path p = home.dir().path() / name;
        fs::create_directories(p.parent_path());
        return home.dir().write(name, bytes);
    }
    // The occupied data and result slots with their paths, in slot order.
    std::vector<std::pair<int, std::string>> open() const
    {
        // The loop runs from the lowest result slot through 0 to the highest data slot, so results
        // come before data files in the list. Slot 0 is skipped because it holds no document of
        // either kind.
        std::vector<std::pair<int, std::string>> out;
        for (int s = kMinResultSlot; s <= kMaxDataSlot; ++s)
            if (s != 0 && docs[s].occupied()) out.emplace_back(s, docs[s].path);
        return out;
    }
    int count(const std::string& view) const
    {
        // Compares whole entries of the view log, so "create 1" does not count "create 10".
        return static_cast<int>(std::count(ui.views.begin(), ui.views.end(), view));
    }
    // The list proper starts at index 1; element 0 is dropped here, so recent()[0] is
    // RecentFiles[1].
    std::vector<std::string> recent() const { return {settings.RecentFiles.begin() + 1, settings.RecentFiles.end()}; }
    // Opens a file and marks its window changed, as an edit would.
    int openChanged(const std::string& path)
    {
        // Relies on OpenFileSpec making the new window current. If the file did not open, the mark
        // would go to whichever slot was current before, so an answer that the opening needs has
        // to be queued first.
        OpenFileSpec(state, path);
        docs[docs.currentSlot()].changed = true;
        return docs.currentSlot();
    }
    std::string endFiles(const std::string& key) const
    {
        // Reads the INI file rather than the settings in memory, so it shows what was really
        // written. An entry that was removed or not written compares equal to "".
        return ReadProfileString(state.paths.IniPath, "EndFiles", key);
    }
};

}  // namespace

TEST(Extensions, TheLastFourCharactersDecide)
{
    using V = ExtensionVerdict;
    // The extension expected is the last four characters in lower case, shortened to begin at a
    // dot if there is one among them. "/d/pic.q4" ends in "c.q4" and gives ".q4", while
    // "/d/page.html" gives "html" and "/d/x_" even takes in the slash as "d/x_".
    struct Case {
        const char* path;
        V::Kind verdict;
        const char* extension;
        const char* kind;
    } cases[] = {
        {"/d/NOTE.EXE", V::Refused, ".exe", ""},
        {"/d/a.Wav", V::Refused, ".wav", ""},
        {"/d/a.lzh", V::Doubtful, ".lzh", "圧縮ファイル"},
        {"/d/A.ZIP", V::Doubtful, ".zip", "圧縮ファイル"},
        {"/d/data.lz_", V::Doubtful, ".lz_", "圧縮ファイル"},  // a last "_" is a compressed file
        {"/d/x_", V::Doubtful, "d/x_", "圧縮ファイル"},
        {"/d/p.bdf", V::Doubtful, ".bdf", "差分ファイル"},
        {"/d/s.rcp", V::Doubtful, ".rcp", "サウンドファイル"},
        {"/d/f.frx", V::Doubtful, ".frx", "VB4の画像ファイル"},
        {"/d/pic.q4", V::Doubtful, ".q4", "画像ファイル"},
        {"/d/pic.pi", V::Doubtful, ".pi", "画像ファイル"},
        {"/d/pic.x", V::Doubtful, ".x", "画像ファイル"},
        {"/d/page.html", V::Fine, "html", ""},  // four characters without a dot
        {"/d/README", V::Fine, "adme", ""},
        {"/d/lib3.dat", V::Fine, ".dat", ""},
        {"/d/a.exe.dat", V::Fine, ".dat", ""},
        {"/d/表.exe", V::Refused, ".exe", ""},
        {"/d/日本語表", V::Fine, "日本語表", ""},  // characters, not bytes, are counted
    };
    for (const Case& c : cases) {
        const ExtensionVerdict v = CheckExtension(c.path);
        // The path is printed on failure because these checks do not stop the loop, and the row
        // could not be told otherwise.
        EXPECT_EQ(v.verdict, c.verdict) << c.path;
        EXPECT_EQ(v.extension, c.extension) << c.path;
        EXPECT_EQ(v.kind, c.kind) << c.path;
    }
}

TEST_F(FileCommands, RefusedAndDoubtfulExtensions)
{
    // The five files hold the same valid library, so only their names can make the outcome differ.
    const std::string exe = write("NOTE.EXE", Library());
    const std::string lzh = write("a.lzh", Library());
    const std::string lz_ = write("data.lz_", Library());
    const std::string html = write("page.html", Library());
    const std::string bare = write("README", Library());

    OpenFileSpec(state, exe);
    ASSERT_EQ(ui.messages.size(), 1u);
    // The message shows the extension in capitals and without its dot, although CheckExtension
    // returns ".exe".
    EXPECT_EQ(ui.messages[0].text, exe + "\n拡張子が「EXE」のファイルは開けません。");
    EXPECT_EQ(ui.messages[0].buttons, Buttons::Ok);
    EXPECT_EQ(ui.messages[0].icon, Icon::Critical);

    // No is the default button: without an answer nothing opens.
    for (const std::string& p : {lzh, lz_}) {
        ui.messages.clear();
        OpenFileSpec(state, p);
        ASSERT_EQ(ui.messages.size(), 1u) << p;
        EXPECT_EQ(ui.messages[0].text, p + "\n圧縮ファイルの可能性があります。開きますか？");
        EXPECT_EQ(ui.messages[0].buttons, Buttons::YesNo);
        EXPECT_EQ(ui.messages[0].icon, Icon::Question);
        EXPECT_EQ(ui.messages[0].defaultButton, 2);
    }
    // Covers the refused file and both unanswered questions: none of the three left a slot
    // occupied or a window counted.
    EXPECT_TRUE(open().empty());
    EXPECT_EQ(docs.dataWindowCount(), 0);
    EXPECT_EQ(recent(), std::vector<std::string>(5));  // nothing was opened

    ui.messages.clear();
    // One answer is enough for three files, since "html" and "adme" are not doubtful and raise no
    // question.
    ui.answers = {Answer::Yes};
    OpenFileSpec(state, lzh);
    OpenFileSpec(state, html);
    OpenFileSpec(state, bare);
    EXPECT_EQ(ui.messages.size(), 1u);  // only the question for a.lzh
    // Numbering starts at 1, so the earlier refusals used up no slot.
    EXPECT_EQ(open(), (std::vector<std::pair<int, std::string>>{{1, lzh}, {2, html}, {3, bare}}));
    EXPECT_EQ(docs[3].caption(), "NIFTY-Serve [README]");
}

TEST_F(FileCommands, AnOpenFileIsAskedAboutOnceAndYesOpensASecondWindow)
{
    const std::string p = write("lib3.dat", Library());
    OpenFileSpec(state, p);
    // Queued after the first opening, which asks nothing; the second one uses it.
    ui.answers = {Answer::Yes};
    OpenFileSpec(state, p);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "「" + p + "」は既に開かれています。\nもう一つ開きますか？");
    EXPECT_EQ(ui.messages[0].defaultButton, 2);
    EXPECT_EQ(open(), (std::vector<std::pair<int, std::string>>{{1, p}, {2, p}}));
    // Totals count windows, not distinct files: two windows on the same two records make 4.
    EXPECT_EQ(docs.totals().lineCount, 4);

    // With two windows on it the question still comes once; No opens nothing.
    ui.messages.clear();
    ui.answers = {Answer::No};
    OpenFileSpec(state, p);
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(docs.dataWindowCount(), 2);

    // Paths are compared exactly: another case is another file.
    const std::string upper = write("LIB3.DAT", Library());
    ui.messages.clear();
    OpenFileSpec(state, upper);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(docs.dataWindowCount(), 3);

    // Result windows are not compared.
    const std::string r = write("result.dat", kResult);
    ui.messages.clear();
    OpenFileSpec(state, r);
    OpenFileSpec(state, r);
    EXPECT_TRUE(ui.messages.empty());
    // Result slots fill from -25 towards 0, so the second window on the same file is -24.
    EXPECT_EQ(docs[-25].path, r);
    EXPECT_EQ(docs[-24].path, r);
    EXPECT_EQ(docs[-25].caption(), "NIFTY-Serve " + Sj("[検索結果]"));
    EXPECT_EQ(docs.resultWindowCount(), 2);
}

TEST_F(FileCommands, SeveralFilesOpenInTheOrderGivenAndTheWholeRequestIsRemembered)
{
    const std::string d = dir() + "/data";
    write("data/c.dat", Library(1));
    write("data/a.dat", Library(2));
    write("data/b.dat", Library(3));
    // A request for several files is one string: the folder, then the bare names, separated by
    // spaces. The names are out of alphabetical order on purpose, so that sorting them would show
    // up in the slots.
    const std::string spec = d + " c.dat a.dat b.dat";
    ui.openAnswers = {spec};
    OpenFilesCommand(state);
    ASSERT_EQ(ui.openRequests.size(), 1u);
    EXPECT_TRUE(ui.openRequests[0].multiSelect);
    EXPECT_EQ(ui.openRequests[0].filterIndex, 6);
    EXPECT_EQ(open(),
              (std::vector<std::pair<int, std::string>>{{1, d + "/c.dat"}, {2, d + "/a.dat"}, {3, d + "/b.dat"}}));
    EXPECT_EQ(settings.DatDir, d);
    // One entry stands for the whole request, so choosing it later can open the three files again.
    EXPECT_EQ(settings.RecentFiles[1], spec);
    EXPECT_EQ(docs.currentSlot(), 3);
    // The files have 1, 2 and 3 records, which makes 6; a file opened twice or left out would
    // change the sum.
    EXPECT_EQ(docs.totals().lineCount, 6);

    // The next dialog starts in DatDir; cancelling it does nothing.
    OpenFilesCommand(state);
    ASSERT_EQ(ui.openRequests.size(), 2u);
    EXPECT_EQ(ui.openRequests[1].initialDir, d);
    EXPECT_EQ(docs.dataWindowCount(), 3);
}

TEST_F(FileCommands, AMissingNameIsReportedAndTheOthersStillOpen)
{
    const std::string d = dir();
    write("a.dat", Library());
    write("b.dat", Library());
    OpenFileSpec(state, d + " a.dat missing.dat b.dat");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "「" + d + "/missing.dat」\nファイルが見つかりません。");
    EXPECT_EQ(ui.messages[0].icon, Icon::Critical);
    EXPECT_EQ(ui.sounds, std::vector<std::string>{state.paths.WindowsDir + "tada.wav"});  // event 5, "SearchEnd"
    // The missing name stands between the two others, so a count of 2 shows that the request went
    // on after the error.
    EXPECT_EQ(docs.dataWindowCount(), 2);
}

TEST_F(FileCommands, TheFiftiethWindowStopsARequestWithOneMessage)
{
    // Numbering from 100 keeps the names the same length, f100 to f148. The pattern then opens the
    // 49 files with one request, leaving room for a single window.
    for (int i = 0; i < 49; ++i) write("fill/f" + std::to_string(100 + i) + ".dat", "NetName=PC-VAN\r\nx\r\n");
    OpenFileSpec(state, dir() + "/fill/*.dat");
    ASSERT_EQ(docs.dataWindowCount(), 49);
    ASSERT_TRUE(ui.messages.empty());

    write("x.dat", Library());
    write("y.dat", Library());
    write("z.dat", Library());
    // x.dat takes slot 50, y.dat meets the limit and ends the request, and z.dat is not tried.
    // That is why there is one message rather than two, and why handled is 1.
    const OpenedFiles opened = OpenFileSpec(state, dir() + " x.dat y.dat z.dat");
    EXPECT_TRUE(opened.stopped);
    EXPECT_EQ(opened.handled, 1);
    EXPECT_EQ(opened.windows, std::vector<int>{50});
    EXPECT_EQ(ui.messageTexts(), std::vector<std::string>{"50個以上ウィンドウを表示できません。"});
    EXPECT_EQ(docs[50].path, dir() + "/x.dat");
    EXPECT_EQ(docs.dataWindowCount(), 50);
    // The stop is reported through the returned value; the session flag must be back at 0, or it
    // could affect the command that follows.
    EXPECT_EQ(state.session.OpenAbort, 0);
    // The request is remembered in full although it was cut short.
    EXPECT_EQ(settings.RecentFiles[1], dir() + " x.dat y.dat z.dat");

    // With 50 windows open the open command refuses before any dialog.
    ui.messages.clear();
    // An answer is waiting, so a dialog would have been able to open y.dat. The empty request list
    // then shows that the limit is checked before the dialog.
    ui.openAnswers = {dir() + "/y.dat"};
    OpenFilesCommand(state);
    EXPECT_TRUE(ui.openRequests.empty());
    EXPECT_EQ(ui.messageTexts(), std::vector<std::string>{"50個以上ウィンドウを表示できません。"});

    // Result windows have their own limit.
    const std::string r = write("r.dat", kResult);
    ui.messages.clear();
    // The 50 data windows are still open here. The first 25 openings succeed without a question
    // about the file being open already, and the 26th produces the message.
    for (int i = 0; i < 26; ++i) OpenFileSpec(state, r);
    EXPECT_EQ(docs.resultWindowCount(), 25);
    EXPECT_EQ(ui.messageTexts(), std::vector<std::string>{"25個以上ウィンドウを表示できません。"});
}

TEST_F(FileCommands, APatternOpensEveryMatchAndIsRememberedAsThePattern)
{
    const std::string d = dir() + "/data";
    write("data/b.dat", Library());
    write("data/A.DAT", Library());
    write("data/c.txt", Library());
    write("data/sub/d.dat", Library());
    const std::string pattern = d + "/*.dat";
    OpenFileSpec(state, pattern);
    // Upper and lower case count as equal when matching, so A.DAT fits "*.dat". The .txt file and
    // the one in the subfolder are left out, and the matches open in sorted order.
    EXPECT_EQ(open(), (std::vector<std::pair<int, std::string>>{{1, d + "/A.DAT"}, {2, d + "/b.dat"}}));
    EXPECT_EQ(settings.RecentFiles[1], pattern);
    EXPECT_EQ(settings.DatDir, d);

    // A pattern that matches nothing opens and shows nothing and is not remembered.
    OpenFileSpec(state, d + "/*.log");
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(docs.dataWindowCount(), 2);
    EXPECT_EQ(settings.RecentFiles[1], pattern);
    // An empty second entry shows that the pattern without matches was not added and then pushed
    // down.
    EXPECT_EQ(settings.RecentFiles[2], "");
}

TEST_F(FileCommands, DatDirOfAnOpenRequest)
{
    const std::string p = write("sub/lib3.dat", Library());
    OpenFileSpec(state, p);
    // DatDir takes the folder without a trailing slash. For the root that rule would leave an
    // empty string, so the next two requests check that "/" is kept.
    EXPECT_EQ(settings.DatDir, dir() + "/sub");
    OpenFileSpec(state, "/no-such-trovel-file.dat");  // a file in the root, even a missing one
    EXPECT_EQ(settings.DatDir, "/");
    // The same root file in the form for several names, where the folder is the part before the
    // space.
    OpenFileSpec(state, "/ no-such-trovel-file.dat");
    EXPECT_EQ(settings.DatDir, "/");
}

TEST_F(FileCommands, AnUnknownNetworkAsksForOneAndCancelLeavesNoTrace)
{
    // No known network has this name, which brings up the library information dialog. One of the
    // two records starts with "*", so savedMarkCount can be told from the line count.
    const std::string p = write("odd.dat", "NetName=NoSuchNet\r\n*  101 ABC x\r\n  100 ABC y\r\n");
    int seenSlot = 0;
    std::string seenCaption;
    // Stands in for the dialog: the return value says whether it was accepted. What it captures is
    // the state while the dialog is up, which is gone by the time OpenFileSpec returns.
    ui.onLibraryInfo = [&](int slot) {
        seenSlot = docs.currentSlot();
        seenCaption = LibraryInfoModel(docs, state.networks, slot).caption();
        return false;
    };
    OpenFileSpec(state, p);
    // The slot is already filled and current while the dialog runs, since the caption and the
    // choice of network need it.
    EXPECT_EQ(seenSlot, 1);
    EXPECT_EQ(seenCaption, "ライブラリ情報変更 [ODD.DAT]");
    // Cancelling has to undo that: the slot is emptied, its records and marks leave the totals,
    // the current slot goes back to 0, and no window was created.
    EXPECT_FALSE(docs[1].occupied());
    EXPECT_EQ(docs[1].lineCount(), 0);
    EXPECT_EQ(docs.dataWindowCount(), 0);
    EXPECT_EQ(docs.totals().lineCount, 0);
    EXPECT_EQ(docs.totals().savedMarkCount, 0);
    EXPECT_EQ(count("create 1"), 0);
    EXPECT_EQ(docs.currentSlot(), 0);
    EXPECT_EQ(settings.RecentFiles[1], p);  // the refusal counts as a file taken to the end

    // Choosing a network opens the window as changed.
    ui.onLibraryInfo = [&](int slot) {
        LibraryInfoModel m(docs, state.networks, slot);
        // Passes the preselected network and the other fields back as the model offers them, as if
        // the user had just pressed OK.
        m.accept(m.names()[static_cast<std::size_t>(m.selected())], m.command(), m.msg1(), m.msg2());
        return true;
    };
    OpenFileSpec(state, p);
    EXPECT_EQ(docs[1].netIndex, 1);  // the first network was preselected
    EXPECT_EQ(docs[1].caption(), "NIFTY-Serve [ODD.DAT]");
    // The title is the caption with "*" in front while there are unsaved changes. Choosing a
    // network counts as a change because the file on disk still names the unknown one.
    EXPECT_EQ(docs[1].title(), "*NIFTY-Serve [ODD.DAT]");
    EXPECT_EQ(docs.dataWindowCount(), 1);
    EXPECT_EQ(docs.totals().lineCount, 2);
    EXPECT_EQ(docs.totals().savedMarkCount, 1);
    EXPECT_EQ(count("create 1"), 1);

    // A file whose network is known is not changed by opening.
    OpenFileSpec(state, write("ok.dat", Library()));
    // Equal title and caption mean that there is no "*", so the document is unchanged.
    EXPECT_EQ(docs[2].title(), docs[2].caption());
}

TEST_F(FileCommands, AWindowThatLacksMemoryIsClosedAndNotCounted)
{
    write("a.dat", Library());
    write("b.dat", Library());
    // Stays set for the whole request, so both windows fail. Two messages show that the first
    // failure does not stop the second file.
    ui.createFails = true;
    OpenFileSpec(state, dir() + " a.dat b.dat");
    EXPECT_EQ(ui.messageTexts(), (std::vector<std::string>{"メモリが足りません。このファイルを閉じます。",
                                                           "メモリが足りません。このファイルを閉じます。"}));
    EXPECT_TRUE(open().empty());
    EXPECT_EQ(docs.dataWindowCount(), 0);
    EXPECT_EQ(docs.totals().lineCount, 0);
    // Unlike a cancelled network dialog, a window that could not be created leaves no entry in the
    // recent list.
    EXPECT_EQ(settings.RecentFiles[1], "");
}

TEST_F(FileCommands, ClosingAChangedWindowAsksUntilSavedDeclinedOrCancelled)
{
    // The header is in lower case so that a save can be recognised: saving writes the name as
    // "NetName=NIFTY-Serve", and the bytes differ from those read.
    const std::string p = write("lib3.dat", "netname=nifty-serve\r\n  101 x\r\n");
    const int slot = openChanged(p);
    const std::string question = "「NIFTY-Serve [LIB3.DAT]」\nデータが変更されています。保存しますか？";

    // Cancel keeps the window.
    ui.answers = {Answer::Cancel};
    EXPECT_FALSE(CloseDocument(state, slot));
    // CloseDocument leaves the flag set for a caller that is closing several windows. Called
    // directly, as here, it has to be reset by hand before the next step.
    EXPECT_EQ(state.session.OpenAbort, 1);
    EXPECT_TRUE(docs[slot].occupied());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, question);
    EXPECT_EQ(ui.messages[0].buttons, Buttons::YesNoCancel);
    EXPECT_EQ(ui.messages[0].icon, Icon::Question);
    state.session.OpenAbort = 0;

    // Yes saves under the known name and closes.
    ui.answers = {Answer::Yes};
    EXPECT_TRUE(CloseDocument(state, slot));
    EXPECT_EQ(ReadBytes(p), "NetName=NIFTY-Serve\r\n  101 x\r\n");
    EXPECT_FALSE(docs[slot].occupied());
    EXPECT_EQ(docs.dataWindowCount(), 0);
    EXPECT_EQ(docs.totals().lineCount, 0);
    EXPECT_EQ(count("close 1"), 1);
    // The document has a path, so answering Yes must not bring up a save dialog.
    EXPECT_TRUE(ui.saveRequests.empty());

    // An unchanged window closes without a question.
    OpenFileSpec(state, p);
    ui.messages.clear();
    EXPECT_TRUE(CloseDocument(state, docs.currentSlot()));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(FileCommands, ANeverSavedDocumentAsksForANameAndCancellingThatAsksAgain)
{
    // Builds the document in the table without reading a file. It therefore has a proposed name
    // but no path to save to.
    DocSlot& d = OpenSlot(docs, 1, "NIFTY-Serve [LIB9.DAT]", 1);
    docs.appendRecord(1, "  101 x");
    d.proposedName = "lib9.dat";
    d.changed = true;

    // Yes leads to the save dialog, whose cancellation brings the question back, and No then
    // closes the window. CloseDocument returns true, since the window is gone although nothing was
    // saved.
    ui.answers = {Answer::Yes, Answer::No};
    ui.saveAnswers = {std::nullopt};
    EXPECT_TRUE(CloseDocument(state, 1));
    EXPECT_EQ(ui.messages.size(), 2u);  // the question came back after the dialog was cancelled
    ASSERT_EQ(ui.saveRequests.size(), 1u);
    EXPECT_EQ(ui.saveRequests[0].fileName, "lib9.dat");
    EXPECT_FALSE(docs[1].occupied());
    EXPECT_EQ(docs.dataWindowCount(), 0);
    EXPECT_EQ(docs.totals().lineCount, 0);

    // Choosing a name saves there, sets DatDir and remembers the file.
    OpenSlot(docs, 1, "NIFTY-Serve [LIB9.DAT]", 1);
    docs.appendRecord(1, "  101 x");
    docs[1].proposedName = "lib9.dat";
    docs[1].changed = true;
    const std::string target = dir() + "/Out/Lib9.dat";
    // The folder is made beforehand because the path comes from the dialog, not through write(),
    // which would have created it.
    fs::create_directories(dir() + "/Out");
    ui.answers = {Answer::Yes};
    ui.saveAnswers = {target};
    EXPECT_TRUE(CloseDocument(state, 1));
    EXPECT_EQ(ReadBytes(target), "NetName=NIFTY-Serve\r\n  101 x\r\n");
    EXPECT_EQ(settings.DatDir, dir() + "/Out");
    EXPECT_EQ(settings.RecentFiles[1], target);
}

TEST_F(FileCommands, AFailedSaveKeepsTheWindowAndItsChanges)
{
    const std::string p = write("lib3.dat", Library());
    const int slot = openChanged(p);
    write("blocker", "a regular file");
    // Changed after opening, so the file was read normally and only the save can fail.
    docs[slot].path = dir() + "/blocker/lib3.dat";  // its folder is a file: writing fails
    ui.answers = {Answer::Yes};
    EXPECT_FALSE(CloseDocument(state, slot));
    // A failed save sets the flag just as Cancel does, so a command closing several windows stops
    // instead of losing data.
    EXPECT_EQ(state.session.OpenAbort, 1);
    EXPECT_TRUE(docs[slot].occupied());
    EXPECT_TRUE(docs[slot].changed);
    // The first message is the question whether to save, the second the error. Only the path is
    // looked for in its text.
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_NE(ui.messages[1].text.find("blocker"), std::string::npos);
    EXPECT_EQ(ReadBytes(p), Library());
}

TEST_F(FileCommands, CancelDuringCloseAllKeepsThatWindowAndAllAfterIt)
{
    // Opens the result and keeps its slot at once, before the next file becomes current.
    const int r = [&] {
        OpenFileSpec(state, write("r.dat", kResult));
        return docs.currentSlot();
    }();
    OpenFileSpec(state, write("a.dat", Library()));
    const int b = openChanged(write("b.dat", Library()));
    const int c = openChanged(write("c.dat", Library()));
    const int e = openChanged(write("e.dat", Library()));
    // The answers below are matched to windows by slot order, so the test ends here if the slots
    // differ. Slot 1 is a.dat, which is unchanged and not in the list.
    ASSERT_EQ((std::vector<int>{r, b, c, e}), (std::vector<int>{-25, 2, 3, 4}));

    docs.setCurrentSlot(3);
    // The result and a.dat close without a question, b.dat takes No and c.dat takes Cancel. e.dat
    // is not asked about, which leaves two messages.
    ui.answers = {Answer::No, Answer::Cancel};
    CloseAllDocuments(state);
    EXPECT_EQ(open(), (std::vector<std::pair<int, std::string>>{{3, dir() + "/c.dat"}, {4, dir() + "/e.dat"}}));
    EXPECT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(docs.currentSlot(), 3);
    // CloseAllDocuments clears the flag itself, unlike CloseDocument. Otherwise the second call
    // could not start afresh.
    EXPECT_EQ(state.session.OpenAbort, 0);
    EXPECT_EQ(docs.resultWindowCount(), 0);
    EXPECT_EQ(docs.dataWindowCount(), 2);
    // Two windows with two records each remain.
    EXPECT_EQ(docs.totals().lineCount, 4);

    ui.answers = {Answer::No, Answer::No};
    CloseAllDocuments(state);
    EXPECT_TRUE(open().empty());
    EXPECT_EQ(docs.currentSlot(), 0);
}

TEST_F(FileCommands, SaveAllSavesChangedDocumentsResultsIncludedAndStopsAtACancelledDialog)
{
    // A result never saved (slot -25), an unchanged file (1), a changed one (2), a changed one
    // never saved whose dialog is cancelled (3) and a changed one after it (4).
    OpenSlot(docs, -25, "NIFTY-Serve " + Sj("[検索結果]"), 1);
    docs.appendRecord(-25, "FSAMPLE/3          101 x");
    docs[-25].changed = true;
    // Again the lower-case header shows whether a file was written: untouched files still have
    // these exact bytes.
    const std::string lowerCase = "netname=nifty-serve\r\n  101 x\r\n";
    const std::string p1 = write("one.dat", lowerCase);
    const std::string p2 = write("two.dat", lowerCase);
    const std::string p4 = write("four.dat", lowerCase);
    OpenFileSpec(state, p1);
    openChanged(p2);
    OpenSlot(docs, 3, "NIFTY-Serve [THREE.DAT]", 1);
    docs.appendRecord(3, "  101 x");
    docs[3].proposedName = "three.dat";
    docs[3].changed = true;
    const int s4 = openChanged(p4);
    ASSERT_EQ(s4, 4);

    const std::string resultFile = dir() + "/found.dat";
    // Documents are handled from the lowest slot up. The first answer goes to the result in -25,
    // slot 2 has a path and needs none, and the second cancels the dialog of slot 3.
    ui.saveAnswers = {resultFile, std::nullopt};
    docs.setCurrentSlot(1);
    SaveAllDocuments(state);
    // The document held just the record; saving a result puts the marker line and the network name
    // in front of it.
    EXPECT_EQ(ReadBytes(resultFile), "[ZA200 Search DAT]\r\nNetName=NIFTY-Serve\r\nFSAMPLE/3          101 x\r\n");
    EXPECT_FALSE(docs[-25].changed);
    EXPECT_EQ(ReadBytes(p1), lowerCase);  // unchanged: not written
    EXPECT_EQ(ReadBytes(p2), "NetName=NIFTY-Serve\r\n  101 x\r\n");
    EXPECT_TRUE(docs[3].changed);
    EXPECT_TRUE(docs[4].changed);  // the cancelled dialog ended the command
    EXPECT_EQ(ReadBytes(p4), lowerCase);
    ASSERT_EQ(ui.saveRequests.size(), 2u);
    // The result was given no proposed name, so its dialog starts empty.
    EXPECT_EQ(ui.saveRequests[0].fileName, "");
    EXPECT_EQ(ui.saveRequests[1].fileName, "three.dat");
    // The command visits several slots but must leave the user's current document as it was.
    EXPECT_EQ(docs.currentSlot(), 1);
}

TEST_F(FileCommands, SaveDialogsStartInDatDirAndProposeTheBareNameOfAFileInIt)
{
    const std::string d = dir() + "/data";
    const std::string p = write("data/lib3.dat", Library());
    const std::string q = write("other/lib4.dat", Library());
    // The order matters: q gets slot 1 and p slot 2, and the last file opened decides both DatDir
    // and the current slot.
    OpenFileSpec(state, q);
    OpenFileSpec(state, p);  // DatDir is now d
    ASSERT_EQ(settings.DatDir, d);

    // Save as: a file inside DatDir is proposed by its name, one elsewhere by its path.
    ui.saveAnswers = {std::nullopt, std::nullopt};
    // Acts on slot 2, inside DatDir; the second call acts on slot 1, which lies elsewhere.
    EXPECT_FALSE(SaveCurrentDocumentAs(state));
    docs.setCurrentSlot(1);
    EXPECT_FALSE(SaveCurrentDocumentAs(state));
    ASSERT_EQ(ui.saveRequests.size(), 2u);
    EXPECT_EQ(ui.saveRequests[0].fileName, "lib3.dat");
    EXPECT_EQ(ui.saveRequests[0].initialDir, d);
    EXPECT_EQ(ui.saveRequests[1].fileName, q);
    EXPECT_EQ(docs[1].path, q);  // a cancelled dialog changes nothing

    // Saving through the dialog moves DatDir to the chosen folder.
    fs::create_directories(dir() + "/Saved");
    const std::string target = dir() + "/Saved/Lib3.dat";
    ui.saveAnswers = {target};
    EXPECT_TRUE(SaveCurrentDocumentAs(state));
    EXPECT_EQ(docs[1].path, target);  // the case of the chosen name is kept
    EXPECT_EQ(docs[1].caption(), "NIFTY-Serve [LIB3.DAT]");
    EXPECT_EQ(settings.DatDir, dir() + "/Saved");
    EXPECT_EQ(settings.RecentFiles[1], target);
    EXPECT_EQ(ReadBytes(target), Library());
    ui.saveAnswers = {std::nullopt};
    SaveCurrentDocumentAs(state);
    EXPECT_EQ(ui.saveRequests.back().initialDir, dir() + "/Saved");
    // The document now lies in the new DatDir, so the proposal is its bare name again.
    EXPECT_EQ(ui.saveRequests.back().fileName, "Lib3.dat");

    // A file in the root: DatDir becomes "/" (set when the name is chosen, whether or not the
    // root may be written to).
    const std::string root = "/trovel-files-test-" + std::to_string(::getpid()) + ".dat";
    ui.saveAnswers = {root};
    // The result is ignored because it depends on whether the user running the test may write to
    // the root.
    SaveCurrentDocumentAs(state);
    std::error_code ec;
    // With an error code, remove does not throw if the file could not be created or deleted.
    fs::remove(root, ec);
    EXPECT_EQ(settings.DatDir, "/");

    // Save: a known path is written without a dialog.
    const std::size_t asked = ui.saveRequests.size();
    docs.setCurrentSlot(2);
    // Marked by hand, so the cleared flag below shows that the save took place.
    docs[2].changed = true;
    EXPECT_TRUE(SaveCurrentDocument(state));
    EXPECT_EQ(ui.saveRequests.size(), asked);
    EXPECT_FALSE(docs[2].changed);
}

TEST_F(FileCommands, TheRecentListMovesAnEntryToTheTop)
{
    // An entry that is found moves to the top, those above it go down by one and those below stay:
    // with "c", a b c d e becomes c a b d e. A new entry pushes the last one off, so "f" drops
    // "e".
    struct Case {
        std::vector<std::string> before;
        std::string spec;
        std::vector<std::string> after;
    } cases[] = {
        {{"a", "b", "c", "d", "e"}, "a", {"a", "b", "c", "d", "e"}},
        {{"a", "b", "c", "d", "e"}, "b", {"b", "a", "c", "d", "e"}},
        {{"a", "b", "c", "d", "e"}, "c", {"c", "a", "b", "d", "e"}},
        {{"a", "b", "c", "d", "e"}, "d", {"d", "a", "b", "c", "e"}},
        {{"a", "b", "c", "d", "e"}, "e", {"e", "a", "b", "c", "d"}},
        {{"a", "b", "c", "d", "e"}, "f", {"f", "a", "b", "c", "d"}},
        {{"a", "b", "", "", ""}, "c", {"c", "a", "b", "", ""}},
        {{"", "", "", "", ""}, "a", {"a", "", "", "", ""}},
        {{"/d/A.dat", "", "", "", ""}, "/d/a.dat", {"/d/a.dat", "/d/A.dat", "", "", ""}},  // exact comparison
    };
    for (const Case& c : cases) {
        // Rows count from 0 and RecentFiles from 1, hence the n - 1.
        for (int n = 1; n <= 5; ++n)
            settings.RecentFiles[static_cast<std::size_t>(n)] = c.before[static_cast<std::size_t>(n - 1)];
        AddRecentFile(state, c.spec);
        EXPECT_EQ(recent(), c.after) << c.spec;
    }
}

TEST_F(FileCommands, OpeningAndSavingRememberFilesUnlessTheSettingsOrBatchModeSayNot)
{
    const std::string a = write("a.dat", Library());
    const std::string b = write("b.dat", Library());
    OpenFileSpec(state, a);
    OpenFileSpec(state, b);
    EXPECT_EQ(recent(), (std::vector<std::string>{b, a, "", "", ""}));

    // Reopening the second entry swaps the first two.
    CloseAllDocuments(state);
    OpenRecentFile(state, 2);
    EXPECT_EQ(recent(), (std::vector<std::string>{a, b, "", "", ""}));
    EXPECT_EQ(open(), (std::vector<std::pair<int, std::string>>{{1, a}}));

    const std::string c = write("c.dat", Library());
    // The value 1 turns remembering off and 0 turns it on, the reverse of what the name suggests.
    // SaveFileMemory below works the same way.
    settings.OpenFileMemory = 1;
    OpenFileSpec(state, c);
    EXPECT_EQ(recent(), (std::vector<std::string>{a, b, "", "", ""}));
    settings.OpenFileMemory = 0;

    state.session.BatchMode = 1;
    // OpenFileMemory is 0 again, so BatchMode alone keeps this file out of the list.
    OpenFileSpec(state, write("d.dat", Library()));
    state.session.BatchMode = 0;
    EXPECT_EQ(recent(), (std::vector<std::string>{a, b, "", "", ""}));

    settings.SaveFileMemory = 1;
    ui.saveAnswers = {dir() + "/saved.dat"};
    EXPECT_TRUE(SaveCurrentDocumentAs(state));
    EXPECT_EQ(recent(), (std::vector<std::string>{a, b, "", "", ""}));
    settings.SaveFileMemory = 0;
    ui.saveAnswers = {dir() + "/saved again.dat"};
    EXPECT_TRUE(SaveCurrentDocumentAs(state));
    // A space separates names in a request, so a path containing one is stored in quotes;
    // otherwise it would read as a folder and a name.
    EXPECT_EQ(settings.RecentFiles[1], "\"" + dir() + "/saved again.dat\"");
    EXPECT_EQ(ReadBytes(dir() + "/saved again.dat"), Library());
}

TEST_F(FileCommands, RecentEntriesAreShownWithQuotedNamesAndWithoutTheProgramFolder)
{
    // The entries cover a folder with several names, a file in the program folder, one in a
    // subfolder of it, a quoted single path, and several names in the program folder itself.
    settings.RecentFiles[1] = "/dat a.dat b.dat";
    settings.RecentFiles[2] = state.paths.ProgramDir + "lib3.dat";
    settings.RecentFiles[3] = state.paths.ProgramDir + "sub/lib4.dat";
    settings.RecentFiles[4] = "\"/my dat/a b.dat\"";
    settings.RecentFiles[5] = state.paths.ProgramDir + " c.dat d.dat";
    RefreshRecentMenu(state);
    EXPECT_EQ(RecentDisplayText(state, 1), "/dat \"a.dat\" \"b.dat\"");
    EXPECT_EQ(RecentDisplayText(state, 2), "lib3.dat");
    EXPECT_EQ(RecentDisplayText(state, 3), "sub/lib4.dat");
    EXPECT_EQ(RecentDisplayText(state, 4), "/my dat/a b.dat");
    // The program folder is left out entirely here, so the names stand alone, each in quotes.
    EXPECT_EQ(RecentDisplayText(state, 5), "\"c.dat\" \"d.dat\"");
    // The button for entry n is toolButtons[8 + n], so 9 to 13 belong to entries 1 to 5. The "&"
    // makes the digit the access key.
    EXPECT_EQ(state.toolButtons[9].caption, "&1 /dat \"a.dat\" \"b.dat\"");
    EXPECT_EQ(state.toolButtons[9].help, "「&1 /dat \"a.dat\" \"b.dat\"」を開きます。");
    EXPECT_EQ(state.toolButtons[10].caption, "&2 lib3.dat");
    EXPECT_EQ(state.toolButtons[13].caption, "&5 \"c.dat\" \"d.dat\"");
    EXPECT_EQ(count("recent"), 1);

    settings.RecentFiles[4].clear();
    settings.RecentFiles[5].clear();
    RefreshRecentMenu(state);
    // An empty entry keeps its button and number and shows a placeholder; its help text is built
    // from that caption like the others.
    EXPECT_EQ(state.toolButtons[12].caption, "&4 (ﾅｼ)");
    EXPECT_EQ(state.toolButtons[13].caption, "&5 (ﾅｼ)");
    EXPECT_EQ(state.toolButtons[13].help, "「&5 (ﾅｼ)」を開きます。");
}

TEST_F(FileCommands, TheExitSequenceRecordsTheOpenFilesAndStopsAtACancelledPrompt)
{
    // This event has no sound by default. Setting one makes the sound log show whether the exit
    // ran to its end.
    settings.SoundWaves[kSoundProgEnd] = "tada.wav";
    settings.EndFileOpen = 1;
    // Remains of an earlier exit. File7 and its WindowState7 must be cleared, although slot 7 is
    // not in use now.
    WriteProfileString(state.paths.IniPath, "EndFiles", "File7", "/old/seven.dat");
    WriteProfileString(state.paths.IniPath, "EndFiles", "WindowState7", "2");
    WriteProfileString(state.paths.IniPath, "EndFiles", "WindowState8", "1");  // no File8: left alone

    OpenFileSpec(state, write("r.dat", kResult));
    std::vector<std::string> paths;
    for (int i = 1; i <= 5; ++i) {
        paths.push_back(write("f" + std::to_string(i) + ".dat", Library()));
        openChanged(paths.back());
    }
    // Maps slots to window states. Slots 3 and 5 are left out, and slot 3 is later recorded as
    // "0".
    ui.windowStates = {{1, 2}, {2, 1}, {4, 1}};
    // The result closes unasked, slots 1 and 2 take No, and slot 3 takes Cancel, so 3, 4 and 5
    // stay open.
    ui.answers = {Answer::No, Answer::No, Answer::Cancel};
    docs.setCurrentSlot(4);
    EXPECT_FALSE(ExitSequence(state));
    EXPECT_EQ(open(), (std::vector<std::pair<int, std::string>>{{3, paths[2]}, {4, paths[3]}, {5, paths[4]}}));
    EXPECT_EQ(state.session.BatchMode, 0);
    EXPECT_EQ(state.session.OpenAbort, 0);
    EXPECT_EQ(docs.currentSlot(), 4);
    // Windows closed before the cancellation stay on record, while slot 3, where it happened, has
    // no entry.
    EXPECT_EQ(endFiles("File1"), paths[0]);
    EXPECT_EQ(endFiles("WindowState1"), "2");
    EXPECT_EQ(endFiles("File2"), paths[1]);
    EXPECT_EQ(endFiles("WindowState2"), "1");
    EXPECT_EQ(endFiles("File3"), "");
    EXPECT_EQ(endFiles("File7"), "");
    EXPECT_EQ(endFiles("WindowState7"), "");
    EXPECT_EQ(endFiles("WindowState8"), "1");
    EXPECT_EQ(endFiles("File-25"), "");                                           // result windows are not recorded
    // SoundVis serves as a sign that the settings were saved, which must not happen while the
    // program keeps running.
    EXPECT_EQ(ReadProfileString(state.paths.IniPath, "Settei", "SoundVis"), "");  // no SaveSettings yet
    EXPECT_TRUE(ui.sounds.empty());

    // The next exit clears the old record and writes the windows still open.
    ui.answers = {Answer::No, Answer::No, Answer::No};
    EXPECT_TRUE(ExitSequence(state));
    EXPECT_TRUE(open().empty());
    EXPECT_EQ(endFiles("File1"), "");
    EXPECT_EQ(endFiles("File2"), "");
    EXPECT_EQ(endFiles("File3"), paths[2]);
    EXPECT_EQ(endFiles("WindowState3"), "0");
    EXPECT_EQ(endFiles("File4"), paths[3]);
    EXPECT_EQ(endFiles("WindowState4"), "1");
    EXPECT_EQ(endFiles("File5"), paths[4]);
    EXPECT_EQ(ReadProfileString(state.paths.IniPath, "Settei", "SoundVis"), "1");
    // The recent list goes into the INI file as well; f5.dat was opened last and comes first.
    EXPECT_EQ(ReadProfileString(state.paths.IniPath, "Files", "File1"), paths[4]);
    EXPECT_EQ(ui.sounds, std::vector<std::string>{state.paths.WindowsDir + "tada.wav"});
    EXPECT_EQ(state.session.BatchMode, 0);
}

TEST_F(FileCommands, WithoutEndFileOpenTheOldRecordStaysUntouched)
{
    // EndFileOpen is left at its default here, so the exit must neither clear this entry nor add
    // new ones.
    WriteProfileString(state.paths.IniPath, "EndFiles", "File1", "/old/one.dat");
    OpenFileSpec(state, write("a.dat", Library()));
    OpenFileSpec(state, write("b.dat", Library()));
    EXPECT_TRUE(ExitSequence(state));
    EXPECT_EQ(endFiles("File1"), "/old/one.dat");
    EXPECT_EQ(endFiles("File2"), "");
    EXPECT_TRUE(open().empty());
    EXPECT_TRUE(ui.sounds.empty());  // "ProgEnd" has no sound by default
}

TEST_F(FileCommands, SavingOverAFileChangedOnDiskAsksFirst)
{
    // Three texts tell who wrote the file last: read is what the window was loaded from, ours is
    // what a save writes, and theirs is what another program left.
    const std::string p = dir() + "/lib3.dat";
    const std::string read = "netname=nifty-serve\r\n  101 x\r\n";
    const std::string ours = "NetName=NIFTY-Serve\r\n  101 x\r\n";
    const std::string theirs = "netname=nifty-serve\r\n  102 y\r\n  101 x\r\n";
    const std::string question = "「" + p +
                                 "」\n開いた後に他のプログラムで変更されています。上書きしますか？\n"
                                 "「いいえ」を選ぶとこのファイルを残して別の名前で保存します。";
    // Puts the original bytes back and opens the file anew, so that each case starts with a window
    // that matches the disk.
    auto openRead = [&] {
        write("lib3.dat", read);
        return openChanged(p);
    };
    // Each case must close its window, or the next openRead would raise the question about a file
    // already open. The ASSERT leaves just this lambda, not the test.
    auto closeUnsaved = [&](int slot) {
        ui.answers = {Answer::No};
        ASSERT_TRUE(CloseDocument(state, slot));
        ui.messages.clear();
    };

    // Each way another program can change the file is noticed; Cancel saves nothing.
    struct Change {
        const char* what;
        std::function<std::string()> apply;  // returns the bytes it left
    };
    const Change changes[] = {
        {"rewritten with other bytes", [&] { return ReadBytes(write("lib3.dat", theirs)); }},
        {"replaced by a rename, same bytes",
         [&] {
             // The bytes are the same as before, so comparing contents would not notice this
             // change.
             fs::rename(write("new.tmp", read), p);
             return read;
         }},
        {"rewritten in place, same size, another time",
         [&] {
             std::string same = read;
             // The text ends in "x", carriage return and line feed, so size - 3 is the "x".
             // Replacing one character keeps the size equal.
             same[same.size() - 3] = 'z';
             write("lib3.dat", same);
             // Moves the time an hour back. It then differs even if both writes fall within one
             // tick of the clock, and a check for a newer file would miss it.
             fs::last_write_time(p, fs::last_write_time(p) - std::chrono::hours(1));
             return same;
         }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        const int slot = openRead();
        const std::string left = c.apply();
        ui.answers = {Answer::Cancel};
        EXPECT_FALSE(SaveCurrentDocument(state));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, question);
        EXPECT_EQ(ui.messages[0].buttons, Buttons::YesNoCancel);
        EXPECT_EQ(ui.messages[0].icon, Icon::Question);
        // The second button, No, is the default, so a hasty Enter does not overwrite the other
        // program's changes.
        EXPECT_EQ(ui.messages[0].defaultButton, 2);
        EXPECT_EQ(ReadBytes(p), left);
        EXPECT_TRUE(docs[slot].changed);
        closeUnsaved(slot);
    }

    // Yes replaces it; the file saved is then the one known, and the next save asks nothing.
    int slot = openRead();
    write("lib3.dat", theirs);
    ui.answers = {Answer::Yes};
    EXPECT_TRUE(SaveCurrentDocument(state));
    EXPECT_EQ(ReadBytes(p), ours);
    EXPECT_FALSE(docs[slot].changed);
    // Marked changed again to make a real second save. The message count stays at 1 because the
    // file on disk is now the one this window wrote.
    docs[slot].changed = true;
    EXPECT_TRUE(SaveCurrentDocument(state));
    EXPECT_EQ(ui.messages.size(), 1u);
    closeUnsaved(slot);

    // No, here on closing the window, keeps their file and saves under the name chosen.
    slot = openRead();
    write("lib3.dat", theirs);
    const std::string elsewhere = dir() + "/mine.dat";
    // Yes answers whether to save on closing and No whether to overwrite; the save dialog then
    // takes its own answer from saveAnswers.
    ui.answers = {Answer::Yes, Answer::No};
    ui.saveAnswers = {elsewhere};
    EXPECT_TRUE(CloseDocument(state, slot));
    EXPECT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[1].text, question);
    EXPECT_EQ(ui.saveRequests.back().fileName, "lib3.dat");
    // Both versions survive: theirs under the old name and ours under the new one.
    EXPECT_EQ(ReadBytes(p), theirs);
    EXPECT_EQ(ReadBytes(elsewhere), ours);
    EXPECT_FALSE(docs[slot].occupied());
    ui.messages.clear();

    // Two windows on one file: saving the one changes the file the other was read from.
    write("lib3.dat", read);
    const int first = openChanged(p);
    // Used by the question about opening the file a second time, so it is gone before the saves
    // below.
    ui.answers = {Answer::Yes};  // open it once more
    const int second = openChanged(p);
    ASSERT_NE(first, second);
    docs.setCurrentSlot(first);
    // The file is still as this window read it, so no question comes; the write makes it differ
    // from what the second window read.
    EXPECT_TRUE(SaveCurrentDocument(state));
    docs.setCurrentSlot(second);
    ui.answers = {Answer::Cancel};
    EXPECT_FALSE(SaveCurrentDocument(state));
    // Looks at the last message because the log also holds the question about opening the file
    // twice.
    EXPECT_EQ(ui.messages.back().text, question);
}
