/*
 * Checks how the text of a file dialog or command line becomes paths and back again, how wildcards
 * pick files, and how the program's folders are found. Parsing asks a function whether a path
 * exists, so its cases run on invented paths, while pattern expansion and the folder tests work in
 * a temporary directory. The folder tests change environment variables of the whole process.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/platform/filespec.h"
#include "core/platform/paths.h"
#include "support/temp_dir.h"

using namespace trovel;
using trovel::test::TempDir;

TEST(FileSpec, ParsesTheFormsTheDialogsAndTheCommandLineUse)
{
    // The parser sees these two paths as existing. They show that a blank or a "?" belongs to the
    // name when a file of that name is there.
    const std::set<std::string> existing = {"/home/u/my dat/a b.dat", "/home/u/what?.dat"};
    auto exists = [&](const std::string& p) { return existing.count(p) > 0; };
    using K = FileSpec::Kind;
    // A single file or a pattern fills path, several files fill dir and names. "/home/u/no
    // such/x.dat" does not exist, so it is split at the blank: folder "/home/u/no", name
    // "such/x.dat".
    struct Case {
        std::string spec;
        K kind;
        std::string path, dir;
        std::vector<std::string> names;
    } cases[] = {
        {"", K::Empty, "", "", {}},
        {"   ", K::Empty, "", "", {}},
        {"/home/u/lib3.dat", K::Single, "/home/u/lib3.dat", "", {}},
        {"/home/u/*.DAT", K::Pattern, "/home/u/*.DAT", "", {}},
        {"/home/u/lib?.dat", K::Pattern, "/home/u/lib?.dat", "", {}},
        {"/home/u/what?.dat", K::Single, "/home/u/what?.dat", "", {}},  // a file of that name
        {"/home/u/dat a.dat b.dat", K::Multiple, "", "/home/u/dat", {"a.dat", "b.dat"}},
        {"\"/home/u/my dat\" \"a b.dat\" c.dat", K::Multiple, "", "/home/u/my dat", {"a b.dat", "c.dat"}},
        {"\"/home/u/say \"\"hi\"\".dat\"", K::Single, "/home/u/say \"hi\".dat", "", {}},
        {"/home/u/my dat/a b.dat", K::Single, "/home/u/my dat/a b.dat", "", {}},  // exists: one file
        {"/home/u/no such/x.dat", K::Multiple, "", "/home/u/no", {"such/x.dat"}},
        {"  /d   a.dat  ", K::Multiple, "", "/d", {"a.dat"}},
    };
    for (const Case& c : cases) {
        const FileSpec f = ParseFileSpec(c.spec, exists);
        EXPECT_EQ(f.kind, c.kind) << c.spec;
        EXPECT_EQ(f.path, c.path) << c.spec;
        EXPECT_EQ(f.dir, c.dir) << c.spec;
        EXPECT_EQ(f.names, c.names) << c.spec;
    }
}

TEST(FileSpec, WritingQuotesOnlyWhatNeedsIt)
{
    EXPECT_EQ(FormatFileSpec("/d/a.dat"), "/d/a.dat");
    EXPECT_EQ(FormatFileSpec("/d", {"a.dat", "b c.dat"}), "/d a.dat \"b c.dat\"");
    // One name is joined to its folder and quoted as a whole, with a quote inside it doubled.
    EXPECT_EQ(FormatFileSpec("/my d", {"x\"y"}), "\"/my d/x\"\"y\"");
    // What is written reads back as it was.
    const std::string spec = FormatFileSpec("/my dat", {"a b.dat", "q\"q", "c.dat"});
    // Without an existence function the quoting alone has to separate the names.
    const FileSpec f = ParseFileSpec(spec, nullptr);
    EXPECT_EQ(f.dir, "/my dat");
    EXPECT_EQ(f.names, (std::vector<std::string>{"a b.dat", "q\"q", "c.dat"}));
}

TEST(FileSpec, WildcardsIgnoreTheCaseOfLetters)
{
    // A pattern has to cover the whole name: "*a*b" fails on "xxaxxbx" because of the last x. A
    // star may stand for nothing, a question mark stands for exactly one character.
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.dat", "LIB3.DAT", true},
        {"*.dat", "lib3.dat.bak", false},
        {"qx*.dat", "QX961224.DAT", true},
        {"*", "", true},
        {"a?c", "abc", true},
        {"a?c", "ac", false},
        {"*a*b", "xxaxxb", true},
        {"*a*b", "xxaxxbx", false},
        {"lib*", "lib", true},
    };
    for (const Case& c : cases) EXPECT_EQ(MatchWildcard(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST(FileSpec, APatternExpandsToTheMatchingFilesInNameOrder)
{
    TempDir dir;
    dir.write("b.DAT", "");
    dir.write("a.dat", "");
    dir.write("c.txt", "");
    // This folder matches "*.dat" by name but is missing from the results below, as patterns give
    // files and not folders.
    std::filesystem::create_directory(dir.path() / "d.dat");
    const std::string base = dir.path().string();
    EXPECT_EQ(ExpandPattern(base + "/*.dat"), (std::vector<std::string>{base + "/a.dat", base + "/b.DAT"}));
    EXPECT_TRUE(ExpandPattern(base + "/*.lzh").empty());
    EXPECT_TRUE(ExpandPattern(base + "/missing/*.dat").empty());
    // The temporary file of a save is never opened.
    dir.write(".a.dat.Xy12Zw.trovel-tmp", "NetName=NIFTY-Serve\r\n");
    EXPECT_EQ(ExpandPattern(base + "/*"),
              (std::vector<std::string>{base + "/a.dat", base + "/b.DAT", base + "/c.txt"}));

    // A pattern typed in a dialog that chooses several files gives the files it matches.
    const ChosenFiles chosen = SplitChosenFiles(FormatFileSpec(base + "/?.dat"));
    EXPECT_EQ(chosen.folder, base);
    EXPECT_EQ(chosen.paths, (std::vector<std::string>{base + "/a.dat", base + "/b.DAT"}));
    EXPECT_TRUE(SplitChosenFiles(base + "/*.lzh").paths.empty());
}

TEST(Paths, DirectoryAndFileNameParts)
{
    EXPECT_EQ(DirectoryPart("/data/lib3.dat"), "/data");
    // The slash of the root is kept; an empty result would mean that the path has no folder, as on
    // the next line.
    EXPECT_EQ(DirectoryPart("/x.dat"), "/");
    EXPECT_EQ(DirectoryPart("x.dat"), "");
    EXPECT_EQ(FileNamePart("/data/lib3.dat"), "lib3.dat");
    EXPECT_EQ(FileNamePart("lib3.dat"), "lib3.dat");
    EXPECT_EQ(WithSlash("/a"), "/a/");
    EXPECT_EQ(WithSlash("/a/"), "/a/");
}

TEST(Paths, ProgramAndWindowsDirectoriesFollowTheEnvironment)
{
    TempDir dir;
    // TROVEL_HOME comes before the data directory, so it is set for the first half and removed for
    // the second.
    setenv("TROVEL_HOME", (dir.path() / "home").c_str(), 1);
    unsetenv("TROVEL_WINDOWS_DIR");
    const std::string home = ResolveProgramDir();
    EXPECT_EQ(home, (dir.path() / "home").string() + "/");
    // Nothing in the test made "home", so resolving the program folder has to create it.
    EXPECT_TRUE(std::filesystem::is_directory(home));
    // Folder results end in a slash, which lets further names be appended directly.
    EXPECT_EQ(ResolveWindowsDir(home), home + "windows/");
    EXPECT_EQ(ResolveSystemDir(home + "windows/"), home + "windows/system/");
    setenv("TROVEL_WINDOWS_DIR", (dir.path() / "win").c_str(), 1);
    EXPECT_EQ(ResolveWindowsDir(home), (dir.path() / "win").string() + "/");
    unsetenv("TROVEL_WINDOWS_DIR");

    unsetenv("TROVEL_HOME");
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // The value is copied because a later setenv may invalidate the pointer from getenv. After
    // that the pointer is tested for null but not read.
    const std::string saved = oldXdg ? oldXdg : "";
    setenv("XDG_DATA_HOME", (dir.path() / "xdg").c_str(), 1);
    EXPECT_EQ(ResolveProgramDir(), (dir.path() / "xdg" / "trovel").string() + "/");
    if (oldXdg) setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
}
