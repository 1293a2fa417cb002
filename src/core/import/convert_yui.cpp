#include "core/import/convert_yui.h"

#include <cmath>

#include "core/platform/host.h"
#include "core/platform/paths.h"
#include "core/text/codec.h"
#include "core/text/columns.h"
#include "core/platform/line_reader.h"
#include "core/text/sjis.h"

namespace trovel {

namespace {

// The board titles of the ゆいNET libraries. A row covers the libraries first..last; its line is
// "Msg1=00", n in two digits, ": ", the board (F and n in two digits when none is given), six
// blanks, the title, and then, when `digits` is 1 or 2, n - offset in that many full-width
// digits followed by `tail`. Libraries that no row covers have no Msg1 line.
struct Msg1Row {
    int first, last;
    const char* board;
    const char* title;
    int offset;
    int digits;
    const char* tail;
};

constexpr Msg1Row kMsg1Rows[] = {
    {1, 9, "", "ＭＩＤＩ規格の曲データ　－０", 0, 1, "－"},
    {10, 49, "", "ＭＩＤＩ規格の曲データ　－", 0, 2, "－"},
    {50, 50, "", "ＤＴＭ Magazine 専用投稿ボード", 0, 0, ""},
    {51, 55, "", "オリジナル曲のデータコーナー　", 50, 1, ""},
    {56, 56, "", "みんなで作ろう　いろんな曲を", 0, 0, ""},
    {57, 57, "", "打ち込み用部品集「あると便利！」", 0, 0, ""},
    {58, 58, "", "Ｚ-ＭＵＳＩＣ 専用のコーナー", 0, 0, ""},
    {59, 59, "", "ＦＭ音源関係データライブラリ", 0, 0, ""},
    {60, 60, "", "ミュージック・シナプス曲集", 0, 0, ""},
    {61, 65, "", "グラフィックＤＡＴＡ　－０", 60, 1, "－"},
    {66, 68, "", "Ｗｉｎｄｏｗｓ’９５対応ソフト", 65, 1, ""},
    {69, 69, "SAM", "WIN95:ｼｪｱｳｴｱｰ.ｻﾝﾌﾟﾙ版.TEST版.etc", 0, 0, ""},
    {70, 70, "VEN", "WIN95:ﾄﾞﾗｲﾊﾞｰ.DLL.VerUP差分.etc", 0, 0, ""},
    {71, 72, "", "ＰＣ９８・音楽関連ＴＯＯＬ　－", 70, 1, ""},
    {73, 74, "", "Ｗｉｎｄｏｗｓ　ＴＯＯＬ　－", 72, 1, "－"},
    {75, 77, "", "ＰＣ９８・各種ＴＯＯＬ　－", 74, 1, "－"},
    {78, 79, "", "ＡＴ互換機・ＤＯＳ／Ｖ　専用－", 77, 1, ""},
    {80, 81, "", "ＤＯＳ互換・各種汎用ＴＯＯＬ－", 79, 1, ""},
    {82, 82, "", "Ｘ６８０００・ＴＯＯＬ", 0, 0, ""},
    {83, 83, "", "Ｘ６８０００・音楽関連", 0, 0, ""},
    {84, 84, "", "Ｍａｃｉｎｔｏｓｈ", 0, 0, ""},
    {85, 85, "", "テキストデータ", 0, 0, ""},
    {86, 86, "", "ＴＥＳＴ版・暫定版・評価版", 0, 0, ""},
    {87, 87, "", "危険物・掘り出し物・骨董品", 0, 0, ""},
    {88, 88, "", "その他の機種", 0, 0, ""},
    {89, 89, "", "ＯＳ／２（Warp含）関係専用", 0, 0, ""},
    {91, 92, "", "アニメーション・動画　－", 90, 1, "－"},
    {93, 94, "", "ＰＣＭ・サンプリングＤＡＴＡ－", 92, 1, ""},
};

// Full-width digits, three bytes each in UTF-8.
constexpr std::string_view kWideDigits = "０１２３４５６７８９";

std::string WideDigits(int v, int digits)
{
    std::string out;
    for (int place = digits == 2 ? 10 : 1; place >= 1; place /= 10)
        out += kWideDigits.substr(static_cast<std::size_t>((v / place) % 10) * 3, 3);
    return out;
}

std::string TwoDigits(int v) { return std::string(1, static_cast<char>('0' + v / 10 % 10)) + char('0' + v % 10); }

std::string AsciiLower(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Character 40 of an entry that step (a) moves two columns to the right.
const std::string& FullWidthF()
{
    static const std::string f = Sj("Ｆ");
    return f;
}

// The lines of a list are read in blocks that stay in the processor's cache.
constexpr std::size_t kReadBlock = 64 << 10;

// Converts one list; `out` is the memory for its data file, kept from one list to the next.
void ConvertOne(const std::string& input, const std::string& outDir, Host& host, const YuiOptions& options,
                OutputText& out, ConvertResult& result)
{
    const std::string name(FileNamePart(input));
    double n = YuiLibraryFromName(name);
    if (!(n > 0)) {
        if (options.library > 0) {
            n = options.library;
        } else if (!options.ask) {
            result.skipped.push_back(input);
            return;
        } else {
            const std::string prompt = AsciiLower(input) + "\nライブラリ番号が解りません。\n入力してください。";
            while (!(n > 0)) {
                const auto answer = host.inputBox(prompt, "", "");
                n = answer ? sj::NumberOf(*answer) : 0;
            }
        }
    }
    ++result.fileCount;

    LineReader reader(input, kReadBlock);
    if (!reader.ok()) {
        ReportInputError(host, result, reader.error());
        return;
    }
    out.clear();
    out.reserve(static_cast<std::size_t>(reader.size() + reader.size() / 8 + 256));
    out.append(Sj("NetName=ゆいNET\r\n"));
    out.line("Command=" + sj::NumberText(n));
    const std::string msg1 = YuiMsg1Line(n);
    if (!msg1.empty()) out.line(msg1);
    {
        Progress progress(host);
        long long bytes = 0;
        std::string scratch;
        std::string_view line;
        while (reader.next(line)) {
            AppendYuiRecord(line, scratch, out);
            bytes += static_cast<long long>(line.size());
            progress.count(bytes, reader.size());
        }
    }
    // A list that could not be read to its end gives no data file rather than a cut-down one.
    if (!reader.error().empty()) {
        ReportInputError(host, result, reader.error());
        return;
    }
    std::string error;
    const auto path = WriteNewOutput(
        outDir, [&](long k) { return YuiOutputCandidate(name, k); }, out, &error);
    if (!path) {
        ReportInputError(host, result, error);
        return;
    }
    result.written.push_back(*path);
}

}  // namespace

double YuiLibraryFromName(const std::string& name) { return sj::NumberOf(sj::Mid(ToSjis(name), 2)); }

std::string YuiMsg1Line(double n)
{
    if (n != std::trunc(n)) return {};
    for (const Msg1Row& row : kMsg1Rows) {
        if (n < row.first || n > row.last) continue;
        const int v = static_cast<int>(n);
        const std::string nn = TwoDigits(v);
        std::string line = "Msg1=00" + nn + ": " + (*row.board ? std::string(row.board) : "F" + nn) + "      ";
        line += row.title;
        if (row.digits > 0) line += WideDigits(v - row.offset, row.digits) + row.tail;
        return Sj(line);
    }
    return {};
}

bool AppendYuiRecord(std::string_view x, std::string& scratch, OutputText& out)
{
    // An entry: a number in its first 3 characters, ":" as character 4, a "/" after character
    // 2, and more than 41 characters. ("/" is never the second byte of a character, so a byte
    // search finds only real ones.)
    if (x.size() <= 41 || !(sj::NumberOfFirst(x, 3) > 0)) return false;
    const Columns c(x);
    if (c.at(4) != ":") return false;
    const std::size_t slash = x.find('/');
    if (slash == std::string_view::npos) return false;
    const int at = c.position(slash);
    if (at <= 2 || !c.longerThan(41)) return false;

    std::string_view line = x;
    std::size_t first = slash;  // the first "/" of `line`
    // (a) A full-width F as character 40 moves two columns to the right, with the "/" when it
    // stands after it.
    if (c.at(40) == FullWidthF()) {
        scratch.assign(c.left(39));
        scratch += "  ";
        scratch += c.from(40);
        line = scratch;
        if (at > 40) first += 2;
    }
    // (b) A "/" as character 12 (inside the file name) becomes "."; the date's "/" is then the
    // first, and a line without one is no entry.
    if (at == 12) {
        if (line.data() != scratch.data()) scratch.assign(line);
        scratch[first] = '.';
        line = scratch;
        first = line.find('/', first + 1);
        if (first == std::string_view::npos) return false;
    }
    // (c) The number, name and size, five blanks for the download count, and the rest from
    // the date on (two characters before its first "/").
    const Columns r = line.data() == x.data() ? c : Columns(line);
    out.put(r.left(21), Blanks{5}, r.from(r.position(first) - 2), "\r\n");
    return true;
}

std::string YuiOutputCandidate(const std::string& name, long k)
{
    if (k == 0) return name;
    const std::size_t dot = name.find('.');
    return (dot == std::string::npos ? name + "." : name.substr(0, dot + 1)) + std::to_string(k);
}

ConvertResult ConvertYuiFiles(const std::vector<std::string>& inputs, const std::string& outDir, Host& host,
                              const YuiOptions& options)
{
    ConvertResult result;
    OutputText out;
    for (const std::string& input : inputs) ConvertOne(input, outDir, host, options, out, result);
    return result;
}

}  // namespace trovel
