#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "core/import/convert_yui.h"
#include "core/text/codec.h"
#include "support/file_size_limit.h"
#include "support/conversion_inputs.h"
#include "support/conversion_folders.h"

using namespace trovel;
using trovel::test::ReadBytes;

namespace fs = std::filesystem;

namespace {

class ConvertYui : public trovel::test::ConversionTest {
protected:
    ConvertResult convert(const std::vector<std::string>& inputs, YuiOptions options = {})
    {
        return ConvertYuiFiles(inputs, out, ui, options);
    }
};

}  // namespace

TEST_F(ConvertYui, AListBecomesADataFileUnderTheFirstFreeName)
{
    const std::string f50 = input("F50.TXT", test::YuiList());
    const ConvertResult r = convert({f50});
    EXPECT_EQ(r.fileCount, 1);
    EXPECT_EQ(r.written, outPaths({"F50.TXT"}));
    EXPECT_EQ(output("F50.TXT"), Sj(test::kYui50Head) + test::YuiRecords());
    EXPECT_TRUE(ui.messages.empty());
    ASSERT_GE(ui.progress.size(), 2u);
    EXPECT_EQ(ui.progress.front(), "show");
    EXPECT_EQ(ui.progress.back(), "finish");

    // Converted again into the same folder: F50.1, then F50.2; the first stays as it was.
    dir.write("out/F50.TXT", "mine");
    EXPECT_EQ(convert({f50, f50}).fileCount, 2);
    EXPECT_EQ(outNames(), (std::vector<std::string>{"F50.1", "F50.2", "F50.TXT"}));
    EXPECT_EQ(output("F50.TXT"), "mine");
    EXPECT_EQ(output("F50.2"), Sj(test::kYui50Head) + test::YuiRecords());

    // A name without "." gets one before the number; a dangling link takes its name as well.
    const std::string f7 = input("F7", test::YuiList());
    fs::create_symlink(dir.file("nowhere"), dir.file("out/F7"));
    convert({f7});
    EXPECT_TRUE(fs::exists(dir.file("out/F7.1")));
    EXPECT_EQ(ReadBytes(dir.file("out/F7.1")).rfind(Sj("NetName=ゆいNET\r\nCommand=7\r\nMsg1=0007: F07 "), 0), 0u);
}

TEST(ConvertYuiTable, Msg1LinesOfTheLibraries)
{
    const std::vector<std::pair<double, std::string>> cases = {
        {1, "Msg1=0001: F01      ＭＩＤＩ規格の曲データ　－０１－"},
        {9, "Msg1=0009: F09      ＭＩＤＩ規格の曲データ　－０９－"},
        {10, "Msg1=0010: F10      ＭＩＤＩ規格の曲データ　－１０－"},
        {49, "Msg1=0049: F49      ＭＩＤＩ規格の曲データ　－４９－"},
        {50, "Msg1=0050: F50      ＤＴＭ Magazine 専用投稿ボード"},
        {51, "Msg1=0051: F51      オリジナル曲のデータコーナー　１"},
        {55, "Msg1=0055: F55      オリジナル曲のデータコーナー　５"},
        {56, "Msg1=0056: F56      みんなで作ろう　いろんな曲を"},
        {57, "Msg1=0057: F57      打ち込み用部品集「あると便利！」"},
        {58, "Msg1=0058: F58      Ｚ-ＭＵＳＩＣ 専用のコーナー"},
        {59, "Msg1=0059: F59      ＦＭ音源関係データライブラリ"},
        {60, "Msg1=0060: F60      ミュージック・シナプス曲集"},
        {61, "Msg1=0061: F61      グラフィックＤＡＴＡ　－０１－"},
        {65, "Msg1=0065: F65      グラフィックＤＡＴＡ　－０５－"},
        {66, "Msg1=0066: F66      Ｗｉｎｄｏｗｓ’９５対応ソフト１"},
        {68, "Msg1=0068: F68      Ｗｉｎｄｏｗｓ’９５対応ソフト３"},
        {69, "Msg1=0069: SAM      WIN95:ｼｪｱｳｴｱｰ.ｻﾝﾌﾟﾙ版.TEST版.etc"},
        {70, "Msg1=0070: VEN      WIN95:ﾄﾞﾗｲﾊﾞｰ.DLL.VerUP差分.etc"},
        {71, "Msg1=0071: F71      ＰＣ９８・音楽関連ＴＯＯＬ　－１"},
        {72, "Msg1=0072: F72      ＰＣ９８・音楽関連ＴＯＯＬ　－２"},
        {73, "Msg1=0073: F73      Ｗｉｎｄｏｗｓ　ＴＯＯＬ　－１－"},
        {74, "Msg1=0074: F74      Ｗｉｎｄｏｗｓ　ＴＯＯＬ　－２－"},
        {75, "Msg1=0075: F75      ＰＣ９８・各種ＴＯＯＬ　－１－"},
        {77, "Msg1=0077: F77      ＰＣ９８・各種ＴＯＯＬ　－３－"},
        {78, "Msg1=0078: F78      ＡＴ互換機・ＤＯＳ／Ｖ　専用－１"},
        {79, "Msg1=0079: F79      ＡＴ互換機・ＤＯＳ／Ｖ　専用－２"},
        {80, "Msg1=0080: F80      ＤＯＳ互換・各種汎用ＴＯＯＬ－１"},
        {81, "Msg1=0081: F81      ＤＯＳ互換・各種汎用ＴＯＯＬ－２"},
        {82, "Msg1=0082: F82      Ｘ６８０００・ＴＯＯＬ"},
        {83, "Msg1=0083: F83      Ｘ６８０００・音楽関連"},
        {84, "Msg1=0084: F84      Ｍａｃｉｎｔｏｓｈ"},
        {85, "Msg1=0085: F85      テキストデータ"},
        {86, "Msg1=0086: F86      ＴＥＳＴ版・暫定版・評価版"},
        {87, "Msg1=0087: F87      危険物・掘り出し物・骨董品"},
        {88, "Msg1=0088: F88      その他の機種"},
        {89, "Msg1=0089: F89      ＯＳ／２（Warp含）関係専用"},
        {91, "Msg1=0091: F91      アニメーション・動画　－１－"},
        {92, "Msg1=0092: F92      アニメーション・動画　－２－"},
        {93, "Msg1=0093: F93      ＰＣＭ・サンプリングＤＡＴＡ－１"},
        {94, "Msg1=0094: F94      ＰＣＭ・サンプリングＤＡＴＡ－２"},
        {0, ""},
        {90, ""},
        {95, ""},
        {120, ""},
        {50.5, ""},
    };
    for (const auto& [n, line] : cases) {
        // Compared after the way back to UTF-8, so that a character CP932 cannot hold shows.
        EXPECT_EQ(ToUtf8(YuiMsg1Line(n)), line) << n;
    }
    // Every library that has a line has it in the same frame and in characters CP932 holds.
    for (int n = 1; n <= 94; ++n) {
        const std::string line = YuiMsg1Line(n);
        if (n == 90) continue;
        char head[16];
        std::snprintf(head, sizeof head, "Msg1=%04d: ", n);
        EXPECT_EQ(line.rfind(head, 0), 0u) << n;
        EXPECT_EQ(ToUtf8(line).find('?'), std::string::npos) << n;
    }
}

TEST_F(ConvertYui, TheLibraryNumberComesFromTheNameOrIsAskedFor)
{
    const std::vector<std::pair<std::string, double>> names = {
        {"F50.TXT", 50}, {"X.TXT", 0}, {"F 1 2.TXT", 12}, {"ゆ50.TXT", 50}, {"F0.TXT", 0}, {"F-3.TXT", -3},
    };
    for (const auto& [name, n] : names) EXPECT_EQ(YuiLibraryFromName(name), n) << name;

    // Asked until a positive number is typed; Cancel asks again. The prompt shows the path in
    // lower case.
    fs::create_directory(dir.path() / "in" / "Lists");
    const std::string x = dir.write("in/Lists/X.TXT", test::YuiList());
    ui.inputs = {std::nullopt, std::string("abc"), std::string("0"), std::string(" 7")};
    ConvertResult r = convert({x});
    std::string lower = x;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; });
    ASSERT_EQ(ui.messages.size(), 4u);
    for (const auto& m : ui.messages) EXPECT_EQ(m.text, lower + "\nライブラリ番号が解りません。\n入力してください。");
    EXPECT_EQ(r.fileCount, 1);
    EXPECT_EQ(output("X.TXT"),
              Sj("NetName=ゆいNET\r\nCommand=7\r\nMsg1=0007: F07      ＭＩＤＩ規格の曲データ　－０７－\r\n") +
                  test::YuiRecords());

    // A number given beforehand answers the question; without it and without asking, the file
    // is passed over: nothing written, nothing counted.
    ui.messages.clear();
    YuiOptions given;
    given.library = 95;
    r = convert({x}, given);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(output("X.1"), Sj("NetName=ゆいNET\r\nCommand=95\r\n") + test::YuiRecords());
    YuiOptions noQuestion;
    noQuestion.ask = false;
    r = convert({x, input("F3.TXT", test::YuiList())}, noQuestion);
    EXPECT_EQ(r.fileCount, 1);
    EXPECT_EQ(r.skipped, std::vector<std::string>{x});
    EXPECT_EQ(outNames(), (std::vector<std::string>{"F3.TXT", "X.1", "X.TXT"}));
}

TEST_F(ConvertYui, AFailedFileCountsAndLeavesNoOutput)
{
    // An input that cannot be read: counted, its error shown, nothing written, and the next
    // file is converted.
    const std::string missing = dir.file("in/F10.TXT");
    const std::string f11 = input("F11.TXT", test::YuiList());
    ConvertResult r = convert({missing, f11});
    EXPECT_EQ(r.fileCount, 2);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, missing + ": " + std::strerror(ENOENT));
    EXPECT_EQ(ui.messages[0].icon, Icon::None);
    EXPECT_EQ(outNames(), std::vector<std::string>{"F11.TXT"});

    // A write cut short by the file size limit (which stops root too): no file under the name
    // and no temporary file left, the error names the output.
    ui.messages.clear();
    std::string big;
    for (int i = 0; i < 200; ++i) big += test::YuiList();
    const std::string f12 = input("F12.TXT", big);
    {
        const test::FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.ok());
        r = convert({f12});
    }
    EXPECT_EQ(r.fileCount, 1);
    EXPECT_TRUE(r.written.empty());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, dir.file("out/F12.TXT") + ": " + std::strerror(EFBIG));
    EXPECT_EQ(outNames(), std::vector<std::string>{"F11.TXT"});
}
