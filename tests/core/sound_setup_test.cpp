#include "core/prefs/sound_setup.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/app/settings.h"
#include "core/platform/profile.h"
#include "core/prefs/sound_events.h"
#include "core/prefs/wave_length.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

using namespace trovel;
namespace fs = std::filesystem;
using Style = SoundSetupModel::Style;

namespace {

std::vector<std::string> Texts(const SoundSetupModel& m)
{
    std::vector<std::string> out;
    for (const auto& e : m.entries()) out.push_back(e.text);
    return out;
}

int Find(const SoundSetupModel& m, const std::string& text)
{
    for (std::size_t i = 0; i < m.entries().size(); ++i)
        if (m.entries()[i].text == text) return static_cast<int>(i);
    ADD_FAILURE() << "no entry " << text;
    return -1;
}

// The program's folder with its WindowsDir holding the default waves, a wave in capitals, a
// text file, a hidden wave and two folders (one hidden); the current directory is put back
// after each test.
class SoundSetup : public ::testing::Test {
protected:
    test::ProgramHome home;
    ProgramState& state = home.state();
    Settings& settings = state.settings;
    test::ScriptedHost ui;
    DriveDirectories lastDirs;
    std::string win;  // WindowsDir
    std::vector<std::string> drives{"/"};

    void SetUp() override
    {
        saved_ = fs::current_path();
        win = state.paths.WindowsDir;
        EnsureDefaultWaves(state.paths);
        home.dir().write("windows/Loud.WAV", "RIFF");
        home.dir().write("windows/notes.txt", "");
        home.dir().write("windows/.quiet.wav", "");
        fs::create_directories(win + "Sub/.hid");
        home.dir().write("windows/Sub/x.wav", "");
    }
    void TearDown() override { fs::current_path(saved_); }

    SoundSetupModel load(Style style = Style::List)
    {
        return SoundSetupModel(style, settings, state.paths, lastDirs, drives);
    }
    std::string storedKey(const char* key) { return ReadProfileString(state.paths.IniPath, "Sounds", key); }

private:
    fs::path saved_;
};

}  // namespace

TEST(SoundWaves, StoredNamesSplitIntoFolderAndFileAndBack)
{
    const std::string win = "/home/u/.local/share/trovel/windows/";
    struct Case {
        const char* stored;
        std::string dir, file;
        const char* back;  // stored again unchanged
    } cases[] = {
        {"not", win, "", "not"},
        {"NOT", win, "", "not"},
        {"chord.wav", win, "chord.wav", "chord.wav"},
        {"Hot.wav", win, "Hot.wav", "Hot.wav"},  // a name that only looks like "not" in part
        {"/media/Sounds/Ding.WAV", "/media/Sounds/", "Ding.WAV", "/media/Sounds/Ding.WAV"},
        {"/x.wav", "/", "x.wav", "/x.wav"},
        // A relative name keeps its first folder with WindowsDir; stored back as a full path.
        {"media/ding.wav", win + "media/", "ding.wav", "/home/u/.local/share/trovel/windows/media/ding.wav"},
    };
    for (const Case& c : cases) {
        const SoundChoice s = SplitStoredWave(c.stored, win);
        EXPECT_EQ(s.dir, c.dir) << c.stored;
        EXPECT_EQ(s.file, c.file) << c.stored;
        EXPECT_EQ(StoredWave(s, win), c.back) << c.stored;
    }
    EXPECT_EQ(StoredWave({"/elsewhere/", ""}, win), "not");
}

TEST_F(SoundSetup, LoadListsWindowsDirAndEnterIt)
{
    const SoundSetupModel m = load();
    EXPECT_EQ(fs::current_path().string() + "/", win);
    EXPECT_EQ(m.loadError(), std::nullopt);
    EXPECT_EQ(m.shownDir(), win);
    EXPECT_EQ(m.dirLabel(), win.substr(0, win.size() - 1));
    // Wave files in any case, hidden ones and other files left out; then the parent, the
    // visible folders and the drives.
    EXPECT_EQ(Texts(m), (std::vector<std::string>{"<なし>", "chord.wav", "Loud.WAV", "tada.wav", "[..]", "[Sub]",
                                                  "[system]", "[-/-]"}));
    EXPECT_EQ(m.selectedEntry(), 0);  // ProgStart has no sound

    // The tabbed style's drop-down list holds the waves only.
    EXPECT_EQ(Texts(load(Style::Tabbed)), (std::vector<std::string>{"<なし>", "chord.wav", "Loud.WAV", "tada.wav"}));
}

TEST_F(SoundSetup, TheDefaultChordIsSelectedAndStoredBackByName)
{
    SoundSetupModel m = load();
    m.selectEvent(kSoundPrintStop);
    EXPECT_EQ(m.shownDir(), win);
    EXPECT_EQ(m.entries()[static_cast<std::size_t>(m.selectedEntry())].text, "chord.wav");
    EXPECT_EQ(m.accept(settings, state.paths.IniPath), std::nullopt);
    EXPECT_EQ(storedKey("PrintStop"), "chord.wav");
    EXPECT_EQ(storedKey("ProgStart"), "not");
    EXPECT_EQ(storedKey("SearchEnd"), "tada.wav");
    EXPECT_EQ(settings.SoundWaves[kSoundPrintStop], "chord.wav");
}

TEST_F(SoundSetup, BrowsingStoresFilesElsewhereByFullPathAndNoneAsNot)
{
    SoundSetupModel m = load();
    m.selectEvent(kSoundSearchEnd);
    ASSERT_TRUE(m.openEntry(Find(m, "[Sub]")));
    EXPECT_EQ(m.shownDir(), win + "Sub/");
    EXPECT_EQ(m.choice(kSoundSearchEnd).file, "");  // entering a folder leaves the event without a file
    EXPECT_EQ(Texts(m), (std::vector<std::string>{"<なし>", "x.wav", "[..]", "[-/-]"}));
    m.clickEntry(Find(m, "x.wav"));
    m.clickEntry(Find(m, "[..]"));  // a single click on a folder changes nothing
    EXPECT_EQ(m.choice(kSoundSearchEnd).file, "x.wav");

    m.selectEvent(kSoundOver);  // chord.wav: back in WindowsDir
    EXPECT_EQ(m.shownDir(), win);
    m.clickEntry(0);  // <なし>
    m.selectEvent(kSoundDatAdd);
    ASSERT_TRUE(m.openEntry(Find(m, "[Sub]")));
    ASSERT_TRUE(m.openEntry(Find(m, "[..]")));
    EXPECT_EQ(m.shownDir(), win);
    EXPECT_EQ(m.accept(settings, state.paths.IniPath), std::nullopt);
    EXPECT_EQ(storedKey("SearchEnd"), win + "Sub/x.wav");
    EXPECT_EQ(storedKey("Over"), "not");
    EXPECT_EQ(storedKey("DatAdd"), "not");  // left in a folder without choosing a file

    // The next start reads back what was stored.
    home.renew();
    LoadSettings(home.state().paths, home.state().settings, home.state().networks);
    EXPECT_EQ(home.state().settings.SoundWaves[kSoundSearchEnd], win + "Sub/x.wav");
    EXPECT_EQ(home.state().settings.SoundWaves[kSoundOver], "not");
    EXPECT_EQ(home.state().settings.SoundWaves[kSoundPrintStop], "chord.wav");
}

TEST_F(SoundSetup, AnEventWithoutAFileKeepsTheListShownAndAFileChosenThereIsFoundAgain)
{
    SoundSetupModel m = load();
    m.selectEvent(kSoundSearchEnd);
    ASSERT_TRUE(m.openEntry(Find(m, "[Sub]")));
    m.clickEntry(Find(m, "x.wav"));
    // ProgStart has no file: "<なし>" is selected over the list as it stands.
    m.selectEvent(kSoundProgStart);
    EXPECT_EQ(m.shownDir(), win + "Sub/");
    EXPECT_EQ(m.selectedEntry(), 0);
    // A file chosen there is the file of that folder, not of the event's old one.
    m.clickEntry(Find(m, "x.wav"));
    EXPECT_EQ(m.accept(settings, state.paths.IniPath), std::nullopt);
    EXPECT_EQ(storedKey("ProgStart"), win + "Sub/x.wav");

    // With a folder entry selected, an event without a file has its own folder listed again.
    m.selectEvent(kSoundOver);
    ASSERT_TRUE(m.openEntry(Find(m, "[Sub]")));
    m.clickEntry(Find(m, "[..]"));
    m.selectEvent(kSoundProgEnd);
    EXPECT_EQ(m.shownDir(), win);
    EXPECT_EQ(m.selectedEntry(), 0);
}

TEST_F(SoundSetup, DrivesGoToTheirLastDirectoryAndAMissingOneIsReported)
{
    const std::string mnt = fs::canonical(home.dir().path()).string() + "/mnt";
    fs::create_directories(mnt + "/deep");
    drives = {"/", mnt + "/", home.dir().file("gone")};
    SoundSetupModel m = load();
    const std::vector<std::string> texts = Texts(m);
    EXPECT_EQ(std::vector<std::string>(texts.end() - 3, texts.end()),
              (std::vector<std::string>{"[-/-]", "[-" + mnt + "-]", "[-" + home.dir().file("gone") + "-]"}));

    ASSERT_TRUE(m.openEntry(Find(m, "[-" + mnt + "-]")));
    EXPECT_EQ(m.shownDir(), mnt + "/");
    lastDirs[mnt] = mnt + "/deep";
    ASSERT_TRUE(m.openEntry(Find(m, "[-/-]")));
    EXPECT_EQ(m.shownDir(), win);  // the directory entered at load
    ASSERT_TRUE(m.openEntry(Find(m, "[-" + mnt + "-]")));
    EXPECT_EQ(m.shownDir(), mnt + "/deep/");

    ASSERT_FALSE(m.openEntry(Find(m, "[-" + home.dir().file("gone") + "-]")));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].icon, Icon::Critical);
    EXPECT_NE(ui.messages[0].text.find("gone"), std::string::npos);
    EXPECT_EQ(m.shownDir(), mnt + "/deep/");
}

TEST_F(SoundSetup, TestPlaysTheEventsFileEvenWithSoundsOffAndTheCheckBoxSetsSoundVis)
{
    settings.SoundVis = false;
    SoundSetupModel m = load();
    EXPECT_FALSE(m.soundsOn());
    m.test();  // ProgStart: no file
    m.selectEvent(kSoundSearchStop);
    m.test();
    m.openEntry(Find(m, "tada.wav"));  // a double click on a wave plays it after the click chose it
    m.clickEntry(Find(m, "tada.wav"));
    m.openEntry(Find(m, "tada.wav"));
    m.openEntry(0);  // <なし> does nothing
    EXPECT_EQ(ui.sounds, (std::vector<std::string>{win + "chord.wav", win + "chord.wav", win + "tada.wav"}));

    m.setSoundsOn(true);
    EXPECT_EQ(m.accept(settings, state.paths.IniPath), std::nullopt);
    EXPECT_TRUE(settings.SoundVis);

    SoundSetupModel off = load();
    off.setSoundsOn(false);
    off.accept(settings, state.paths.IniPath);
    EXPECT_FALSE(settings.SoundVis);
    // The tabbed style never changes SoundVis.
    SoundSetupModel tabbed = load(Style::Tabbed);
    tabbed.setSoundsOn(true);
    tabbed.accept(settings, state.paths.IniPath);
    EXPECT_FALSE(settings.SoundVis);
}

TEST_F(SoundSetup, TabbedStyleChoosesBrowsesAndPlays)
{
    SoundSetupModel m = load(Style::Tabbed);
    EXPECT_FALSE(m.previewShown());
    EXPECT_FALSE(m.beginPlay());  // no file

    m.clickEntry(Find(m, "tada.wav"));
    EXPECT_TRUE(m.previewShown() && m.playEnabled() && !m.stopEnabled());
    ASSERT_TRUE(m.beginPlay());
    EXPECT_TRUE(m.playPressed() && m.stopEnabled());
    const std::optional<long long> ms = m.play();
    EXPECT_EQ(ms, 900);  // the program's own tada.wav lasts 0.9 s
    EXPECT_EQ(ui.sounds, (std::vector<std::string>{win + "tada.wav"}));
    m.endPlay();
    EXPECT_TRUE(m.playEnabled() && !m.playPressed() && !m.stopEnabled());

    // "<なし>" puts the event back into WindowsDir without a file.
    m.selectEvent(kSoundPrintStop);
    m.browsed(win + "Sub/x.wav");
    EXPECT_EQ(m.shownDir(), win + "Sub/");
    EXPECT_EQ(Texts(m), (std::vector<std::string>{"<なし>", "x.wav"}));
    EXPECT_EQ(m.selectedEntry(), 1);
    m.selectEvent(kSoundSearchStop);
    m.browsed(win + "Sub/x.wav");
    m.clickEntry(0);
    EXPECT_EQ(m.choice(kSoundSearchStop).dir, win);
    EXPECT_FALSE(m.previewShown() || m.playEnabled() || m.stopEnabled());

    EXPECT_EQ(m.accept(settings, state.paths.IniPath), std::nullopt);
    EXPECT_EQ(storedKey("PrintStop"), win + "Sub/x.wav");
    EXPECT_EQ(storedKey("SearchStop"), "not");
    EXPECT_EQ(storedKey("SearchEnd"), "tada.wav");
}

TEST_F(SoundSetup, APathThatShiftJisCannotHoldIsStoredEmptyAndReadBackAsTheDefault)
{
    fs::create_directories(win + "Ĉ");
    home.dir().write("windows/Ĉ/bell.wav", "");
    SoundSetupModel m = load();
    m.selectEvent(kSoundSearchEnd);
    ASSERT_TRUE(m.openEntry(Find(m, "[Ĉ]")));
    m.clickEntry(Find(m, "bell.wav"));
    EXPECT_EQ(m.accept(settings, state.paths.IniPath), std::nullopt);
    EXPECT_EQ(settings.SoundWaves[kSoundSearchEnd], win + "Ĉ/bell.wav");
    EXPECT_EQ(storedKey("SearchEnd"), "");
    EXPECT_EQ(storedKey("SearchStop"), "chord.wav");
    home.renew();
    LoadSettings(home.state().paths, home.state().settings, home.state().networks);
    EXPECT_EQ(home.state().settings.SoundWaves[kSoundSearchEnd], "tada.wav");
}

TEST_F(SoundSetup, AMissingFolderOfTheFirstEventIsALoadErrorAndListsNothing)
{
    settings.SoundWaves[kSoundProgStart] = home.dir().file("gone/start.wav");
    const SoundSetupModel m = load();
    ASSERT_TRUE(m.loadError());
    EXPECT_NE(m.loadError()->find("gone"), std::string::npos);
    EXPECT_EQ(Texts(m), (std::vector<std::string>{"<なし>", "[-/-]"}));
    EXPECT_EQ(m.choice(kSoundProgStart).file, "start.wav");
}

TEST(WaveLength, HeadersGiveThePlayingTime)
{
    test::TempDir dir;
    auto le32 = [](std::uint32_t v) {
        std::string s;
        for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>(v >> (8 * i) & 0xFF));
        return s;
    };
    // 16-bit mono at 4000 samples, so 8000 bytes, per second; a "fmt " chunk of 16 bytes.
    const std::string fmt = "fmt " + le32(16) + std::string("\x01\x00\x01\x00", 4) + le32(4000) + le32(8000) +
                            std::string("\x02\x00\x10\x00", 4);
    auto riff = [&](const std::string& chunks) {
        return "RIFF" + le32(static_cast<std::uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
    };
    struct Case {
        const char* name;
        std::string bytes;
        std::optional<long long> ms;
    } cases[] = {
        {"plain", riff(fmt + "data" + le32(4000) + std::string(4000, '\x80')), 500},
        // An odd-sized chunk before the format is padded to an even size.
        {"list", riff("LIST" + le32(3) + "abc" + std::string(1, '\0') + fmt + "data" + le32(800) + std::string(800, 0)),
         100},
        // A data size beyond the end of the file counts what is there.
        {"cut", riff(fmt + "data" + le32(0xFFFFFFFF) + std::string(2000, 0)), 250},
        {"no data", riff(fmt), std::nullopt},
        {"no rate", riff("fmt " + le32(16) + std::string(16, 0) + "data" + le32(10)), std::nullopt},
        {"not riff", "MThd" + std::string(40, 0), std::nullopt},
        {"short", "RIFF", std::nullopt},
        {"huge chunk", riff("junk" + le32(0xFFFFFFF0) + fmt), std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(WaveMilliseconds(dir.write(c.name, c.bytes)), c.ms) << c.name;
    EXPECT_EQ(WaveMilliseconds(dir.file("missing.wav")), std::nullopt);
}
