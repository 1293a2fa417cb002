/*
 * Builds the benchmark inputs as strings in memory, computing every line from the arguments alone,
 * with no clock or outside random source. Japanese literals pass through Sj, and lines end in CR
 * LF. NIFTY-Serve library files, logs and packs share one entry-line function, so the same entry
 * reads alike in each. The listing makers write a log in several passes and collect the records of
 * the first pass beside it; later passes change counts or flags, which leaves an import something
 * to update. Only the temporary-folder function touches the disk.
 */
#include "generate.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>

#include "core/text/codec.h"
#include "core/text/sjis.h"

namespace trovel::bench {

std::string MakeNiftyDataFile(int records, unsigned seed)
{
    const std::string words[] = {Sj("通信ソフト"),   Sj("の最新版です。"), Sj("画像ビューア"), Sj("ゲーム"),
                                 Sj("ドキュメント"), Sj("表示プログラム"), Sj("ﾃｷｽﾄｴﾃﾞｨﾀ"),    Sj("ユーティリティ集")};
    std::string out = "NetName=NIFTY-Serve\r\nCommand=FSAMPLE/3\r\n";
    out += "Msg1=" + Sj("＜サンプルフォーラム＞") + "\r\nMsg2=" + Sj("ライブラリ３  ツール") + "\r\n";
    char buf[128];
    // The high bits of the generator: its low bits repeat with a short period.
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int i = records; i >= 1; --i) {
        // The mark goes in front of the line and does not replace its leading blank, so a marked
        // record is one byte longer.
        if (i % 10 == 0) out += '*';
        // The record number wraps at 10000 to keep its four columns: record 10000 shows as 0 here,
        // while its file name still says SMP10000.
        std::snprintf(buf, sizeof buf, " %4d ABC%05u 96/%02u/%02u %7u %4u   SMP%05d.LZH ", i % 10000, next() % 100000,
                      next() % 12 + 1, next() % 28 + 1, next() % 2000000, next() % 1000, i % 100000);
        out += buf;
        for (int w = 0; w < 4; ++w) out += words[next() % 8];
        out += "\r\n";
    }
    return out;
}

std::string MakeSearchLibrary(int records, unsigned seed)
{
    // Includes beginnings of the searched words, such as "Viewe" and "ゲー". No entry starts with
    // "r" or "ム", so two neighbours cannot complete "Viewer" or "ゲーム" by accident; keep that so
    // when adding words.
    static const char* const words[] = {
        "通信ソフト", "の最新版です。",   "画像ビューア", "ゲート",     "ゲー",   "ドキュメント", "表示プログラム",
        "ﾃｷｽﾄｴﾃﾞｨﾀ",  "ユーティリティ集", "ソース付き",   "Tool",       "view",   "Viewe",        "for DOS/V",
        "Windows版",  "ver2.10",          "サンプル",     "データ変換", "説明書", "漢字",         "フォント",
        "音楽",       "Ｓｈｉｆｔ",       "表計算",       "圧縮",       "パッチ", "MAG",          "ﾍﾞｰｼｯｸ"};
    std::mt19937 rng(seed);
    std::string out = "NetName=NIFTY-Serve\r\nCommand=FSAMPLE/" + std::to_string(seed) +
                      "\r\nMsg1=" + Sj("＜サンプルフォーラム＞") + "\r\nMsg2=" + Sj("ライブラリ  ツール") + "\r\n";
    std::string desc;
    char buf[96];
    for (int i = records; i >= 1; --i) {
        std::snprintf(buf, sizeof buf, "%s%5d ABC%05u 96/%02u/%02u %7u %4u   SMP%05d.LZH ", i % 10 == 0 ? "*" : "", i,
                      static_cast<unsigned>(rng() % 100000), static_cast<unsigned>(rng() % 12 + 1),
                      static_cast<unsigned>(rng() % 28 + 1), static_cast<unsigned>(rng() % 2000000),
                      static_cast<unsigned>(rng() % 1000), i);
        desc.clear();
        // One draw from 0 to 999 decides on a searched word: 0 to 4 and 5 to 9 give five chances
        // each, 10 to 12 and 13 to 15 three each, and the other 984 values none. A draw of 7 puts
        // "ゲーム" first.
        const unsigned r = rng() % 1000;
        if (r < 5) desc += "Viewer ";
        else if (r < 10) desc += "ゲーム";
        else if (r < 13) desc += "MIDI ";
        else if (r < 16) desc += "ZIP ";
        for (int w = 0; w < 4; ++w) desc += words[rng() % std::size(words)];
        out += buf + Sj(desc) + "\r\n";
    }
    return out;
}

// Depends on its arguments only, which lets a log and its expected records be built apart and
// still agree. For library 3, entry 100 it gives BEN00100, day 17 (100 % 28 + 1), size 3703 (100 *
// 37 + 3) and file L03E00100.LZH. The line has no line end; callers add it.
std::string NiftyEntryLine(int library, int n, int refs)
{
    static const std::string names[] = {Sj("通信ソフトの最新版です"), Sj("画像ビューア for Windows"),
                                        Sj("ゲーム集 その２"), Sj("表示プログラム改良版")};
    char buf[96];
    std::snprintf(buf, sizeof buf, "%4d  BEN%05d 96/05/%02d %7d %4d   L%02dE%05d.LZH ", n, n % 100000, n % 28 + 1,
                  (n * 37 + library) % 1000000, refs % 10000, library, n);
    return buf + names[static_cast<std::size_t>(n % 4)];
}

std::string MakeNiftyLibraryFile(int library, int entries)
{
    std::string out = "NetName=NIFTY-Serve\r\nCommand=FBENCH/" + std::to_string(library) + "\r\n";
    for (int n = entries; n >= 1; --n) out += NiftyEntryLine(library, n, n % 50) + "\r\n";
    return out;
}

std::string MakeNiftyLog(int libraries, int entries, std::size_t targetBytes)
{
    const std::string forum = Sj("＜ベンチマークフォーラム＞                 FBENCH");
    std::string out = Sj("ようこそNIFTY-Serveへ") + "\r\n" + forum + "\r\nOK>4\r\n";
    // The second pass repeats the listings with one more reference for each tenth entry: entry 120
    // shows 20 (120 % 50), then 21.
    for (int pass = 0; pass < 2; ++pass) {
        for (int lib = 1; lib <= libraries; ++lib) {
            out += Sj("－ LIB " + std::to_string(lib) + " ベンチマーク用ライブラリ －") + "\r\n";
            for (int n = entries; n >= 1; --n)
                out += NiftyEntryLine(lib, n, n % 50 + (pass == 1 && n % 10 == 0 ? 1 : 0)) + "\r\n";
            out += Sj("＞") + "\r\n";
        }
    }
    // Filler only makes a short log longer. Listings that already exceed the target are kept
    // whole, and the last filler line may run past it.
    const std::string screen = Sj("この行は一覧ではない画面の表示です。会議室やお知らせの文章が続きます。") + "\r\n";
    while (out.size() < targetBytes) out += screen;
    return out;
}

std::string MakeNiftyPack(int libraries, std::size_t targetBytes)
{
    std::string out = Sj("＜ベンチマークフォーラム＞                 FBENCH") + "\r\nFORUM>LIB\r\n";
    out += Sj("番号　総数　登録済　最新　　ライブラリ名") + "\r\n";
    char buf[64];
    for (int lib = 1; lib <= libraries; ++lib) {
        std::snprintf(buf, sizeof buf, "%4d %5d %5d  96/05/03  ", lib, lib * 700, lib * 700);
        out += buf + Sj("ベンチマーク用ライブラリ") + "\r\n";
    }
    out += "-------------------------------------------------------------------\r\n";
    // The bytes left after the header are shared out evenly. The target must be larger than the
    // header, as the subtraction is unsigned, and there must be at least one library.
    const std::size_t perLibrary = (targetBytes - out.size()) / static_cast<std::size_t>(libraries);
    for (int lib = 1; lib <= libraries; ++lib) {
        std::snprintf(buf, sizeof buf, "%02d ", lib);
        // Measured from the current size, so each library gets its full share even though the one
        // before ended up to a line late.
        const std::size_t end = out.size() + perLibrary;
        // A large share needs more entries than four digits can number, so after 9999 the numbers
        // go on from 0.
        for (int n = 1; out.size() < end; ++n) out += buf + NiftyEntryLine(lib, n % 10000, n % 50) + "\r\n";
    }
    return out;
}

std::string MakeYuiList(int library, int lines)
{
    const std::string words[] = {Sj("通信ソフト"), Sj("の最新版です。"), Sj("画像ビューア"),
                                 Sj("ゲーム"),     Sj("ドキュメント"),   Sj("ﾃｷｽﾄｴﾃﾞｨﾀ")};
    const std::string wideF = Sj("Ｆ");
    std::string out = Sj("ゆいNET ライブラリ " + std::to_string(library) + " の一覧") + "\r\n";
    out += Sj(" No ファイル名   ｻｲｽﾞ  DL 日   付  ｱｯﾌﾟ者ID コメント") + "\r\n";
    char name[16], line[96];
    for (int i = 1; i <= lines; ++i) {
        // Every seventh file name has its "/" as character 12, every eleventh ID a full-width F
        // as character 40.
        std::snprintf(name, sizeof name, i % 7 == 0 ? "S%06d/LZH" : "S%06d.LZH", i);
        // The ID begins at character 36, after number, name, size, count and date, so the four
        // letters of "ABCD" put the full-width F at 40. Changing a width before it would move the
        // F away.
        const std::string id = i % 11 == 0 ? "ABCD" + wideF + "123" : "BEN" + std::to_string(10000 + i % 90000);
        std::snprintf(line, sizeof line, "%03d:%-12s%4dK%4d 96/%02d/%02d %s ", (i - 1) % 999 + 1, name, i % 2000,
                      i % 100, i % 12 + 1, i % 28 + 1, id.c_str());
        out += line + words[static_cast<std::size_t>(i % 6)] + words[static_cast<std::size_t>((i / 6) % 6)] + "\r\n";
        if (i % 1000 == 0) out += Sj("--- 続く ---") + "\r\n";
    }
    return out;
}

namespace {

// Converted once and returned by reference, which spares a conversion per entry. The number must
// not be negative, since it becomes an index.
const std::string& Comment(int n)
{
    static const std::string words[] = {Sj("通信ソフトの最新版です"), Sj("画像ビューア for Windows"),
                                        Sj("ゲーム集 その２"), Sj("表示プログラム改良版"), Sj("ﾃｷｽﾄｴﾃﾞｨﾀ 漢字対応")};
    return words[static_cast<std::size_t>(n % 5)];
}

const std::string& Screen()
{
    static const std::string s = Sj("この行は一覧ではない画面の表示です。会議室やお知らせの文章が続きます。") + "\r\n" +
                                 Sj("　ご意見、ご要望は運営者までお寄せください。ID:ABC01234") + "\r\n";
    return s;
}

// Adds whole copies of the screen text, so the result can end a little past the wanted size; a
// longer text stays unchanged.
void Pad(std::string& out, std::size_t bytes)
{
    while (out.size() < bytes) out += Screen();
}

}  // namespace

ListingLog MakeNiftyListing(std::size_t bytes)
{
    // The 20 libraries and 9999 entries must match the loops below, and n % 50 the log's first
    // pass, or the records would no longer be those of the log.
    ListingLog log{1, MakeNiftyLog(20, 9999, bytes), {}};
    for (int lib = 1; lib <= 20; ++lib) {
        std::vector<std::string> records;
        for (int n = 9999; n >= 1; --n) records.push_back(NiftyEntryLine(lib, n, n % 50));
        log.libraries.emplace_back("FBENCH/" + std::to_string(lib), std::move(records));
    }
    return log;
}

ListingLog MakePcvanListing(std::size_t bytes)
{
    ListingLog log{2, Sj("＝＝＝ＰＣ－ＶＡＮ＝＝＝  (MAIN)") + "\r\n" + Sj("ベンチマークＳＩＧ  (SIGB)") + "\r\n", {}};
    const std::string comment = Sj("   (ファイルの説明の続きです)");
    const std::string more = Sj("続けますか？(Y/N)=Y");
    char buf[128];
    for (int pass = 0; pass < 2; ++pass) {
        for (int lib = 1; lib <= 20; ++lib) {
            std::vector<std::string> records;
            log.text += Sj("番号=") + std::to_string(lib) + "\r\n" + Sj("ＯＳＬ") + "\r\n" +
                        Sj("番号またはコマンド=2") + "\r\n";
            for (int n = 9999; n >= 1; --n) {
                const int refs = n % 50 + (pass == 1 && n % 10 == 0 ? 1 : 0);
                std::snprintf(buf, sizeof buf, "%4d.L%02dE%04d.LZH   BEN%05d  96/05/%02d   %7d   %7d  ", n, lib, n, n,
                              n % 28 + 1, n * 37 % 1000000, refs);
                log.text += buf + Comment(n) + "\r\n\r\n" + comment + "\r\n";
                // Entries count down, so the first prompt follows 9999 to 9980, a page of 20; the
                // last one follows entry 20.
                if (n % 20 == 0) log.text += more + "\r\n";
                if (pass == 0) {
                    // The record is not a copy of the log line: its columns stand closer together,
                    // and the comment line below the entry is trimmed and joined on after a blank.
                    std::snprintf(buf, sizeof buf, "%4d.L%02dE%04d.LZH BEN%05d 96/05/%02d %7d %7d  ", n, lib, n, n,
                                  n % 28 + 1, n * 37 % 1000000, refs);
                    records.push_back(buf + Comment(n) + " " + std::string(sj::Trim(comment)));
                }
            }
            log.text += Sj("番号またはコマンド=E") + "\r\n";
            if (pass == 0) log.libraries.emplace_back("SIGB/" + std::to_string(lib), std::move(records));
        }
    }
    Pad(log.text, bytes);
    return log;
}

ListingLog MakeYuiListing(std::size_t bytes)
{
    ListingLog log{4, Sj("％％「ゆいＮＥＴの時間制限案内」％％") + "\r\n", {}};
    char buf[128];
    // Passes are added whole until nine tenths of the size is reached, and padding makes up the
    // rest. Their number thus depends on the size, and a small log may lack the later changes.
    for (int pass = 0; log.text.size() < bytes * 9 / 10; ++pass) {
        for (int lib = 1; lib <= 45; ++lib) {
            std::vector<std::string> records;
            std::snprintf(buf, sizeof buf, "%04d: F%d ", lib, lib);
            log.text += buf + Sj("ベンチマーク用ボード") + "\r\n";
            for (int n = 999; n >= 1; --n) {
                const int count = n % 50 + (pass >= 1 && n % 10 == 0 ? 1 : 0);
                // Only the third pass sets the flag; a fourth would list the same entries without
                // it. Entry 300 shows count 0, then 1, then 1 with the flag.
                const char flag = pass == 2 && n % 100 == 0 ? '*' : ' ';
                char file[16];
                std::snprintf(file, sizeof file, "B%02dE%03d.LZH", lib, n);
                std::snprintf(buf, sizeof buf, "%03d:%-12s%4dK%4d 96/05/%02d YUI%05d%c", n, file, n % 2000, count,
                              n % 28 + 1, n, flag);
                const std::string line = buf + Comment(n);
                log.text += line + "\r\n";
                if (pass == 0) records.push_back(line);
            }
            log.text += "READ (N,R,E) :\r\n";
            if (pass == 0) log.libraries.emplace_back(std::to_string(lib), std::move(records));
        }
    }
    Pad(log.text, bytes);
    return log;
}

ListingLog MakeTokyoListing(std::size_t bytes)
{
    ListingLog log{5, Sj("―――― TOKYO  BBS ――――") + "\r\n", {}};
    const std::string rule = "----------------------------------------\r\n";
    char buf[128];
    for (int pass = 0; pass < 3; ++pass) {
        for (int b = 1; b <= 20; ++b) {
            std::vector<std::string> records;
            std::snprintf(buf, sizeof buf, "BOARD%03d", b);
            // Copied out because the entry lines below reuse the buffer.
            const std::string id = buf;
            log.text += rule + Sj("  ベンチマーク用のボードです") + "\r\n" + rule + Sj("  [W]書く [RET]読む") +
                        "\r\n\r\n" + "Direct-Jump: @" + id + "\r\n";
            for (int n = 9999; n >= 1; --n) {
                std::string no = std::to_string(n);
                // Fills the number up to five bytes on the left with 0xA5: 42 gets three of them.
                // It must have at most five digits, or the unsigned difference would wrap.
                no.insert(0, 5 - no.size(), '\xA5');
                const char flag = pass >= 1 && n % 50 == 0 ? '*' : ' ';
                std::snprintf(buf, sizeof buf, "  96-05-%02d %02d:%02d  %c TOK%05d  ", n % 28 + 1, n % 24, n % 60, flag,
                              n);
                const std::string line = no + buf + Comment(n) + Sj(" の話題 ") + "T" + std::to_string(n) + ".LZH";
                log.text += line + "\r\n";
                if (pass == 0) records.push_back(line);
            }
            log.text += "TOK:\\>\r\n";
            if (pass == 0) log.libraries.emplace_back(id, std::move(records));
        }
    }
    Pad(log.text, bytes);
    return log;
}

// Turns one library of a ListingLog into file text. The records must come without line ends; with
// none, just the two header lines result.
std::string DataFileText(const std::string& netName, const std::string& command,
                         const std::vector<std::string>& records)
{
    std::string out = "NetName=" + netName + "\r\nCommand=" + command + "\r\n";
    for (const std::string& r : records) out += r + "\r\n";
    return out;
}

std::string MakeTempFolder()
{
    std::string tmpl = (std::filesystem::temp_directory_path() / "trovel-bench-XXXXXX").string();
    // mkdtemp replaces the six X in place and creates the folder, hence the writable string, which
    // then holds the real path. Removing the folder is left to the caller.
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    return tmpl;
}

}  // namespace trovel::bench
