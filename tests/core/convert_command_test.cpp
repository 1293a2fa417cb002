/*
 * Runs the whole convert command against scripted dialog answers and real folders, and checks what
 * the user is shown and which files appear. A run goes from the file dialog to the folder picker,
 * then to the conversion, the sound and the closing message; cancelling either dialog ends it
 * there. datDir goes in as the dialog's first folder and comes back as the folder of the chosen
 * files. The host's recorded lists grow from run to run until clear() empties them, so the place
 * of a clear() decides how many runs a check covers.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/import/convert_command.h"
#include "core/platform/filespec.h"
#include "support/conversion_inputs.h"
#include "support/conversion_folders.h"

using namespace trovel;

namespace fs = std::filesystem;

namespace {

class ConvertCommand : public trovel::test::ConversionTest {
protected:
    // Forgets what the Host was shown.
    void clear()
    {
        // The scripted answers are not touched here; the tests set openAnswers and
        // directoryAnswers before the runs that use them.
        ui.messages.clear();
        ui.openRequests.clear();
        ui.sounds.clear();
        ui.views.clear();
        ui.progress.clear();
    }
};

}  // namespace

TEST_F(ConvertCommand, TheDialogsThenTheFilesTheSoundAndTheClosingMessage)
{
    struct Case {
        ConvertKind kind;
        std::string title;
        int filter, help;
        std::vector<std::pair<std::string, std::string>> files;
        std::string closing;
        std::vector<std::string> created;
    };
    const std::vector<Case> cases = {
        {ConvertKind::Yui,
         "ゆいNETの999番のﾌｧｲﾙ",
         1,
         107,
         {{"F50.TXT", test::YuiList()}, {"F51.TXT", test::YuiList()}},
         "2個のファイルを変更しました。",
         {"F50.TXT", "F51.TXT"}},
        {ConvertKind::Pack,
         "PACK13000のﾃﾞｰﾀﾌｧｲﾙ",
         6,
         108,
         {{"PEOPLE.TXT", test::PeoplePack()}, {"PACK.TXT", test::NiftyPack()}},
         "3個のファイルを作成しました。",
         {"PACK.01", "PACK.02", "PACK.12"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // The output folder is made anew, so entries(out) counts the files of this case alone.
        fs::remove_all(out);
        fs::create_directory(out);
        std::vector<std::string> names;
        for (const auto& [name, bytes] : c.files) {
            dir.write("in/" + name, bytes);
            names.push_back(name);
        }
        const std::string spec = FormatFileSpec(in, names);

        // Cancelling the dialog ends the command quietly.
        std::string datDir = dir.file("dat");
        clear();
        ui.openAnswers = {std::nullopt};
        RunConvertCommand(c.kind, ui, datDir, "/w/tada.wav");
        ASSERT_EQ(ui.openRequests.size(), 1u);
        const FileDialogRequest& r = ui.openRequests[0];
        EXPECT_EQ(r.title, c.title);
        EXPECT_EQ(r.filterIndex, c.filter);
        EXPECT_EQ(r.helpContext, c.help);
        EXPECT_EQ(r.initialDir, dir.file("dat"));
        EXPECT_TRUE(r.multiSelect);
        EXPECT_EQ(datDir, dir.file("dat"));
        EXPECT_TRUE(ui.messages.empty());

        // Cancelling the folder picker too, but the dialog's folder is kept.
        ui.openAnswers = {spec};
        ui.directoryAnswers = {std::nullopt};
        RunConvertCommand(c.kind, ui, datDir, "/w/tada.wav");
        EXPECT_EQ(datDir, in);
        EXPECT_TRUE(ui.messages.empty());
        EXPECT_EQ(entries(out), 0u);

        // A folder picked: the files are converted under the hourglass, then the sound and
        // the count.
        ui.openAnswers = {spec};
        ui.directoryAnswers = {out};
        const ConvertResult result = RunConvertCommand(c.kind, ui, datDir, "/w/tada.wav");
        // clear() ran before the first of the three runs, so a single repaint and a single sound
        // also show that the two cancelled runs caused none.
        EXPECT_EQ(ui.views, std::vector<std::string>{"repaint"});
        // Zero means that each hourglass shown was taken away again.
        EXPECT_EQ(ui.waitDepth, 0);
        EXPECT_EQ(ui.sounds, std::vector<std::string>{"/w/tada.wav"});
        ASSERT_FALSE(ui.messages.empty());
        // The closing message is the last one, not the only one: in the Pack case PEOPLE.TXT is
        // refused with a message of its own before it.
        EXPECT_EQ(ui.messages.back().text, c.closing);
        EXPECT_EQ(ui.messages.back().icon, Icon::Information);
        for (const std::string& name : c.created) EXPECT_TRUE(fs::exists(out + "/" + name)) << name;
        EXPECT_EQ(entries(out), c.created.size());
        EXPECT_EQ(result.fileCount, static_cast<long long>(c.created.size()));
        // The cases share the input folder, so the inputs of this one are taken out again.
        for (const auto& [name, bytes] : c.files) fs::remove(in + "/" + name);
    }
}

TEST_F(ConvertCommand, TheInputFolderIsRefusedAsTheOutputAlsoThroughALink)
{
    dir.write("in/F50.TXT", test::YuiList());
    fs::create_directory_symlink(in, dir.file("link"));
    // The same folder as it stands, with a trailing slash, and through a symbolic link; comparing
    // the path texts would miss the last two.
    for (const std::string& picked : {in, in + "/", dir.file("link")}) {
        SCOPED_TRACE(picked);
        clear();
        std::string datDir;
        ui.openAnswers = {FormatFileSpec(in + "/F50.TXT")};
        ui.directoryAnswers = {picked};
        RunConvertCommand(ConvertKind::Yui, ui, datDir, "/w/tada.wav");
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, "同じディレクトリには作成できません。");
        EXPECT_EQ(ui.messages[0].icon, Icon::Critical);
        EXPECT_TRUE(ui.sounds.empty());
        // F50.TXT is still the single entry, so nothing was written beside it before the refusal.
        EXPECT_EQ(entries(in), 1u);
    }
    // Without a sound the command ends with the message only.
    clear();
    std::string datDir;
    ui.openAnswers = {FormatFileSpec(in + "/F50.TXT")};
    ui.directoryAnswers = {out};
    RunConvertCommand(ConvertKind::Yui, ui, datDir, "");
    EXPECT_TRUE(ui.sounds.empty());
    EXPECT_EQ(ui.messageTexts(), std::vector<std::string>{"1個のファイルを変更しました。"});
}
