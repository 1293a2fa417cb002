#include "core/prefs/dir_picker.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "support/scripted_host.h"
#include "support/temp_dir.h"

using namespace trovel;
using trovel::test::ScriptedHost;
using trovel::test::TempDir;
namespace fs = std::filesystem;

namespace {

// Every test browses with real chdir calls; the process's current directory is put back
// afterwards so that the tests do not depend on each other.
class DirPickerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = fs::current_path();
        base_ = fs::canonical(tmp_.path()).string();
    }
    void TearDown() override { fs::current_path(saved_); }

    // The picker's memory of the drives, fresh for each test.
    DriveDirectories lastDirs_;

    std::string mkdir(const std::string& rel) const
    {
        const std::string p = base_ + "/" + rel;
        fs::create_directories(p);
        return p;
    }
    static std::string Cwd() { return fs::current_path().string(); }
    static int IndexOf(const DirPicker& p, const std::string& name)
    {
        const auto& e = p.entries();
        for (std::size_t i = 0; i < e.size(); ++i)
            if (e[i].name == name) return static_cast<int>(i);
        ADD_FAILURE() << "no entry " << name;
        return -1;
    }
    static std::vector<std::string> Paths(const DirPicker& p)
    {
        std::vector<std::string> out;
        for (const auto& e : p.entries()) out.push_back(e.path);
        return out;
    }

    ScriptedHost host_;
    TempDir tmp_;
    std::string base_;

private:
    fs::path saved_;
};

TEST_F(DirPickerTest, ListsTheAncestorChainThenTheSortedSubdirectories)
{
    const std::string cur = mkdir("Top/mid");
    for (const char* d : {"Zeta", "alpha", "beta", "Beta", ".hidden"}) mkdir(std::string("Top/mid/") + d);
    std::ofstream(cur + "/file.txt") << "x";
    fs::create_directory_symlink(cur + "/alpha", cur + "/linked");
    fs::create_directory_symlink(cur + "/nowhere", cur + "/dangling");
    fs::current_path(cur);
    DirPicker p(lastDirs_);

    EXPECT_EQ(p.picked(), "");
    EXPECT_EQ(p.current(), cur);
    // The chain from the root: "/" then every element of the path, one level further each.
    std::vector<DirListEntry> want{{"/", "/", 0, true}};
    std::string path;
    int level = 0;
    for (const auto& part : fs::path(cur).relative_path()) {
        path += "/" + part.string();
        want.push_back({path, part.string(), ++level, true});
    }
    const int currentLevel = level;
    for (const char* d : {"alpha", "Beta", "beta", "linked", "Zeta"})
        want.push_back({cur + "/" + d, d, currentLevel + 1, false});

    ASSERT_EQ(p.entries().size(), want.size()) << ::testing::PrintToString(Paths(p));
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(want[i].path);
        EXPECT_EQ(p.entries()[i].path, want[i].path);
        EXPECT_EQ(p.entries()[i].name, want[i].name);
        EXPECT_EQ(p.entries()[i].level, want[i].level);
        EXPECT_EQ(p.entries()[i].open, want[i].open);
    }
    EXPECT_EQ(p.currentIndex(), currentLevel);
    EXPECT_EQ(p.highlighted(), p.currentIndex());
}

TEST_F(DirPickerTest, OpenEnterAndConfirm)
{
    const std::string top = mkdir("Top");
    const std::string mid = mkdir("Top/Mid");
    mkdir("Top/Mid/Leaf");
    fs::current_path(mid);
    DirPicker p(lastDirs_);

    // Opening a sub-directory makes it current, for the list and for the process.
    ASSERT_TRUE(p.open(IndexOf(p, "Leaf")));
    EXPECT_EQ(p.current(), mid + "/Leaf");
    EXPECT_EQ(Cwd(), mid + "/Leaf");
    EXPECT_EQ(p.entries().back().path, mid + "/Leaf");  // no sub-directories below it
    EXPECT_EQ(p.highlighted(), p.currentIndex());

    // Enter on a highlighted ancestor opens it and does not confirm.
    p.highlight(IndexOf(p, "Top"));
    EXPECT_FALSE(p.enter());
    EXPECT_EQ(p.current(), top);
    EXPECT_EQ(Cwd(), top);
    EXPECT_EQ(p.picked(), "");
    EXPECT_EQ(p.entries()[static_cast<std::size_t>(p.currentIndex())].path, top);
    EXPECT_EQ(p.entries().back().name, "Mid");

    // Opening the current directory again changes nothing; Enter on it confirms. The case of
    // the path is kept.
    EXPECT_TRUE(p.open(p.currentIndex()));
    EXPECT_EQ(p.current(), top);
    EXPECT_TRUE(p.enter());
    EXPECT_EQ(p.picked(), top);
    EXPECT_TRUE(host_.messages.empty());
}

TEST_F(DirPickerTest, CancelAfterBrowsingKeepsTheLastDirectoryBrowsed)
{
    const std::string there = mkdir("else/where");
    fs::current_path(there);  // a caller that wants a starting point sets it first
    DirPicker p(lastDirs_);
    EXPECT_EQ(p.current(), there);
    // Up to the root and down into the first element of the temporary folder's path.
    ASSERT_TRUE(p.open(0));
    const std::string first = fs::path(base_).relative_path().begin()->string();
    ASSERT_TRUE(p.open(IndexOf(p, first)));
    p.cancel();

    EXPECT_EQ(p.picked(), "");
    EXPECT_EQ(Cwd(), "/" + first);
    // The next picker starts where the last one was left.
    DirPicker next(lastDirs_);
    EXPECT_EQ(next.current(), "/" + first);
}

TEST_F(DirPickerTest, TheRootIsReturnedAsSlash)
{
    fs::current_path("/");
    DirPicker p(lastDirs_);
    EXPECT_EQ(p.current(), "/");
    EXPECT_EQ(p.currentIndex(), 0);
    ASSERT_FALSE(p.entries().empty());
    EXPECT_EQ(p.entries()[0].name, "/");
    for (std::size_t i = 1; i < p.entries().size(); ++i) {
        EXPECT_EQ(p.entries()[i].level, 1);
        EXPECT_EQ(p.entries()[i].path, "/" + p.entries()[i].name);
    }
    EXPECT_TRUE(p.enter());
    EXPECT_EQ(p.picked(), "/");
}

TEST_F(DirPickerTest, AVanishedCurrentDirectoryStartsAtTheRoot)
{
    const std::string gone = mkdir("gone");
    fs::current_path(gone);
    fs::remove(gone);
    DirPicker p(lastDirs_);
    EXPECT_EQ(p.current(), "/");
    EXPECT_EQ(Cwd(), "/");
    EXPECT_TRUE(host_.messages.empty());
}

TEST_F(DirPickerTest, ADirectoryThatCannotBeOpenedShowsTheErrorAndKeepsTheDirectory)
{
    struct Case {
        const char* name;
        int errnum;
        void (*spoil)(const std::string& dir);
        bool stopsRootToo;
    };
    const Case cases[] = {
        {"removed", ENOENT, [](const std::string& d) { fs::remove(d); }, true},
        {"now a file", ENOTDIR,
         [](const std::string& d) {
             fs::remove(d);
             std::ofstream(d) << "x";
         },
         true},
        {"locked", EACCES, [](const std::string& d) { ::chmod(d.c_str(), 0); }, false},
    };
    const std::string cur = mkdir("cur");
    fs::current_path(cur);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bad = mkdir(std::string("cur/") + c.name);
        DirPicker p(lastDirs_);
        const auto before = Paths(p);
        c.spoil(bad);
        host_.messages.clear();

        p.highlight(IndexOf(p, c.name));
        const bool confirmed = p.enter();

        if (!c.stopsRootToo && ::geteuid() == 0) {
            // Permissions do not stop root from reading a directory: nothing to see here.
            std::printf("note: running as root, the check of an unreadable (chmod 000) directory is left out\n");
            fs::current_path(cur);
            continue;
        }
        EXPECT_FALSE(confirmed);
        EXPECT_EQ(p.current(), cur);
        EXPECT_EQ(Cwd(), cur);
        EXPECT_EQ(Paths(p), before);
        EXPECT_EQ(p.picked(), "");
        ASSERT_EQ(host_.messages.size(), 1u);
        EXPECT_EQ(host_.messages[0].text, bad + ": " + std::strerror(c.errnum));
        EXPECT_EQ(host_.messages[0].buttons, Buttons::Ok);
        EXPECT_EQ(host_.messages[0].icon, Icon::None);
    }
}

TEST_F(DirPickerTest, SwitchingDrives)
{
    const std::string home = mkdir("home");
    const std::string vol = mkdir("vol");
    mkdir("vol/sub");
    const std::string missing = base_ + "/missing";
    fs::current_path(home);
    DirPicker p(lastDirs_, {vol + "/", missing});

    // "/" is always a drive; final slashes are dropped.
    EXPECT_EQ(p.drives(), (std::vector<std::string>{"/", vol, missing}));
    EXPECT_EQ(p.drive(), "/");

    // A drive not used yet opens at its root.
    ASSERT_TRUE(p.chooseDrive(vol));
    EXPECT_EQ(p.current(), vol);
    EXPECT_EQ(Cwd(), vol);
    EXPECT_EQ(p.drive(), vol);
    ASSERT_TRUE(p.open(IndexOf(p, "sub")));
    EXPECT_EQ(p.drive(), vol);

    // Each drive comes back at the directory last used on it.
    ASSERT_TRUE(p.chooseDrive("/"));
    EXPECT_EQ(p.current(), home);
    ASSERT_TRUE(p.chooseDrive(vol));
    EXPECT_EQ(p.current(), vol + "/sub");

    // A drive that cannot be opened: the error, and the directory and its drive stay.
    EXPECT_FALSE(p.chooseDrive(missing));
    ASSERT_EQ(host_.messages.size(), 1u);
    EXPECT_EQ(host_.messages[0].text, missing + ": " + std::strerror(ENOENT));
    EXPECT_EQ(p.current(), vol + "/sub");
    EXPECT_EQ(Cwd(), vol + "/sub");
    EXPECT_EQ(p.drive(), vol);

    // The memory lasts for the run, across pickers; a remembered directory that has gone gives
    // way to the drive's root without a message.
    ASSERT_TRUE(p.chooseDrive("/"));
    DirPicker again(lastDirs_, {vol, missing});
    EXPECT_EQ(again.current(), home);
    fs::remove(vol + "/sub");
    ASSERT_TRUE(again.chooseDrive(vol));
    EXPECT_EQ(again.current(), vol);
    EXPECT_EQ(host_.messages.size(), 1u);
}

TEST(VolumeOf, LongestContainingMountPath)
{
    const std::vector<std::string> mounts{"/", "/mnt", "/mnt/usb", "/media/x/"};
    const struct {
        const char* dir;
        const char* volume;
    } cases[] = {
        {"/", "/"},
        {"/home/me", "/"},
        {"/mnt", "/mnt"},
        {"/mnt/usb/a/b", "/mnt/usb"},
        {"/mnt/usbstick", "/mnt"},  // a common prefix of characters is not containment
        {"/media/x", "/media/x"},
        {"/media/xy", "/"},
    };
    for (const auto& c : cases) EXPECT_EQ(VolumeOf(c.dir, mounts), c.volume) << c.dir;
}

}  // namespace
