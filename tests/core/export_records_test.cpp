/*
 * Checks that RecordExporter turns Shift-JIS listing files into TSV, CSV or JSON lines, appended
 * to one buffer that the caller owns. Inputs are built in memory with exact column positions,
 * because the table of networks cuts each record into fields by start column and length. One test
 * compares whole outputs with stored files; the others spell out the expected text for refused
 * files, extreme layouts and repeated headers. The exporter keeps state from one call to the next,
 * so the order of exports within a test affects its output.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "core/data/export_records.h"
#include "core/text/codec.h"
#include "core/text/sjis.h"
#include "support/temp_dir.h"

using namespace trovel;

namespace {

// A listing line (Shift-JIS) with each text placed at its character column (from 1), blanks
// in between.
std::string Line(const std::vector<std::pair<int, std::string>>& parts)
{
    // Padding is counted in characters, not bytes, so Japanese text does not shift later columns.
    // In the TOKYO.DAT record, five characters placed at column 36 end at column 40, so the file
    // name for column 66 gets 66 - 1 - 40 = 25 blanks. Parts must come in ascending column order:
    // a text whose column is already passed is simply appended without a gap.
    std::string s;
    for (const auto& [column, text] : parts) {
        const int len = sj::Len(s);
        if (len < column - 1) s.append(static_cast<std::size_t>(column - 1 - len), ' ');
        s += text;
    }
    return s;
}

std::string File(const std::vector<std::string>& lines)
{
    // The last line is terminated too, and an empty string in the list becomes a blank line in the
    // file.
    std::string s;
    for (const std::string& l : lines) s += l + "\r\n";
    return s;
}

// One data file of each built-in network, a search-result file and a file of a network of
// the user's, in the order exported.
std::vector<std::pair<std::string, std::string>> Inputs()
{
    // Holds a comma and double quotes to exercise the quoting of the output formats. The
    // search-result file uses this record again behind a 16-character prefix; there the mark "*"
    // replaces the leading blank, hence substr(1), so the columns stay in place.
    const std::string nifty1 = Line({{1, "  125"},
                                     {7, "ABC01234"},
                                     {16, "96/05/03"},
                                     {25, "  12345"},
                                     {33, "  12"},
                                     {40, Sj("SAMPLE3.LZH 通信ソフト, \"改良版\"")}});
    // Two records carry bytes that cannot be converted: LIB3.DAT has the lead byte 0x88 with no
    // second byte before the line end, and PCVAN.DAT has the pair 0x85 0x40. The tab and the final
    // backslash in the last LIB3.DAT record test escaping. MYNET.DAT names its network with blanks
    // around it and in lower case, and must still match "MyNet".
    return {
        {"LIB3.DAT", File({"NetName=NIFTY-Serve", "Command=FSAMPLE/3", Sj("Msg1=＜サンプルフォーラム＞"), "*" + nifty1,
                           Line({{1, "  124"},
                                 {7, "XYZ98765"},
                                 {16, "96/05/02"},
                                 {25, "   2048"},
                                 {33, "   7"},
                                 {40, Sj("TEXTED.LZH  ﾃｷｽﾄｴﾃﾞｨﾀ")}}),
                           Line({{1, "  123"}, {7, "ABC01234"}, {16, "96/05/01"}, {25, "    512"}, {33, "  40"}}) +
                               Sj("   BROKEN.LZH  表示") + "\x88",
                           "", "  122 ABC01234 96/05/01      10    1   TAB.LZH\t" + Sj("タブ\\")})},
        {"PCVAN.DAT", File({"NetName=PC-VAN", "Command=SIG1/LIB2",
                            Line({{1, "    1"},
                                  {6, "PCVAN.LZH"},
                                  {19, "PCV01234"},
                                  {28, "96/05/03"},
                                  {37, "  12345"},
                                  {45, "     12"},
                                  {54, Sj("コメント") + "\x85\x40" + Sj("です")}})})},
        {"PEOPLE.DAT",
         File({"NetName=People",
               Line({{1, "   12"}, {7, "96/05/03"}, {16, "    40"}, {24, Sj("PEOPLE.LZH  ピープルの表題")}})})},
        {"YUI.DAT", File({"NetName=" + Sj("ゆいNET"), "Command=LIB3",
                          Line({{1, "  3"},
                                {5, "YUI.LZH"},
                                {17, " 12K"},
                                {22, "  40"},
                                {27, "96/05/03"},
                                {36, "YUI00001"},
                                {45, Sj("ゆいのコメント")}})})},
        {"TOKYO.DAT", File({"NetName=" + Sj("東京BBS"), "Command=B12",
                            Line({{1, "00012"},
                                  {8, "96/05/03"},
                                  {17, "12:34"},
                                  {26, "TKY00001"},
                                  {36, Sj("東京の表題")},
                                  {66, "TOKYO.LZH"}})})},
        {"RESULT.DAT", File({"[ZA200 Search DAT]", "NetName=NIFTY-Serve", Sj("Msg1=検索方法:  データ名"),
                             "FSAMPLE/3       " + nifty1, "FOTHER/12       *" + nifty1.substr(1)})},
        {"MYNET.DAT", File({"NetName= mynet ", "USR001 " + Sj("ｼｮｳﾋﾝの説明")})},
    };
}

NetworkTable Networks()
{
    // A default table already holds the built-in networks, so only the user's network is filled
    // in. With these numbers "USR001 ..." gives the ID from columns 1 to 6 and the data name from
    // column 8 on.
    NetworkTable table;
    Network& mine = table[6];
    mine.name = "MyNet";
    mine.start[kFieldId] = 1;
    mine.length[kFieldId] = 6;
    mine.start[kFieldData] = 8;
    mine.length[kFieldData] = 20;
    return table;
}

std::string Expected(const std::string& name)
{
    return test::ReadBytes(std::string(TROVEL_TEST_DATA) + "/export/" + name);
}

}  // namespace

TEST(Export, OneFileOfEachNetworkInEachFormat)
{
    const NetworkTable networks = Networks();
    const auto inputs = Inputs();
    struct Run {
        ExportOptions options;
        const char* expected;
    };
    for (const Run& run :
         {Run{{ExportFormat::Tsv, true}, "expected.tsv"}, Run{{ExportFormat::Csv, true}, "expected.csv"},
          Run{{ExportFormat::Json, false}, "expected.jsonl"}}) {
        // One exporter and one buffer serve all the inputs of a format, so the stored file also
        // covers what happens between files of different networks.
        RecordExporter exporter(networks, run.options);
        ByteBuffer out;
        std::vector<long long> replaced;
        long long records = 0;
        for (const auto& [name, bytes] : inputs) {
            const ExportedFile r = exporter.exportBytes(bytes, out);
            ASSERT_EQ(r.status, ExportedFile::Status::Written) << name;
            replaced.push_back(r.replacements);
            records += r.records;
        }
        // One replacement each for the broken bytes in LIB3.DAT and PCVAN.DAT; the order follows
        // Inputs().
        EXPECT_EQ(replaced, (std::vector<long long>{1, 1, 0, 0, 0, 0, 0})) << run.expected;
        // LIB3.DAT counts 5 because its blank line is a record as well; the lines before the
        // listing, such as NetName and Msg1, are not counted.
        EXPECT_EQ(records, 5 + 1 + 1 + 1 + 1 + 2 + 1);
        const std::string expected = Expected(run.expected);
        // A mismatch saves the actual bytes for comparison with a diff tool instead of printing
        // them. The failure is not fatal, so the remaining formats are still checked.
        if (std::string_view(out) != expected) {
            const auto actual = std::filesystem::temp_directory_path() / (std::string(run.expected) + ".actual");
            std::ofstream(actual, std::ios::binary) << std::string_view(out);
            ADD_FAILURE() << run.expected << " differs; the output is in " << actual;
        }
    }
}

TEST(Export, FilesThatCannotBeExported)
{
    const NetworkTable networks;
    RecordExporter exporter(networks, {ExportFormat::Json, false});
    ByteBuffer out;
    // Text put in beforehand shows that a refused file neither adds to the buffer nor clears what
    // earlier exports left there.
    out.append("kept", 4);
    // A network the table does not hold, and no network line at all.
    for (const std::string bytes : {"NetName=NIFTY\r\n  1 x\r\n", "  1 x\r\n", ""}) {
        // "NIFTY" is only the beginning of "NIFTY-Serve", so the first case also shows that a
        // partial name does not match.
        const ExportedFile r = exporter.exportBytes(bytes, out);
        EXPECT_EQ(r.status, ExportedFile::Status::UnknownNetwork) << bytes;
        EXPECT_EQ(std::string_view(out), "kept");
    }
    // A later network line overrides an earlier one, as when the file is opened.
    EXPECT_EQ(exporter.exportBytes("NetName=NIFTY-Serve\r\n  1 x\r\nNetName=NIFTY\r\n", out).status,
              ExportedFile::Status::UnknownNetwork);

    test::TempDir dir;
    // The file is never created, so reading fails; the error must name the path.
    const ExportedFile missing = exporter.exportFile(dir.file("NONE.DAT"), out);
    EXPECT_EQ(missing.status, ExportedFile::Status::Unreadable);
    EXPECT_NE(missing.error.find(dir.file("NONE.DAT")), std::string::npos) << missing.error;
    const ExportedFile unknown = exporter.exportFile(dir.write("X.DAT", "NetName=Nowhere\r\n"), out);
    EXPECT_EQ(unknown.error, dir.file("X.DAT") + ": ネット名が登録されていないため書き出しません。");
    EXPECT_EQ(std::string_view(out), "kept");
}

TEST(Export, ALayoutOfTheUsersMayHoldAnyNumbers)
{
    NetworkTable networks;
    Network& odd = networks[7];
    odd.name = "Odd";
    // Both arrays are indexed by field. Adding start and length would overflow an int for the data
    // name (2147483647 + 2147483647) and for the date (1 + 2147483647), so the end of a field must
    // not be computed that way. The number column is written even with start 0, as 0, whereas the
    // file name with start 0 loses its column.
    odd.start = {0, 2147483647, 3, 1, -5, 2, 0};
    odd.length = {0, 2147483647, -1, 2147483647, 4, 0, 9};
    RecordExporter exporter(networks, {ExportFormat::Tsv, true});
    ByteBuffer out;
    ASSERT_EQ(exporter.exportBytes("NetName=Odd\r\nabcdef\r\n", out).status, ExportedFile::Status::Written);
    // Data name beyond the record, ID of no characters, the date to the end, a size starting
    // before the record is left out, the count of no characters; no file name.
    EXPECT_EQ(std::string_view(out),
              "number\tdata_name\tid\tdate\treferences\trecord\tmark\n0\t\t\tabcdef\t\tabcdef\t\n");
}

TEST(Export, TheHeaderComesAgainOnlyWhenTheColumnsChange)
{
    const NetworkTable networks;
    RecordExporter exporter(networks, {ExportFormat::Tsv, true});
    ByteBuffer out;
    // The record is too short for any field but the number, so the other fields come out empty,
    // while the record column keeps the line with its leading blanks.
    const std::string nifty = "NetName=NIFTY-Serve\r\n  1 A\r\n";
    exporter.exportBytes(nifty, out);
    exporter.exportBytes(nifty, out);
    exporter.exportBytes("NetName=People\r\n  2 B\r\n", out);
    exporter.exportBytes(nifty, out);
    const std::string all = "number\tdata_name\tid\tdate\tsize\treferences\tfile_name\trecord\tmark\n";
    // People has no id and size columns, and that difference brings on a new header.
    const std::string people = "number\tdata_name\tdate\treferences\tfile_name\trecord\tmark\n";
    // Four exports give three headers: the second NIFTY-Serve file follows one with the same
    // columns, but the last comes after People and needs its header again.
    EXPECT_EQ(std::string_view(out), all + "1\t\t\t\t\t\t\t  1 A\t\n1\t\t\t\t\t\t\t  1 A\t\n" + people +
                                         "2\t\t\t\t\t  2 B\t\n" + all + "1\t\t\t\t\t\t\t  1 A\t\n");
}
