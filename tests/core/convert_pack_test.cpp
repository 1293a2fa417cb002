/*
 * Converts saved library listings of several networks into separate library files and compares the
 * names, bytes and messages that result. ClassifyPackLine judges a single line, and ClassifyPack
 * takes the first line of a file that shows a kind. ConvertPackFiles is run on real input files;
 * its result holds the written paths in order, the refused inputs and the file count. Output names
 * join the input's base name with the library's number, and a counter is added when a name is
 * taken. The host's messages add up over the runs within a test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <sys/resource.h>

#include "core/import/convert_pack.h"
#include "core/text/codec.h"
#include "support/file_size_limit.h"
#include "support/conversion_inputs.h"
#include "support/conversion_folders.h"

using namespace trovel;
using trovel::test::CrLf;
using trovel::test::ReadBytes;

namespace fs = std::filesystem;

namespace {

class ConvertPack : public trovel::test::ConversionTest {
protected:
    // Writes into the fixture's one output folder, so files from an earlier call count as taken
    // names in a later one.
    ConvertResult convert(const std::vector<std::string>& inputs) { return ConvertPackFiles(inputs, out, ui); }
};

}  // namespace

TEST(ConvertPackKind, TheFirstLineThatShowsAKindDecides)
{
    // The near misses show how exact the tests are: one blank fewer in a heading line, a
    // lower-case extension or text after FORUM>LIB gives None.
    const std::vector<std::pair<std::string, PackKind>> lines = {
        {"＜サンプルフォーラム＞ FSAMPLE", PackKind::Nifty},
        {"＜サンプルフォーラム", PackKind::None},
        {"SIGX/3/5/#0012 SAMPLE.LZH", PackKind::Pcvan},
        {"＜SIGX＞ SIGX/3/#001", PackKind::Pcvan},  // the later test wins
        {"=== SAMPLE.LIB", PackKind::People},
        {"=== SAMPLE.lib", PackKind::None},
        {"=== Direct-Jump SAMPLE.LIB", PackKind::Tokyo},
        {"Sig-Address: SAMPLE", PackKind::Tokyo},
        {"ボード Direct-Jump : @BOARD01", PackKind::Tokyo},
        {"ゴig-Address", PackKind::None},  // the "S" is the second byte of ゴ
        {"FORUM>LIB", PackKind::Nifty},
        {"FORUM>LIB 3", PackKind::None},
        {"番号　総数　登録済　最新　　ライブラリ名", PackKind::Nifty},
        {"番号 総数 登録済 最新  ライブラリ名", PackKind::None},
        {"日付     回数  表題                                             連番", PackKind::People},
        {"日付    回数  表題                                             連番", PackKind::None},
        {"No.==  Date==== Time== = Id======  Title=====［[W]WRITE [RET]READ [?]HELP］", PackKind::Tokyo},
        {"", PackKind::None},
    };
    for (const auto& [line, kind] : lines) EXPECT_EQ(ClassifyPackLine(Sj(line)), kind) << line;

    // Lines are trimmed of blanks first, and the first line with a kind decides.
    trovel::test::TempDir dir;
    std::string error;
    // The first line shows no kind, the second does once its blanks are trimmed, and the SIGX line
    // after it no longer matters.
    EXPECT_EQ(ClassifyPack(dir.write("a", CrLf({"一覧", "   FORUM>LIB  ", "SIGX/3/#001"})), &error), PackKind::Nifty);
    EXPECT_EQ(ClassifyPack(dir.write("b", CrLf({"一覧", "なし"})), &error), PackKind::None);
    EXPECT_EQ(error, "");
    // None stands both for a file that cannot be read and for one without a known line; the error
    // text tells them apart and stays empty for the latter.
    EXPECT_EQ(ClassifyPack(dir.file("missing"), &error), PackKind::None);
    EXPECT_EQ(error, dir.file("missing") + ": " + std::strerror(ENOENT));
}

TEST_F(ConvertPack, ANiftyServePackGivesOneFilePerListedLibrary)
{
    const ConvertResult r = convert({input("PACK.TXT", test::NiftyPack())});
    // Library 31 is beyond the list and library 5 has no list line: no files, their lines
    // dropped; the second list line of library 2 changes nothing.
    EXPECT_EQ(r.fileCount, 3);
    EXPECT_EQ(r.written, outPaths({"PACK.01", "PACK.02", "PACK.12"}));
    EXPECT_EQ(outNames(), (std::vector<std::string>{"PACK.01", "PACK.02", "PACK.12"}));
    EXPECT_EQ(output("PACK.01"), test::NiftyPackFile(1, "   1   120   120  96/05/03  ツール", {5, 4}));
    EXPECT_EQ(output("PACK.02"), test::NiftyPackFile(2, "   2    80    80  96/05/02  ゲーム", {3}));
    EXPECT_EQ(output("PACK.12"), test::NiftyPackFile(12, "  12    10    10  96/04/30  その他", {1}));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(ui.progress.front(), "show");
    EXPECT_EQ(ui.progress.back(), "finish");
}

TEST_F(ConvertPack, PcvanPathsAndATokyoBoard)
{
    // The extension is the numbers of the path run together and cut to three digits: 3/5 gives 35,
    // and 12/34/5 gives 12345, so 123. When SIGX/3/5 comes again, PACK.35 is taken and the name
    // becomes PACK.1.35.
    const ConvertResult r = convert({input("PACK.TXT", test::PcvanPack()), input("BBS.TXT", test::TokyoPack())});
    EXPECT_EQ(r.fileCount, 4);
    // A path other than the previous one starts a new file, also when it came before.
    EXPECT_EQ(r.written, outPaths({"PACK.35", "PACK.123", "PACK.1.35", "BBS.dat"}));
    EXPECT_EQ(
        output("PACK.35"),
        test::PcvanFile("SIGX/3/5",
                        {test::PcvanRecord("12", "SAMPLE01.LZH"), test::PcvanRecord("3", "SAMPLE02.LZH"),
                         test::PcvanRecord("100", "SAMPLE03.LZH", "説明は　ＢＩＧ．ＴＸＴ　と　BIG.DOC にあります")}));
    EXPECT_EQ(output("PACK.123"), test::PcvanFile("SIGX/12/34/5", {test::PcvanRecord("1", "OTHER.LZH")}));
    EXPECT_EQ(output("PACK.1.35"), test::PcvanFile("SIGX/3/5", {test::PcvanRecord("7", "AGAIN.LZH")}));
    EXPECT_EQ(output("BBS.dat"), test::TokyoFile());

    // Two paths of the same extension take their names in the order of the paths, also when
    // the first has only a document line.
    const ConvertResult same = convert({input("TWO.TXT", CrLf({"SIGX/3/5/#" + test::PcvanTail("0004", "README.DOC"),
                                                               "SIGY/3/5/#" + test::PcvanTail("0001", "A.LZH")}))});
    EXPECT_EQ(same.written, outPaths({"TWO.35", "TWO.1.35"}));
    // The README.DOC line gives no record, yet its path still gets a file, without records.
    EXPECT_EQ(output("TWO.35"), test::PcvanFile("SIGX/3/5", {}));

    // 東京BBS content without its heading line gives no file.
    std::string noHeading = test::TokyoPack();
    // The pack has to contain this text, since erase throws when find returns npos. The other
    // lines still show the kind, so the input is not refused with a message; it just gives no
    // file.
    noHeading.erase(noHeading.find("No.=="), 5);
    EXPECT_EQ(convert({input("NOHEAD.TXT", noHeading)}).fileCount, 0);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(ConvertPack, ThirtyPcvanLibrariesAtMost)
{
    std::vector<std::string> lines;
    for (int lib = 1; lib <= 31; ++lib) {
        const std::string file = "F" + std::to_string(lib) + ".LZH";
        lines.push_back("SIGX/" + std::to_string(lib) + "/#" + test::PcvanTail("0001", file.c_str()));
    }
    const ConvertResult r = convert({input("MANY", CrLf(lines))});
    EXPECT_EQ(r.fileCount, 30);
    EXPECT_EQ(outNames().size(), 30u);
    EXPECT_FALSE(fs::exists(dir.file("out/MANY.31")));
    // The line of library 31 must not end up in the file of another library either.
    for (const std::string& name : outNames()) EXPECT_EQ(output(name).find("F31.LZH"), std::string::npos) << name;
}

TEST_F(ConvertPack, PeopleAndUnknownContentIsRefused)
{
    const std::string people = input("PEOPLE.TXT", test::PeoplePack());
    const std::string unknown = input("NOTES.TXT", CrLf({"メモ", "なにもない"}));
    // The two refused inputs come first and the pack after them is still converted: a refusal ends
    // that input, not the whole run.
    const ConvertResult r = convert({people, unknown, input("PACK.TXT", test::NiftyPack())});
    EXPECT_EQ(r.fileCount, 3);
    EXPECT_EQ(r.refused, (std::vector<std::string>{people, unknown}));
    ASSERT_EQ(ui.messages.size(), 2u);
    for (const auto& m : ui.messages) {
        EXPECT_EQ(m.text, "「NIFTY,PC-VAN,東京BBS」以外、変更できません。\nメモ帳などで作成してください。");
        EXPECT_EQ(m.icon, Icon::Information);
    }
    EXPECT_EQ(outNames(), (std::vector<std::string>{"PACK.01", "PACK.02", "PACK.12"}));
}

TEST_F(ConvertPack, TakenNamesGetAlternativesThatKeepTheBaseName)
{
    const std::string nifty = CrLf({test::kForum, "   3  ライブラリ３", "-----", test::NiftyBody(3, 1)});
    const std::string pcvan = CrLf({"SIGX/3/5/#" + test::PcvanTail("0001", "A.LZH")});
    struct Case {
        std::string input, content;
        std::vector<std::string> taken;
        std::string expected;
    };
    // The base name ends at the first dot, so A.B.TXT gives A.03. A counter goes before the
    // extension, PACK.1.03 and then PACK.2.03, except for 東京BBS, where it takes the place of dat
    // and gives PACK.1.
    const std::vector<Case> cases = {
        {"PACK.TXT", nifty, {}, "PACK.03"},
        {"PACK.TXT", nifty, {"PACK.03"}, "PACK.1.03"},
        {"PACK.TXT", nifty, {"PACK.03", "PACK.1.03"}, "PACK.2.03"},
        {"PACK", nifty, {}, "PACK.03"},
        {"A.B.TXT", nifty, {}, "A.03"},
        {"PACK.TXT", pcvan, {"PACK.35"}, "PACK.1.35"},
        {"PACK.TXT", test::TokyoPack(), {"PACK.dat"}, "PACK.1"},
        {"PACK.TXT", test::TokyoPack(), {"PACK.dat", "PACK.1"}, "PACK.2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input + " -> " + c.expected);
        // Files left by the previous case would count as taken and shift the expected names.
        fs::remove_all(dir.path() / "out");
        fs::create_directory(dir.path() / "out");
        for (const std::string& t : c.taken) dir.write("out/" + t, "taken");
        const ConvertResult r = convert({input(c.input, c.content)});
        EXPECT_EQ(r.written, outPaths({c.expected}));
        // The files that were there first keep their content: a taken name is passed over, not
        // written to.
        for (const std::string& t : c.taken) EXPECT_EQ(output(t), "taken");
    }
}

TEST_F(ConvertPack, ALibraryListedAgainLaterIsContinuedAndAFileThatCannotBeFinishedGoes)
{
    const std::string head = CrLf({test::kForum, "   1  ツール", "   2  ゲーム", "-----"});
    // Library 1 again after library 2: one file with the lines of both runs, in order.
    convert({input("PACK.TXT", head + CrLf({test::NiftyBody(1, 9), test::NiftyBody(2, 8), test::NiftyBody(1, 7)}))});
    EXPECT_EQ(output("PACK.01"), test::NiftyPackFile(1, "   1  ツール", {9, 7}));
    EXPECT_EQ(output("PACK.02"), test::NiftyPackFile(2, "   2  ゲーム", {8}));

    // Library 1 grows past the file size limit in its second run: its file, written after the
    // first run, is taken away again rather than left cut down; library 2 is kept.
    std::filesystem::remove_all(out);
    std::filesystem::create_directory(out);
    std::vector<std::string> body = {test::NiftyBody(1, 9), test::NiftyBody(2, 8)};
    // Library 1 now has one body before library 2 and a hundred after it, and this second run is
    // what passes the 4096 bytes.
    for (int n = 1; n <= 100; ++n) body.push_back(test::NiftyBody(1, n));
    const std::string pack = input("PACK.TXT", head + CrLf(body));
    // The input is written before the limit is set, and the limit object lives only inside the
    // lambda, so neither writing the input nor the checks below run under it.
    const ConvertResult r = [&] {
        const test::FileSizeLimit limit(4096);
        EXPECT_TRUE(limit.ok());
        return convert({pack});
    }();
    // PACK.01 was written after its first run, yet it counts neither in fileCount nor in written
    // once it has been removed.
    EXPECT_EQ(r.fileCount, 1);
    EXPECT_EQ(r.written, outPaths({"PACK.02"}));
    EXPECT_EQ(outNames(), std::vector<std::string>{"PACK.02"});
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, out + "/PACK.01: " + std::strerror(EFBIG));
}
