// Small ゆいNET 999 lists and PACK13000 files, written from UTF-8 lines, with the data files they
// convert to, for the tests of the conversions in core and in trovel-cli.
#pragma once

#include <string>
#include <vector>

#include "core/text/codec.h"
#include "support/listing.h"

namespace trovel::test {

// Shift-JIS text of UTF-8 lines, each followed by the matching line end ("" for none).
inline std::string TextWithEnds(const std::vector<std::pair<std::string, std::string>>& lines)
{
    std::string out;
    for (const auto& [line, end] : lines) out += ToSjis(line) + end;
    return out;
}

inline std::string CrLf(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& l : lines) out += ToSjis(l) + "\r\n";
    return out;
}

// A 999 list: entries of every kind the conversion tells apart, with mixed line ends.
inline std::string YuiList()
{
    return TextWithEnds({
        {"ゆいNET ライブラリ 50 の一覧", "\r\n"},
        {"001:SAMPLE01.LZH 123K  12 96/05/03 ABC01234 テスト用のデータ", "\r\n"},
        // a full-width F as character 40
        {"002:SAMPLE02.LZH  45K   3 96/05/04 ABCDＦ123 データ", "\n"},
        // "/" as character 12
        {"003:ABCDEFG/LZH   45K   3 96/05/05 XYZ00001 スラッシュ", "\r"},
        // "/" as character 12 and no date
        {"004:ABCDEFG/LZH   45K   3 no date in this line, only text", "\r\n"},
        // a file name in double-byte characters: columns count characters
        {"005:ゲーム集.LZH      99K   1 96/05/06 ABC01234 日本語の説明", "\r\n"},
        {"006:A.LZH 1K 96/05/03 ABC01234 short", "\r\n"},                // 41 characters or fewer
        {"007 SAMPLE07.LZH 123K  12 96/05/03 ABC01234 テスト", "\r\n"},  // no ":" as character 4
        {"1/8:SAMPLE08.LZH 123K  12 96/05/03 ABC01234 テスト", "\r\n"},  // the first "/" too early
        {"009:SAMPLE09.LZH   7K   2 96/05/07 ABC01234 最後の行", ""},
    });
}

// The record lines YuiList() converts to.
inline std::string YuiRecords()
{
    return CrLf({
        "001:SAMPLE01.LZH 123K     96/05/03 ABC01234 テスト用のデータ",
        "002:SAMPLE02.LZH  45K     96/05/04 ABCD  Ｆ123 データ",
        "003:ABCDEFG.LZH   45K     96/05/05 XYZ00001 スラッシュ",
        "005:ゲーム集.LZH      99K     96/05/06 ABC01234 日本語の説明",
        "009:SAMPLE09.LZH   7K     96/05/07 ABC01234 最後の行",
    });
}

inline const char* const kYui50Head =
    "NetName=ゆいNET\r\nCommand=50\r\nMsg1=0050: F50      ＤＴＭ Magazine 専用投稿ボード\r\n";

// A NIFTY-Serve body line of library `lib`: its number, a blank, and an entry line.
inline std::string NiftyBody(int lib, int n)
{
    char no[8];
    std::snprintf(no, sizeof no, "%02d ", lib);
    return no + ToUtf8(NiftyEntry(n, "ABC01234", 1000 + n, 10, "TOOL.LZH ツール"));
}
inline std::string NiftyRecord(int n) { return ToUtf8(NiftyEntry(n, "ABC01234", 1000 + n, 10, "TOOL.LZH ツール")); }

inline const char* const kForum = "＜サンプルフォーラム＞                FSAMPLE";

// A NIFTY-Serve pack with list lines of libraries 1, 2, 12, 31 (beyond the list) and 2 again.
inline std::string NiftyPack()
{
    return CrLf({
        kForum,
        "FORUM>LIB",
        "番号　総数　登録済　最新　　ライブラリ名",
        "   1   120   120  96/05/03  ツール",
        "   2    80    80  96/05/02  ゲーム",
        "  12    10    10  96/04/30  その他",
        "  31     5     5  96/04/01  範囲外",
        "   2    99    99  96/01/01  二度目",
        "------------------------------------------",
        NiftyBody(1, 5),
        NiftyBody(1, 4),
        NiftyBody(2, 3),
        NiftyBody(12, 1),
        NiftyBody(5, 1),   // no list line
        NiftyBody(31, 1),  // beyond the list
        "   1 no library number in the first two characters",
        "",
    });
}

inline std::string NiftyPackFile(int lib, const std::string& listLine, const std::vector<int>& entries)
{
    std::vector<std::string> lines = {"NetName=NIFTY-Serve", "Command=FSAMPLE/" + std::to_string(lib),
                                      std::string("Msg1=") + kForum, "Msg2=" + listLine};
    for (int n : entries) lines.push_back(NiftyRecord(n));
    return CrLf(lines);
}

// A PC-VAN entry as the pack shows it after the path's "/#": number 1..4, two blanks, 38
// characters, a separator at 45 and the comment from 46.
inline std::string PcvanTail(const char* number, const char* file, const char* comment = "ツール集です")
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s  %-12s ABC01234 96/05/03 12345  |", number, file);
    return buf + std::string(comment);
}
// The record it converts to: the number with blanks for its leading zeros, ".", characters
// 7..44, nine blanks and the comment.
inline std::string PcvanRecord(const char* number, const char* file, const char* comment = "ツール集です")
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%4s.%-12s ABC01234 96/05/03 12345           ", number, file);
    return buf + std::string(comment);
}

inline std::string PcvanPack()
{
    return CrLf({
        "SIGX/3/5/#" + PcvanTail("0012", "SAMPLE01.LZH"),
        "SIGX/3/5/#" + PcvanTail("0003", "SAMPLE02.LZH"),
        "SIGX/3/5/#" + PcvanTail("0004", "README.DOC"),  // a document
        "SIGX/3/5/#" + PcvanTail("0005", "readme.doc"),
        "SIGX/3/5/#" + PcvanTail("0100", "SAMPLE03.LZH", "説明は　ＢＩＧ．ＴＸＴ　と　BIG.DOC にあります"),
        "その他の行",
        "/#0001  not a library line",
        "SIGX/12/34/5/#" + PcvanTail("0001", "OTHER.LZH"),
        "SIGX/3/5/#" + PcvanTail("0007", "AGAIN.LZH"),
    });
}

inline std::string PcvanFile(const std::string& path, const std::vector<std::string>& records)
{
    std::vector<std::string> lines = {"NetName=PC-VAN", "Command=" + path, "Msg1=" + path};
    lines.insert(lines.end(), records.begin(), records.end());
    return CrLf(lines);
}

inline std::string TokyoPack()
{
    return CrLf({
        "東京BBS ボード一覧",
        "◆ サンプルボード ◆",
        "Sig-Address: SAMPLE",
        "Direct-Jump : @BOARD01  (ボード)",
        "No.==  Date==== Time== = Id======  Title=====［[W]WRITE [RET]READ [?]HELP］",
        ToUtf8(TokyoEntry(12)),
        ToUtf8(TokyoEntry(11, true)),  // deleted
        "   ",
        "  TOK:\\>  ",
        ToUtf8(TokyoEntry(10)),
    });
}

inline std::string TokyoFile()
{
    return CrLf({"NetName=東京BBS", "Command=BOARD01", "Msg1=◆ サンプルボード ◆", ToUtf8(TokyoEntry(12)), "TOK:\\>",
                 ToUtf8(TokyoEntry(10))});
}

inline std::string PeoplePack() { return CrLf({"お知らせ", "=== PEOPLE SAMPLE.LIB", "1996/05/03  10  話題"}); }

}  // namespace trovel::test
