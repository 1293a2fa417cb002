/*
 * Builds random but repeatable import cases: data files, the logs to import into them, and whether
 * new libraries are declined. For each network chosen, a list of true entries is drawn per
 * library. The data file is written from an aged copy of that list and the logs from the list
 * itself with gaps, repeats and noise, so the two disagree in controlled ways. Text for the logs
 * passes through LogText, which damages some lines and line ends. One generator seeded by the
 * caller runs through all of it, so adding, dropping or reordering a draw changes everything that
 * comes after it.
 */
#include "import_cases.h"

#include <algorithm>
#include <cstdio>
#include <random>

#include "core/text/codec.h"
#include "core/text/sjis.h"

namespace trovel::bench {

namespace {

class Rng {
public:
    // The sequence depends on the seed alone, but the standard leaves the distributions to the
    // library, so another standard library may turn the same seed into another case.
    explicit Rng(unsigned seed) : g_(seed) { }
    // A whole number in [lo, hi].
    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(g_); }
    // The draw lies in [0, 1), so a chance of 0 never comes true and a chance of 1 does.
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(g_) < p; }
    template <class T> const T& pick(const std::vector<T>& v)
    {
        // The list must not be empty, as the range would then be 0 to -1. The result refers into
        // the list and is valid only as long as the list is.
        return v[static_cast<std::size_t>(between(0, static_cast<int>(v.size()) - 1))];
    }

private:
    std::mt19937 g_;
};

std::string Format(const char* fmt, auto... args)
{
    // Anything beyond 255 bytes is cut. The line builders append the description after the call,
    // so its length does not count against this limit.
    char buf[256];
    std::snprintf(buf, sizeof buf, fmt, args...);
    return buf;
}

// The byte offsets at which the characters of a Shift-JIS text begin, and its end.
std::vector<std::size_t> Starts(const std::string& s)
{
    // N characters give N + 1 offsets, so character k spans at[k] to at[k + 1]. An ASCII letter, a
    // two-byte character and another letter give 0, 1, 3, 4.
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < s.size(); i += sj::CharBytes(s, i)) at.push_back(i);
    at.push_back(s.size());
    return at;
}

// Characters that put a line's columns off when counted in bytes, trail bytes that look like
// ASCII, and bytes that are no character of their own.
const std::vector<std::string>& OddCharacters()
{
    static const std::vector<std::string> odd = {Sj("表"), Sj("ソ"), Sj("能"), Sj("Ａ"), Sj("＞"), Sj("＊"),
                                                 Sj("　"), Sj("－"), "\xB1",   "\xA5",   "\x80",   "\xFD",
                                                 "@",      "*",      " ",      ".",      "/",      ")"};
    return odd;
}

// A line bent out of shape in one of the ways a real log shows now and then.
std::string Twist(Rng& r, std::string line)
{
    const std::vector<std::size_t> at = Starts(line);
    const std::size_t chars = at.size() - 1;
    // An empty line has the single offset 0 and k is 0, so inserting and cutting still work.
    // Replacing and erasing need at[k + 1] and are therefore guarded by chars > 0.
    const std::size_t k = chars == 0 ? 0 : static_cast<std::size_t>(r.between(0, static_cast<int>(chars) - 1));
    const std::string& odd = r.pick(OddCharacters());
    switch (r.between(0, 7)) {
    case 0:  // a character replaced
        if (chars > 0) line.replace(at[k], at[k + 1] - at[k], odd);
        break;
    case 1:  // a character inserted
        line.insert(at[k], odd);
        break;
    case 2:  // a character lost
        if (chars > 0) line.erase(at[k], at[k + 1] - at[k]);
        break;
    case 3:  // the line cut
        // k is at most the last character, so a cut takes at least that one. With k at 0 the line
        // becomes empty.
        line.resize(at[k]);
        break;
    case 4:  // blanks around it
        line = std::string(static_cast<std::size_t>(r.between(0, 2)), ' ') + line +
               std::string(static_cast<std::size_t>(r.between(0, 3)), ' ');
        break;
    case 5:  // a lead byte at its end
        // The byte has no second half, so the line end added later stands where a reader would
        // look for it.
        line += '\x82';
        break;
    case 6:  // the case of a letter changed
        // Changes one letter only, the first ASCII letter at or after character k, and leaves the
        // line as it is when there is none.
        for (std::size_t i = at[k]; i < line.size(); ++i) {
            // Second bytes can fall in the range of ASCII letters: ア is 83 41, and 41 is also 'A'.
            // Stepping over both bytes keeps the character whole.
            if (sj::CharBytes(line, i) == 2) {
                ++i;
                continue;
            }
            const char c = line[i];
            if (c >= 'a' && c <= 'z') line[i] = static_cast<char>(c - 32);
            else if (c >= 'A' && c <= 'Z') line[i] = static_cast<char>(c + 32);
            else continue;
            break;
        }
        break;
    default:  // a TAB
        line.insert(at[k], "\t");
        break;
    }
    return line;
}

// The text of a log: lines with CR LF mostly, a lone LF or CR now and then, and a line bent out
// of shape at the rate `twist`.
class LogText {
public:
    // Holds a reference to the caller's generator, so its draws mix with the caller's in one
    // sequence and the generator must outlive it.
    LogText(Rng& r, double twist) : r_(r), twist_(twist) { }
    void line(const std::string& l)
    {
        text_ += r_.chance(twist_) ? Twist(r_, l) : l;
        // Of the 4 percent of lines without CR LF, half end in LF and half in CR, about 2 percent
        // each.
        text_ += r_.chance(0.96) ? "\r\n" : r_.chance(0.5) ? "\n" : "\r";
    }
    // Neither damaged nor given an odd line end. The opening line of each network's log goes
    // through here, so the text that names the network stays intact.
    void raw(const std::string& l) { text_ += l + "\r\n"; }
    // The finished text; now and then its last line has no end.
    std::string finish()
    {
        // Takes away every line end at the back, so blank last lines disappear along with the end
        // of the last line that has text.
        if (r_.chance(0.2) && !text_.empty()) {
            while (!text_.empty() && (text_.back() == '\n' || text_.back() == '\r')) text_.pop_back();
        }
        return text_;
    }

private:
    Rng& r_;
    double twist_;
    std::string text_;
};

const std::vector<std::string>& ScreenLines()
{
    // Lines that are no entries, some of them close to one: long enough, or beginning with a
    // number or a star. The blank line is listed twice and so comes up twice as often as any
    // other.
    static const std::vector<std::string> lines = {
        Sj("この行は一覧ではない画面の表示です。会議室やお知らせの文章が続きます。"),
        Sj("　ご意見、ご要望は運営者までお寄せください。ID:ABC01234"),
        Sj("続けますか？"),
        "",
        "",
        "OK",
        Sj("ﾃｷｽﾄｴﾃﾞｨﾀ 漢字対応の表示プログラムについてのお知らせです。よろしくお願いします。"),
        "1234  this line begins with a number but has no columns of a listing at all, none",
        "*** notice ***  the line begins with a star and is long enough to be looked at",
    };
    return lines;
}

const std::vector<std::string>& Descriptions()
{
    // The one-letter and the empty description make entries that stop at or just after their fixed
    // columns.
    static const std::vector<std::string> d = {Sj("通信ソフトの最新版です"), Sj("画像ビューア for Windows"),
                                               Sj("ゲーム集 その２"),        Sj("表示プログラム改良版"),
                                               Sj("ﾃｷｽﾄｴﾃﾞｨﾀ 漢字対応"),     "x",
                                               Sj("ソフト能力表"),           ""};
    return d;
}

// One entry of a library as the truth the listings and the data files are drawn from.
struct Entry {
    // The ranges drawn in MakeEntries fit the column widths of the NIFTY-Serve and PC-VAN lines: a
    // size of at most 2000000 has seven digits and fills a %7d exactly.
    int number;
    std::string id;
    int day;
    int size;
    int refs;
    std::string name;
    std::string text;  // description or comment
    bool flagged = false;
};

std::vector<Entry> MakeEntries(Rng& r, int maxNumber)
{
    std::vector<Entry> out;
    // maxNumber must be at least 3. Numbers fall from top to 1 without repeats, with about 15
    // percent left out. All of them can be left out, so callers have to cope with an empty list.
    const int top = r.between(3, maxNumber);
    for (int n = top; n >= 1; --n) {
        if (r.chance(0.15)) continue;
        Entry e;
        e.number = n;
        e.id = Format("ABC%05d", r.between(0, 99999));
        e.day = r.between(1, 28);
        e.size = r.between(0, 2000000);
        e.refs = r.between(0, 120);
        e.name = Format("F%05d.LZH", r.between(0, 99999));
        e.text = r.pick(Descriptions());
        out.push_back(e);
    }
    return out;
}

// An entry as the data file had it: the count smaller or greater, now and then another ID.
Entry Older(Rng& r, Entry e)
{
    // A change of -3 here makes the listing show three more than the data file, while +1 or +2
    // makes the file the greater. The count stops at 0.
    if (r.chance(0.4)) e.refs = std::max(0, e.refs + r.between(-3, 2));
    if (r.chance(0.05)) e.id = Format("XYZ%05d", r.between(0, 99999));
    if (r.chance(0.03)) e.text = r.pick(Descriptions());
    return e;
}

// The data file of a library: the truth as it was, some records missing, some that the
// listing no longer shows, marks, and now and then records out of order.
std::string DataFile(Rng& r, const std::string& netName, const std::string& command, const std::vector<Entry>& truth,
                     std::string (*record)(const Entry&), std::string header = {})
{
    // The record function gives the lines the layout of the network, so the ageing and shuffling
    // here are shared by all four.
    std::vector<std::string> lines;
    for (const Entry& e : truth) {
        if (r.chance(0.1)) continue;
        lines.push_back(record(Older(r, e)));
        if (r.chance(0.05)) {
            // The extra record keeps the number of the one before it and differs in the ID alone,
            // so the file holds the same number twice.
            Entry gone = e;
            gone.id = "GONE0001";
            lines.push_back(record(gone));
        }
    }
    // Entries come with falling numbers, so the swap puts two of them out of place, while the
    // reversal below turns the whole file to rising numbers.
    if (r.chance(0.1) && lines.size() > 2) std::swap(lines[0], lines[lines.size() - 1]);
    if (r.chance(0.1)) std::reverse(lines.begin(), lines.end());
    // The extra header is inserted as it is and must bring its own CR LF, as the Msg1 line of the
    // NIFTY-Serve files does.
    std::string out = "NetName=" + netName + "\r\nCommand=" + command + "\r\n" + header;
    for (const std::string& l : lines) out += (r.chance(0.2) ? "*" : "") + l + "\r\n";
    return out;
}

// ---- NIFTY-Serve

std::string NiftyLine(const Entry& e)
{
    // Listing and data file share this form, which is why NiftyRecord just passes the entry on.
    // Entry 7 begins with three blanks, the 7 and two more blanks, which puts the ID at byte 6.
    return Format("%4d  %-8s 96/05/%02d %7d %4d   %s ", e.number, e.id.c_str(), e.day, e.size, e.refs, e.name.c_str()) +
           e.text;
}

const std::vector<std::string>& NiftyLeaving()
{
    // The second and the last line differ only in their blanks, four against three between title
    // and name, so a reader that depends on the gap treats them differently.
    static const std::vector<std::string> l = {Sj("ファイルファインダー    FILEFIND"),
                                               "FGAL File Finder    FGALFF",
                                               "  Windows File Finder    WINFF  ",
                                               "IBM File Finder    IBMFF",
                                               Sj("電子メール（1:受信　2:送信　3:送信簿　0:その他　E:終了）"),
                                               "FGAL File Finder   FGALFF"};
    return l;
}

void NiftyNoise(Rng& r, LogText& log)
{
    // Cases 0 to 3 take one draw in ten each. The other six go to ordinary screen lines.
    switch (r.between(0, 9)) {
    case 0: log.line(r.pick(NiftyLeaving())); break;
    case 1: log.line(Sj("＞SET ") + "PAGE 0"); break;
    case 2: log.line(Sj("＞set")); break;
    case 3: log.line(Sj("データライブラリ　メニュー")); break;
    default: log.line(r.pick(ScreenLines())); break;
    }
}

struct NiftyLibrary {
    int forum, number;
    std::vector<Entry> truth;
};

// One listing of a library: the screens that lead to it, then its entries from some place on.
void NiftyListing(Rng& r, LogText& log, const NiftyLibrary& lib, int& forumShown)
{
    const std::string command = Format("FTEST%d", lib.forum);
    // forumShown carries the forum last announced in this log from one listing to the next. The
    // heading may be left out only while the forum stays the same, since nothing else in the
    // listing names it.
    if (forumShown != lib.forum || r.chance(0.3)) {
        log.line(Sj("＜テストフォーラム" + std::to_string(lib.forum) + "＞") + "              " +
                 (r.chance(0.2) ? Format("ftest%d", lib.forum) : command));
        forumShown = lib.forum;
        switch (r.between(0, 3)) {
        case 0: log.line("OK>4"); break;
        case 1: log.line(Sj("＞") + "4"); break;
        case 2: log.line(Format("FORUM>%d", r.between(1, 5))); break;
        default: break;
        }
    }
    // Five draws lead to four ways of entering the library: its heading, a menu with an answer, a
    // bare number followed by the heading, or the LIB prompt alone.
    switch (r.between(0, 4)) {
    case 0:
    case 1: log.line(Sj("－ LIB " + std::to_string(lib.number) + " テスト用ライブラリ －")); break;
    case 2: {
        log.line(Sj("番号　総数　登録済　最新　　ライブラリ名"));
        // The menu shows libraries 1 to 4 at most and is drawn without regard to lib.number, so
        // the answer below can name one that is not on it.
        const int shown = r.between(1, 4);
        for (int k = 1; k <= shown; ++k)
            log.line(Format("%4d %5d %5d  96/05/03  ", k, k * 7, k * 7) + Sj("ライブラリ"));
        log.line(Sj("番号　総数　登録済　最新　　ライブラリ名"));
        log.line(r.chance(0.5) ? Sj("＞") + std::to_string(lib.number) : Format("LIB>%d", lib.number));
        break;
    }
    case 3:
        log.line(Sj("データライブラリ"));
        log.line(Format("%d", lib.number));
        log.line(Sj("－ LIB " + std::to_string(lib.number) + " －"));
        break;
    default: log.line(Format("LIB>%d", lib.number)); break;
    }
    // The listing starts somewhere in the first third: 30 entries allow a start from 0 to 10. With
    // no entries it starts at 0 and the loop does not run.
    std::size_t from = static_cast<std::size_t>(r.between(0, std::max(0, static_cast<int>(lib.truth.size()) / 3)));
    for (std::size_t i = from; i < lib.truth.size(); ++i) {
        if (r.chance(0.08)) continue;
        // A copy, so that clearing the description does not change the truth later listings are
        // drawn from.
        Entry e = lib.truth[i];
        if (r.chance(0.02)) e.text.clear();  // 40 characters or fewer
        log.line(NiftyLine(e));
        if (r.chance(0.03)) log.line("");
        if (r.chance(0.02)) log.line(Sj("続けますか？"));
        if (r.chance(0.01)) NiftyNoise(r, log);
        // The previous entry may have been skipped by the draw above. In that case this line is no
        // repeat but its first appearance, out of order.
        if (r.chance(0.01) && i > 0) log.line(NiftyLine(lib.truth[i - 1]));  // listed again
        if (r.chance(0.02)) break;                                           // broken off
    }
    log.line(Sj("＞"));
}

std::string NiftyRecord(const Entry& e) { return NiftyLine(e); }

void AddNifty(Rng& r, ImportCase& c, int logs)
{
    std::vector<NiftyLibrary> libs;
    const int count = r.between(1, 5);
    for (int k = 0; k < count; ++k) {
        // Braced initialisers are evaluated from left to right, which fixes the order of the draws
        // for forum and number.
        NiftyLibrary lib{r.between(1, 2), r.chance(0.1) ? r.between(30, 33) : r.between(1, 9), {}};
        lib.truth = MakeEntries(r, 60);
        libs.push_back(lib);
        // The other 30 percent of the libraries get no data file, so a log that lists one brings
        // the import a library it has no file for.
        if (r.chance(0.7)) {
            const std::string command = Format(r.chance(0.2) ? "ftest%d/%d" : "FTEST%d/%d", lib.forum, lib.number);
            c.dataFiles.emplace_back(
                Format("N%d_%d.DAT", lib.forum, lib.number),
                DataFile(r, "NIFTY-Serve", command, lib.truth, NiftyRecord, "Msg1=" + Sj("古い見出し") + "\r\n"));
        }
    }
    for (int l = 0; l < logs; ++l) {
        LogText log(r, 0.02);
        log.raw(r.chance(0.5) ? Sj("ようこそNIFTY-Serveへ") : "  NIFTY-Serve     TOP");
        // Forums are numbered 1 and 2, so 0 matches none and the first listing of each log writes
        // its heading.
        int forumShown = 0;
        const int listings = r.between(1, 6);
        for (int k = 0; k < listings; ++k) {
            NiftyListing(r, log, r.pick(libs), forumShown);
            for (int n = r.between(0, 3); n > 0; --n) NiftyNoise(r, log);
        }
        c.logs.emplace_back(Format("NIFTY%d.LOG", l), log.finish());
    }
}

// ---- PC-VAN

std::string PcvanListed(const Entry& e, const std::string& name)
{
    // The name is passed apart from the entry so that a listing can show another one. The gaps are
    // wider than in PcvanRecord, so the columns of the two forms do not line up.
    return Format("%4d.%-12s   %-8s  96/05/%02d   %7d   %7d  ", e.number, name.c_str(), e.id.c_str(), e.day, e.size,
                  e.refs) +
           e.text;
}

std::string PcvanRecord(const Entry& e)
{
    std::string r =
        Format("%4d.%-12s %-8s 96/05/%02d %7d %7d  ", e.number, e.name.c_str(), e.id.c_str(), e.day, e.size, e.refs) +
        e.text;
    // Entries whose number is no multiple of 3 carry the name again in brackets: 4 does and 6 does
    // not. PcvanListing prints its bracketed line by the same rule, so file and log agree.
    if (e.number % 3 != 0) r += " (" + e.name + ")";
    return r;
}

struct PcvanLibrary {
    int sig, step, leaf;
    std::vector<Entry> truth;
};

void PcvanListing(Rng& r, LogText& log, const PcvanLibrary& lib, int& sigShown)
{
    // Works as forumShown does for NIFTY-Serve: the heading is left out only when the previous
    // listing of this log had the same sig.
    if (sigShown != lib.sig || r.chance(0.3)) {
        log.line(Sj("テストＳＩＧ" + std::to_string(lib.sig)) + Format("  (SIGT%d)", lib.sig));
        sigShown = lib.sig;
        if (r.chance(0.2)) log.line(Sj("メール") + "  (MAIL)");
    }
    log.line(Sj("番号=") + std::to_string(lib.step));
    if (r.chance(0.2)) log.line("");
    log.line(Sj("ＯＳＬ"));
    // Other numbers are answered at the prompt before the one that counts, so the last answer
    // ahead of the entries is the leaf of this library.
    if (r.chance(0.2)) {
        log.line(Sj("番号またはコマンド=") + "9");
        log.line(Sj("番号またはコマンド=") + (r.chance(0.5) ? "E" : "e"));
    }
    if (r.chance(0.1)) log.line(Sj("番号またはコマンド=") + "25");
    log.line(Sj("番号またはコマンド=") + std::to_string(lib.leaf));
    for (std::size_t i = static_cast<std::size_t>(r.between(0, static_cast<int>(lib.truth.size()) / 3));
         i < lib.truth.size(); ++i) {
        if (r.chance(0.08)) continue;
        const Entry& e = lib.truth[i];
        // The same entry number appears first under READ.DOC and then, four times in five, under
        // its own name. Otherwise READ.DOC is the only name on an entry line.
        if (r.chance(0.05)) {
            log.line(PcvanListed(e, "READ.DOC"));
            if (r.chance(0.8)) log.line(PcvanListed(e, e.name));
        } else {
            log.line(PcvanListed(e, e.name));
        }
        // Up to two blank lines separate an entry from its bracketed name, so the name is not at a
        // fixed distance.
        for (int n = r.between(0, 2); n > 0; --n) log.line("");
        if (e.number % 3 != 0 || r.chance(0.1)) {
            log.line("    (" + e.name + ")");
        } else if (r.chance(0.1)) {
            log.line(r.pick(ScreenLines()));
        }
        if (r.chance(0.03)) log.line(Sj("続けますか？(Y/N)=Y"));
        if (r.chance(0.02)) break;
    }
    if (r.chance(0.5)) log.line(Sj("番号またはコマンド=E"));
}

void AddPcvan(Rng& r, ImportCase& c, int logs)
{
    std::vector<PcvanLibrary> libs;
    const int count = r.between(1, 4);
    for (int k = 0; k < count; ++k) {
        PcvanLibrary lib{r.between(1, 2), r.between(1, 4), r.chance(0.1) ? 12 : r.between(1, 3), {}};
        lib.truth = MakeEntries(r, 40);
        libs.push_back(lib);
        if (r.chance(0.7)) {
            std::string command = Format("SIGT%d/%d", lib.sig, lib.step);
            // Leaf 12 turns SIGT2/3 into SIGT2/3/1. Leaves 1 to 3 add nothing, so they do not show
            // in the command.
            if (lib.leaf >= 10) command += "/1";
            c.dataFiles.emplace_back(Format("P%d_%d.DAT", lib.sig, lib.step),
                                     DataFile(r, "PC-VAN", command, lib.truth, PcvanRecord));
        }
    }
    for (int l = 0; l < logs; ++l) {
        LogText log(r, 0.02);
        log.raw(Sj("＝＝＝ＰＣ－ＶＡＮ＝＝＝  (MAIN)"));
        int sigShown = 0;
        for (int k = r.between(1, 5); k > 0; --k) {
            PcvanListing(r, log, r.pick(libs), sigShown);
            for (int n = r.between(0, 2); n > 0; --n) log.line(r.pick(ScreenLines()));
        }
        c.logs.emplace_back(Format("PCVAN%d.LOG", l), log.finish());
    }
}

// ---- ゆいNET

std::string YuiLine(const Entry& e)
{
    // The remainders keep each value within its column: a size of 1234567 is written as 4567K.
    // Numbers have three digits with leading zeros, so entry 7 reads 007.
    return Format("%03d:%-12s%4dK%4d 96/05/%02d %-8s%c", e.number % 1000, e.name.c_str(), e.size % 10000,
                  e.refs % 10000, e.day, e.id.c_str(), e.flagged ? '*' : ' ') +
           e.text;
}

std::string YuiRecord(const Entry& e)
{
    Entry plain = e;
    plain.flagged = false;
    return YuiLine(plain);
}

void AddYui(Rng& r, ImportCase& c, int logs)
{
    std::vector<std::pair<int, std::vector<Entry>>> libs;
    for (int k = r.between(1, 4); k > 0; --k) {
        const int number = r.between(1, 60);
        libs.emplace_back(number, MakeEntries(r, 80));
        // The command is the number with or without leading zeros, 007 or 7, while the board
        // heading in the log has four digits, 0007.
        if (r.chance(0.7))
            c.dataFiles.emplace_back(Format("Y%d.DAT", number),
                                     DataFile(r, Sj("ゆいNET"), Format(r.chance(0.3) ? "%03d" : "%d", number),
                                              libs.back().second, YuiRecord));
    }
    for (int l = 0; l < logs; ++l) {
        LogText log(r, 0.02);
        log.raw(Sj("％％「ゆいＮＥＴの時間制限案内」％％"));
        for (int k = r.between(1, 6); k > 0; --k) {
            const auto& [number, truth] = r.pick(libs);
            log.line(Format("%04d: F%d ", number, number) + Sj("テスト用ボード"));
            std::vector<Entry> shown;
            for (const Entry& e : truth)
                if (!r.chance(0.3)) shown.push_back(e);
            // The shuffle has a generator of its own, seeded with k, so it takes nothing from r
            // and the later draws do not depend on how many entries are shown.
            if (r.chance(0.3)) std::shuffle(shown.begin(), shown.end(), std::mt19937(static_cast<unsigned>(k)));
            for (Entry e : shown) {
                e.flagged = r.chance(0.08);
                // This comes on top of the change Older made for the data file, so the two counts
                // can differ by more than either step alone.
                if (r.chance(0.3)) e.refs += r.between(-1, 2);
                if (r.chance(0.02)) e.text.clear();
                log.line(YuiLine(e));
                // Looks like the heading of the next board in the middle of a listing whose
                // entries still belong to this one.
                if (r.chance(0.01)) log.line(Format("%04d: X ", number + 1) + Sj("別の行"));
                if (r.chance(0.01)) log.line("MAIN (N,R,E) :");
                if (r.chance(0.02)) log.line(r.pick(ScreenLines()));
            }
            log.line(r.chance(0.7) ? "READ (N,R,E) :" : "MAIN (M) :");
        }
        c.logs.emplace_back(Format("YUI%d.LOG", l), log.finish());
    }
}

// ---- 東京BBS

std::string TokyoLine(const Entry& e)
{
    std::string no = std::to_string(e.number);
    // Fills the number up to five bytes with A5, the half-width middle dot of Shift-JIS: 42
    // becomes three dots and 42.
    if (no.size() < 5) no.insert(0, 5 - no.size(), '\xA5');
    return no +
           Format("  96-05-%02d %02d:%02d  %c %-8s  ", e.day, e.size % 24, e.refs % 60, e.flagged ? '*' : ' ',
                  e.id.c_str()) +
           e.text + " " + e.name;
}

std::string TokyoRecord(const Entry& e)
{
    Entry plain = e;
    plain.flagged = false;
    return TokyoLine(plain);
}

void TokyoTitle(Rng& r, LogText& log, const std::string& board)
{
    static const std::vector<std::string> rules = {"----------------------------------------",
                                                   "========================================", "|-------------------|",
                                                   "  |=====================|", "---- "};
    // In the first two layouts a separator stands three lines above the Direct-Jump line with the
    // title right over it. They differ in the line above that title, a separator in one and the
    // first title line in the other.
    switch (r.between(0, 2)) {
    case 0:  // separator, title, separator, two more lines
        log.line(r.pick(rules));
        log.line(Sj("  テスト用のボードです"));
        log.line(r.pick(rules));
        log.line(Sj("  [W]書く [RET]読む"));
        log.line("");
        break;
    case 1:  // title A, title B, separator, two more lines
        log.line(Sj("  テスト用のボード"));
        log.line(Sj("  その二行目"));
        log.line(r.pick(rules));
        log.line(Sj("  [W]書く [RET]読む"));
        log.line("");
        break;
    default:  // no separator three lines above
        log.line(Sj("  見出しのない画面"));
        log.line("");
        log.line("");
        break;
    }
    log.line("Direct-Jump: @" + board + (r.chance(0.2) ? "   " : ""));
}

void AddTokyo(Rng& r, ImportCase& c, int logs)
{
    std::vector<std::pair<std::string, std::vector<Entry>>> boards;
    for (int k = r.between(1, 4); k > 0; --k) {
        const std::string board = Format(r.chance(0.2) ? "board%02d" : "BOARD%02d", r.between(1, 9));
        boards.emplace_back(board, MakeEntries(r, 120));
        // The Command line may be in capitals while the log shows the board as drawn, so a board05
        // can meet a BOARD05.
        if (r.chance(0.7))
            c.dataFiles.emplace_back(board + ".DAT",
                                     DataFile(r, Sj("東京BBS"), r.chance(0.2) ? sj::Upper(board) : board,
                                              boards.back().second, TokyoRecord));
    }
    for (int l = 0; l < logs; ++l) {
        LogText log(r, 0.02);
        log.raw(Sj("―――― TOKYO  BBS ――――"));
        for (int k = r.between(1, 5); k > 0; --k) {
            const auto& [board, truth] = r.pick(boards);
            TokyoTitle(r, log, board);
            for (std::size_t i = static_cast<std::size_t>(r.between(0, static_cast<int>(truth.size()) / 3));
                 i < truth.size(); ++i) {
                // Marks and changed titles go into this copy alone. A second listing of the same
                // board starts again from the unchanged entries.
                Entry e = truth[i];
                if (r.chance(0.1)) continue;
                e.flagged = r.chance(0.08);
                if (r.chance(0.05)) e.text = Sj("題名が変わった");
                if (r.chance(0.02)) e.text.clear();
                log.line(TokyoLine(e));
                if (r.chance(0.02)) log.line(r.pick(ScreenLines()));
            }
            log.line(r.chance(0.6) ? "TOK:\\>" : Sj("―――― TOKYO  BBS ――――"));
        }
        c.logs.emplace_back(Format("TOKYO%d.LOG", l), log.finish());
    }
}

}  // namespace

ImportCase MakeImportCase(unsigned seed)
{
    // Everything below draws from this generator, so a case that fails can be made again from its
    // seed alone.
    Rng r(seed);
    ImportCase c;
    c.declineNew = r.chance(0.25);
    // One network mostly, with one or two logs; now and then all of them in one run.
    const bool all = r.chance(0.2);
    // Drawn even when all networks take part, so the draws that follow start from the same place
    // either way.
    const int only = r.between(0, 3);
    for (int net = 0; net < 4; ++net) {
        if (!all && net != only) continue;
        const int logs = r.chance(0.3) ? 2 : 1;
        switch (net) {
        case 0: AddNifty(r, c, logs); break;
        case 1: AddPcvan(r, c, logs); break;
        case 2: AddYui(r, c, logs); break;
        default: AddTokyo(r, c, logs); break;
        }
    }
    // Without this the logs of a mixed run would stand grouped by network. The shuffle uses its
    // own generator and leaves the sequence of r untouched.
    if (all) std::shuffle(c.logs.begin(), c.logs.end(), std::mt19937(seed));
    // These extra logs are added after the shuffle and so come last. None of them holds a listing:
    // one has a banner of its own, one has none, and one has no bytes.
    if (r.chance(0.1)) c.logs.emplace_back("PEOPLE.LOG", "===  " + Sj("Peopleからのお知らせ") + "\r\nhello\r\n");
    if (r.chance(0.1)) c.logs.emplace_back("PLAIN.LOG", "no banner here\r\n");
    if (r.chance(0.05)) c.logs.emplace_back("EMPTY.LOG", "");
    // Now and then nearly every data slot is taken, so that new libraries find none.
    if (r.chance(0.05)) {
        // Fills up to 49 data files: a case with 3 gains FILL03 to FILL48, 46 files of one record
        // each. A case that already has 49 or more would gain none.
        for (int k = static_cast<int>(c.dataFiles.size()); k < 49; ++k)
            c.dataFiles.emplace_back(Format("FILL%02d.DAT", k),
                                     "NetName=NIFTY-Serve\r\nCommand=FILL/" + std::to_string(k) + "\r\n" +
                                         NiftyLine(Entry{1, "FILL0001", 1, 1, 1, "F.LZH", "x"}) + "\r\n");
    }
    return c;
}

}  // namespace trovel::bench
