/*
 * Exercises the start of the program: arguments become one file specification, a second instance
 * passes that specification on through the INI file, and ReopenAtStart opens it together with the
 * files recorded from the last run. The fixture gives the tests a program home with its state and
 * a scripted host. Tests prepare files and INI entries first, run a startup step, then compare the
 * document table, settings, INI file and the host's recorded messages, sounds and views. The
 * instance lock and the logo handshake are tested apart, without the fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <unistd.h>

#include "core/app/program_state.h"
#include "core/app/startup.h"
#include "core/data/doc_table.h"
#include "core/app/file_commands.h"
#include "core/platform/instance_lock.h"
#include "core/platform/profile.h"
#include "core/prefs/sound_events.h"
#include "core/text/codec.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

using namespace trovel;

namespace fs = std::filesystem;

namespace {

// The first line names a known network, which lets the file open without a question; other first
// lines in the tests below lead to a skip or a dialog.
const std::string kLibrary = "NetName=NIFTY-Serve\r\n  101 ABC01234 x\r\n";

class Startup : public ::testing::Test {
protected:
    // Must stay the first member: state refers into home, and docs and settings refer into state,
    // and members are initialized in the order of declaration.
    trovel::test::ProgramHome home;
    trovel::ProgramState& state = home.state();
    trovel::DocTable& docs = state.docs;
    trovel::Settings& settings = state.settings;
    trovel::test::ScriptedHost ui;
    // The refusal test expects chord.wav to be played from WindowsDir, and a wave that cannot be
    // found is silent, so the default waves must exist first.
    void SetUp() override { EnsureDefaultWaves(state.paths); }

    std::string dir() const { return home.dir().path().string(); }
    // Creates the parent folders first, so names such as "sub/b.dat" work, and returns the full
    // path for use in expectations.
    std::string write(const std::string& name, const std::string& bytes)
    {
        const fs::path p = home.dir().path() / name;
        fs::create_directories(p.parent_path());
        return home.dir().write(name, bytes);
    }
    // Records file n of the last run as ReopenAtStart reads it. The path must have a Shift-JIS
    // form, because the conversion result is dereferenced unchecked. An empty windowState writes
    // no WindowState key.
    void endFile(int n, const std::string& path, const std::string& windowState = "")
    {
        WriteProfileString(state.paths.IniPath, "EndFiles", "File" + std::to_string(n), *TryToSjis(path));
        if (!windowState.empty())
            WriteProfileString(state.paths.IniPath, "EndFiles", "WindowState" + std::to_string(n), windowState);
    }
    // Lists paths in slot order, starting at slot 1 and leaving out free slots, so comparisons
    // also check the order of opening.
    std::vector<std::string> openPaths() const
    {
        std::vector<std::string> out;
        for (int s = 1; s <= kMaxDataSlot; ++s)
            if (docs[s].occupied()) out.push_back(docs[s].path);
        return out;
    }
    // Keeps the recorded views that begin with "state ". Such an entry holds the slot and then the
    // window state: "state 3 1" is state 1 for the window in slot 3.
    std::vector<std::string> states() const
    {
        std::vector<std::string> out;
        std::copy_if(ui.views.begin(), ui.views.end(), std::back_inserter(out),
                     [&](const std::string& v) { return v.rfind("state ", 0) == 0; });
        return out;
    }
    // Reads the waiting command as raw Shift-JIS bytes and leaves it in place, unlike
    // TakeHandedOverCommand.
    std::string command() const { return ReadProfileString(state.paths.IniPath, "Settei", "Command"); }
};

// Runs a test body in another current directory and goes back afterwards.
class InDirectory {
public:
    // The old directory is saved before the body changes it. The destructor restores it even when
    // a failed ASSERT leaves the test early.
    explicit InDirectory(const fs::path& dir) : old_(fs::current_path()) { fs::current_path(dir); }
    ~InDirectory() { fs::current_path(old_); }

private:
    fs::path old_;
};

}  // namespace

TEST_F(Startup, TheCommandLineBecomesOneSpecificationOfAbsolutePaths)
{
    const std::string d = dir();
    write("a.dat", kLibrary);
    write("my dat/a b.dat", kLibrary);
    write("sub/b.dat", kLibrary);
    InDirectory here(d);
    // Several files share the folder of the first: it is written once, files directly in it follow
    // by name, and others keep their full path, as "/d a.dat /e/b.dat" shows. A file in a
    // subfolder counts as elsewhere. Patterns are made absolute but not expanded, and a part with
    // a blank is quoted.
    struct Case {
        std::vector<std::string> args;
        std::string spec;
    } cases[] = {
        {{}, ""},
        {{"/d/lib3.dat"}, "/d/lib3.dat"},
        {{d + "/my dat/a b.dat"}, "\"" + d + "/my dat/a b.dat\""},
        {{"a.dat"}, d + "/a.dat"},
        {{"./sub/../a.dat"}, d + "/a.dat"},
        {{"*.dat"}, d + "/*.dat"},
        {{"/d a.dat b.dat"}, "/d a.dat b.dat"},  // a specification in one argument stays
        {{"/d/a.dat", "/d/b.dat"}, "/d a.dat b.dat"},
        {{"/d/a.dat", "/e/b.dat"}, "/d a.dat /e/b.dat"},
        {{"a.dat", "sub/b.dat"}, d + " a.dat " + d + "/sub/b.dat"},
        {{"/d/a b.dat", "/d/c.dat"}, "/d \"a b.dat\" c.dat"},
    };
    // The empty argument list needs its own label, since args[0] does not exist there.
    for (const Case& c : cases) EXPECT_EQ(CommandLineSpec(c.args), c.spec) << (c.args.empty() ? "" : c.args[0]);
}

TEST_F(Startup, FilesFromTheShellAllOpenAndRelativeOnesAreRememberedByTheirFullPath)
{
    write("data/a.dat", kLibrary);
    write("data/b.dat", kLibrary);
    std::string spec;
    {
        // The directory is restored before the files are opened, so the specification has to work
        // without the folder it was made in.
        InDirectory here(dir() + "/data");
        spec = CommandLineSpec({"a.dat", "b.dat"});
    }
    ASSERT_TRUE(SpecNamesAFile(spec));
    ReopenAtStart(state, spec);
    EXPECT_EQ(openPaths(), (std::vector<std::string>{dir() + "/data/a.dat", dir() + "/data/b.dat"}));
    EXPECT_EQ(settings.DatDir, dir() + "/data");
    // Both files opened together take one entry in the recent list, the whole specification.
    EXPECT_EQ(settings.RecentFiles[1], dir() + "/data a.dat b.dat");
}

TEST_F(Startup, ASpecificationNamesAFileWhenOneOfItsFilesExists)
{
    const std::string d = dir();
    write("a.dat", kLibrary);
    write("my dat/x y.dat", kLibrary);
    EXPECT_TRUE(SpecNamesAFile(d + "/a.dat"));
    EXPECT_TRUE(SpecNamesAFile(d + "/my dat/x y.dat"));  // unquoted, but one existing file
    // The file on disk is a.dat, so the pattern matches without regard to case.
    EXPECT_TRUE(SpecNamesAFile(d + "/*.DAT"));
    EXPECT_TRUE(SpecNamesAFile(d + " missing.dat a.dat"));
    // Here the folder is "/" and the name after it is itself an absolute path, which still finds
    // the file.
    EXPECT_TRUE(SpecNamesAFile("/ " + d + "/a.dat"));
    EXPECT_FALSE(SpecNamesAFile(d + "/*.log"));
    EXPECT_FALSE(SpecNamesAFile(d + " missing.dat"));
    EXPECT_FALSE(SpecNamesAFile(d));  // a folder is no file
    EXPECT_FALSE(SpecNamesAFile(""));
}

TEST_F(Startup, ASecondInstanceHandsItsFileOverAndTheFirstTakesItOnce)
{
    const std::string p = write("データ.dat", kLibrary);
    EXPECT_EQ(HandleSecondInstance(state.paths, state.sounds, p), SecondInstance::HandedOver);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(ui.sounds.empty());
    EXPECT_EQ(command(), *TryToSjis(p));  // stored in Shift-JIS like every path of QX.INI

    // The path comes back in UTF-8, equal to the one handed over, although the INI file holds it
    // in Shift-JIS.
    EXPECT_EQ(TakeHandedOverCommand(state.paths), p);
    EXPECT_EQ(command(), "");  // cleared before it was returned
    EXPECT_EQ(TakeHandedOverCommand(state.paths), "");
}

// A missing file and a folder are refused just like an empty command line. Turning sounds off
// removes only the chord; the message still appears.
TEST_F(Startup, ASecondInstanceWithoutAFileIsRefused)
{
    struct Case {
        std::string commandLine;
        bool sound;
    } cases[] = {
        {"", true},
        {dir() + "/missing.dat", true},
        {dir(), true},
        {"", false},
    };
    for (const Case& c : cases) {
        // The host keeps adding to its records, so each case starts by emptying them.
        ui.messages.clear();
        ui.sounds.clear();
        settings.SoundVis = c.sound;
        EXPECT_EQ(HandleSecondInstance(state.paths, state.sounds, c.commandLine), SecondInstance::Refused)
            << c.commandLine;
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, "このプログラムは複数起動できない設定になっています！");
        EXPECT_EQ(ui.messages[0].buttons, Buttons::Ok);
        EXPECT_EQ(ui.messages[0].icon, Icon::Critical);
        EXPECT_EQ(ui.sounds, c.sound ? std::vector<std::string>{state.paths.WindowsDir + "chord.wav"}
                                     : std::vector<std::string>{});
        // A refused start leaves nothing behind for the first instance to open.
        EXPECT_EQ(command(), "");
    }
}

TEST_F(Startup, AFileThatCannotBeHandedOverIsRefusedInsteadOfLost)
{
    // Shift-JIS cannot hold the name, so QX.INI cannot carry it.
    const std::string odd = write("\xF0\x9F\x98\x80.dat", kLibrary);
    EXPECT_EQ(HandleSecondInstance(state.paths, state.sounds, odd), SecondInstance::Refused);
    EXPECT_EQ(ui.messageTexts(), std::vector<std::string>{kRefusalText});

    // QX.INI cannot be written.
    const std::string p = write("a.dat", kLibrary);
    // Makes sure the INI file exists before its permissions change, as fs::permissions throws for
    // a missing path.
    WriteProfileString(state.paths.IniPath, "Settei", "SoundVis", "1");
    fs::permissions(state.paths.IniPath, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    ui.messages.clear();
    EXPECT_EQ(HandleSecondInstance(state.paths, state.sounds, p), SecondInstance::Refused);
    EXPECT_EQ(ui.messageTexts(), std::vector<std::string>{kRefusalText});
    EXPECT_EQ(command(), "");
}

TEST_F(Startup, AHandOverThatCannotBeClearedIsNotTakenAgainAndAgain)
{
    WriteProfileString(state.paths.IniPath, "Settei", "Command", "/d/a.dat");
    fs::permissions(state.paths.IniPath, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // The command is given out only once it has been cleared. Returning it here would open the
    // same file at every later look.
    EXPECT_EQ(TakeHandedOverCommand(state.paths), "");
    EXPECT_EQ(TakeHandedOverCommand(state.paths), "");
    EXPECT_EQ(command(), "/d/a.dat");
}

TEST(InstanceLockTest, OnlyTheFirstHolderOfTheLockFileRuns)
{
    trovel::test::TempDir d;
    const std::string file = d.file("trovel.lock");
    {
        InstanceLock first(file);
        // Both locks are in one process, so the lock must conflict between two openings of the
        // file. POSIX fcntl record locks would let the second one through.
        InstanceLock second(file);
        EXPECT_TRUE(first.held());
        EXPECT_FALSE(second.held());
    }
    InstanceLock again(file);  // the lock goes with its holder
    EXPECT_TRUE(again.held());

    // A lock file that cannot be made does not keep the program from running.
    d.write("plain", "x");
    // "plain" is a regular file, so no path below it can be created. held() is still true, which
    // means that the program may run, not that a lock file exists.
    InstanceLock nowhere(d.file("plain/trovel.lock"));
    EXPECT_TRUE(nowhere.held());
}

TEST(LogoHandshakeTest, TheSecondOfTheTwoTimersFinishesTheStartupOnce)
{
    // done() is true on the second call alone, so whichever timer comes last finishes the startup
    // and further ticks do nothing.
    LogoHandshake logo;
    EXPECT_FALSE(logo.done());
    EXPECT_TRUE(logo.done());
    EXPECT_FALSE(logo.done());
    EXPECT_FALSE(logo.done());
    LogoHandshake next;  // a new logo window starts again
    EXPECT_FALSE(next.done());
    EXPECT_TRUE(next.done());
}

TEST_F(Startup, TheFilesOfTheLastRunAreReopenedWithTheirWindowStates)
{
    settings.EndFileOpen = 1;
    const std::string a = write("a.dat", kLibrary);
    const std::string lower = write("lower.dat", "netname=pc-van\r\nx\r\n");
    const std::string b = write("b.dat", kLibrary);
    endFile(1, a, "2");
    endFile(2, write("r.dat", "[ZA200 Search DAT]\r\nNetName=NIFTY-Serve\r\n"), "1");  // a result: skipped
    endFile(3, dir() + "/missing.dat", "1");
    endFile(4, write("msg.dat", "Msg1=x\r\nNetName=NIFTY-Serve\r\n"), "1");  // first line is no network line
    endFile(5, lower, "0");
    // The jump from 5 to 9 checks that unused numbers do not end the reading.
    endFile(9, b, "1");
    endFile(12, write("empty.dat", ""), "2");

    ReopenAtStart(state, "");
    EXPECT_EQ(openPaths(), (std::vector<std::string>{a, lower, b}));
    // The skipped files take no slots: a, lower and b get 1, 2 and 3. State "0" of lower.dat
    // causes no view call, so only slots 1 and 3 appear.
    EXPECT_EQ(states(), (std::vector<std::string>{"state 1 2", "state 3 1"}));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(docs.resultWindowCount(), 0);
    EXPECT_EQ(settings.RecentFiles[1], "");  // files of the last run never enter the recent list
    EXPECT_EQ(state.session.BatchMode, 0);
    EXPECT_EQ(state.session.OpenAbort, 0);
}

TEST_F(Startup, TheCommandLineOpensFirstAndIsRemembered)
{
    const std::string cl = write("cl.dat", kLibrary);
    const std::string a = write("a.dat", kLibrary);
    endFile(1, a, "1");

    ReopenAtStart(state, cl);  // EndFileOpen 0: only the command line
    EXPECT_EQ(openPaths(), std::vector<std::string>{cl});
    EXPECT_EQ(settings.RecentFiles[1], cl);

    // Frees the slots so that the next run fills them from 1 again; the EndFiles entries remain
    // and are used below.
    CloseAllDocuments(state);
    settings.EndFileOpen = 1;
    ReopenAtStart(state, cl);
    EXPECT_EQ(openPaths(), (std::vector<std::string>{cl, a}));
    EXPECT_EQ(states(), std::vector<std::string>{"state 2 1"});
    // Opening cl.dat a second time adds no second entry, and a.dat, restored from the last run,
    // adds none either.
    EXPECT_EQ(settings.RecentFiles[2], "");

    // A command line naming no file is passed over without a message.
    CloseAllDocuments(state);
    ui.messages.clear();
    ReopenAtStart(state, dir() + "/missing.dat");
    EXPECT_EQ(openPaths(), std::vector<std::string>{a});
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Startup, AWindowLimitEndsTheRestoreAtThatFile)
{
    // Three-digit numbers keep name order equal to number order: f100 to f148, 49 files.
    for (int i = 0; i < 49; ++i) write("fill/f" + std::to_string(100 + i) + ".dat", kLibrary);
    settings.EndFileOpen = 1;
    endFile(1, write("x.dat", kLibrary), "0");
    endFile(2, write("y.dat", kLibrary), "2");
    endFile(3, write("z.dat", kLibrary), "2");
    ReopenAtStart(state, dir() + "/fill/*.dat");
    EXPECT_EQ(docs.dataWindowCount(), 50);
    EXPECT_EQ(docs[50].path, dir() + "/x.dat");
    // The pattern fills 49 slots, x.dat takes the fiftieth and y.dat meets the limit. A single
    // message shows that z.dat was not tried, as it would have met the limit too.
    EXPECT_EQ(ui.messageTexts(), std::vector<std::string>{"50個以上ウィンドウを表示できません。"});
    EXPECT_TRUE(states().empty());  // the state of y.dat went to no window
    EXPECT_EQ(state.session.BatchMode, 0);
    EXPECT_EQ(state.session.OpenAbort, 0);

    // A command line that reaches the limit itself leaves the last run's files alone.
    CloseAllDocuments(state);
    ui.messages.clear();
    // Now 51 files match. f149.dat is the fiftieth and f150.dat meets the limit; the single
    // message below shows that x, y and z were not attempted.
    write("fill/f149.dat", kLibrary);
    write("fill/f150.dat", kLibrary);
    ReopenAtStart(state, dir() + "/fill/*.dat");
    EXPECT_EQ(docs.dataWindowCount(), 50);
    EXPECT_EQ(docs[50].path, dir() + "/fill/f149.dat");
    EXPECT_EQ(ui.messageTexts(), std::vector<std::string>{"50個以上ウィンドウを表示できません。"});
}

TEST_F(Startup, AWindowStateGoesOnlyToTheWindowItsFileOpened)
{
    settings.EndFileOpen = 1;
    const std::string a = write("a.dat", kLibrary);
    endFile(1, a, "0");
    endFile(2, a, "2");  // a second window on the same file; the question is answered No
    endFile(3, write("odd.dat", "NetName=Nowhere\r\nx\r\n"), "1");  // its network dialog is cancelled
    ReopenAtStart(state, "");
    EXPECT_EQ(openPaths(), std::vector<std::string>{a});
    // The one message is the question about opening a.dat twice. No state is set, because a.dat
    // itself has state "0" and the other two entries open no window.
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(states().empty());

    // Yes opens the second window, which gets its state.
    CloseAllDocuments(state);
    ui.messages.clear();
    // One Yes is enough, since only the second a.dat asks. It opens in slot 2 and receives its
    // recorded state 2, while odd.dat is cancelled again.
    ui.answers = {Answer::Yes};
    ReopenAtStart(state, "");
    EXPECT_EQ(openPaths(), (std::vector<std::string>{a, a}));
    EXPECT_EQ(states(), std::vector<std::string>{"state 2 2"});
}
