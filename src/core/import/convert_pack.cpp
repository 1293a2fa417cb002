#include "core/import/convert_pack.h"

#include <array>
#include <cstdio>
#include <filesystem>

#include "core/net/network_table.h"
#include "core/platform/file_io.h"
#include "core/platform/host.h"
#include "core/platform/paths.h"
#include "core/text/codec.h"
#include "core/text/columns.h"
#include "core/platform/line_reader.h"
#include "core/text/sjis.h"

namespace trovel {

namespace {

// The most libraries one file is split into.
constexpr int kMaxLibraries = 30;

// The Shift-JIS texts the conversion looks for and writes.
struct PackTexts {
    std::string lt = Sj("＜");
    std::string gt = Sj("＞");
    std::string niftyHeading = Sj("番号　総数　登録済　最新　　ライブラリ名");
    std::string peopleHeading = Sj("日付     回数  表題                                             連番");
    std::string tokyoHeading = Sj(BuiltInHeading(kTokyo));
    std::string tokyoNet = Sj("NetName=東京BBS\r\n");
};

const PackTexts& Texts()
{
    static const PackTexts texts;
    return texts;
}

// The data files of one input. Only the file being filled is held in memory: a file is written
// (through a temporary file) as soon as another one is filled, and read back should it be
// continued later; files never filled are written with their header lines at the end.
class PackOutputs {
public:
    PackOutputs(const std::string& folder, std::string base) : folder_(folder), base_(std::move(base)) { }

    // Room for the bytes of one file.
    void reserve(std::size_t n) { text_.reserve(n); }

    // A new data file with its header lines: the part of its name after the base name, and
    // whether its alternatives are base, k, "." and that part (else base and k). Returns its
    // number.
    int add(std::string suffix, bool numbered, std::string header)
    {
        files_.push_back({std::move(suffix), numbered, std::move(header), {}, false});
        return static_cast<int>(files_.size()) - 1;
    }

    // The text of file i, after the one filled so far is written out; nothing when file i
    // failed.
    OutputText* fill(int i)
    {
        if (i != current_) {
            if (current_ >= 0) writeCurrent();
            current_ = i;
            text_.clear();
            File& f = files_[static_cast<std::size_t>(i)];
            if (f.failed) return nullptr;
            if (f.path.empty()) {
                text_.append(f.header);
            } else if (std::string error; const auto written = ReadWholeFile(f.path, &error)) {
                text_.append(*written);
            } else {
                if (error_.empty()) error_ = error;
                drop(f);
            }
        }
        return files_[static_cast<std::size_t>(i)].failed ? nullptr : &text_;
    }

    // The end of the input: every file is written. Returns the files written, in the order they
    // were added; error() tells the first failure.
    std::vector<std::string> finish()
    {
        if (current_ >= 0) writeCurrent();
        current_ = -1;
        std::vector<std::string> paths;
        for (File& f : files_) {
            if (f.path.empty() && !f.failed) {
                text_.clear();
                text_.append(f.header);
                write(f);
            }
            if (!f.path.empty()) paths.push_back(f.path);
        }
        return paths;
    }

    // The input could not be read to its end: the files written for it are removed, so that
    // none is left cut down.
    void abandon()
    {
        for (File& f : files_)
            if (!f.path.empty()) drop(f);
        current_ = -1;
    }

    const std::string& error() const { return error_; }

private:
    struct File {
        std::string suffix;
        bool numbered;
        std::string header;
        std::string path;  // once written
        bool failed;
    };
    std::string folder_, base_;
    std::vector<File> files_;
    int current_ = -1;
    OutputText text_;  // the bytes of the current file
    std::string error_;

    void writeCurrent()
    {
        File& f = files_[static_cast<std::size_t>(current_)];
        if (!f.failed) write(f);
    }
    void write(File& f)
    {
        std::string error;
        if (f.path.empty()) {
            const auto candidate = [&](long k) {
                if (k == 0) return base_ + f.suffix;
                return base_ + std::to_string(k) + (f.numbered ? "." + f.suffix : std::string());
            };
            if (const auto path = WriteNewOutput(folder_, candidate, text_, &error)) {
                f.path = *path;
                return;
            }
        } else if (WriteFileAtomic(f.path, text_, &error)) {
            return;
        }
        if (error_.empty()) error_ = error;
        drop(f);
    }
    // A file that cannot be finished goes, rather than stay cut down.
    void drop(File& f)
    {
        if (!f.path.empty()) {
            std::error_code ec;
            std::filesystem::remove(f.path, ec);
        }
        f.path.clear();
        f.failed = true;
    }
};

// A line from its fourth character on.
std::string_view FromFourth(std::string_view x)
{
    if (x.size() >= 3 && static_cast<unsigned char>(x[0]) < 0x80 && static_cast<unsigned char>(x[1]) < 0x80 &&
        static_cast<unsigned char>(x[2]) < 0x80)
        return x.substr(3);
    return sj::Mid(x, 4);
}

// The library number of a body line: NumberOf its first two characters, rounded (0 for none).
long long BodyLibrary(std::string_view x)
{
    if (x.size() >= 2) {
        const char a = x[0], b = x[1];
        const bool digitsOrBlanks = (a == ' ' || (a >= '0' && a <= '9')) && (b == ' ' || (b >= '0' && b <= '9'));
        if (digitsOrBlanks)
            return a == ' ' ? (b == ' ' ? 0 : b - '0') : b == ' ' ? a - '0' : (a - '0') * 10 + (b - '0');
    }
    const double m = sj::NumberOfFirst(x, 2);
    return m > 0 ? sj::RoundHalfEven(m) : 0;
}

// NIFTY-Serve content: a head with the forum line and one list line per library, up to a line
// beginning with "-----"; then body lines that begin with their library's number.
class NiftySplitter {
public:
    NiftySplitter(PackOutputs& outputs, long long size) : outputs_(outputs), left_(size) { fileOf_.fill(-1); }

    void line(std::string_view x)
    {
        left_ -= static_cast<long long>(x.size());
        if (head_) {
            if (sj::StartsWith(x, "-----")) {
                head_ = false;
                // The body is about the rest of the input: room for an even share of it.
                if (files_ > 0 && left_ > 0)
                    outputs_.reserve(static_cast<std::size_t>(left_ / files_ + left_ / files_ / 8 + 4096));
            } else if (sj::StartsWith(x, Texts().lt)) {
                forum_.assign(x);
            } else if (const double n = sj::NumberOfFirst(x, 4); n > 0) {
                startLibrary(sj::RoundHalfEven(n), x);
            }
            return;
        }
        const long long lib = BodyLibrary(x);
        // Lines of a library without a data file are dropped.
        if (lib < 1 || lib > kMaxLibraries || fileOf_[static_cast<std::size_t>(lib)] < 0) return;
        if (OutputText* out = outputs_.fill(fileOf_[static_cast<std::size_t>(lib)])) out->line(FromFourth(x));
    }

private:
    PackOutputs& outputs_;
    std::array<int, kMaxLibraries + 1> fileOf_{};  // the data file of each library, -1 for none
    std::string forum_;
    long long left_;  // bytes of lines not yet seen
    int files_ = 0;
    bool head_ = true;

    // The list line of library n: a data file for it, unless its number is beyond the list of
    // libraries or it has one already.
    void startLibrary(long long n, std::string_view listLine)
    {
        if (n < 1 || n > kMaxLibraries || fileOf_[static_cast<std::size_t>(n)] >= 0) return;
        char digits[24];
        std::snprintf(digits, sizeof digits, "%02lld", n);
        std::string header = "NetName=NIFTY-Serve\r\nCommand=";
        header += sj::Trim(sj::Right(forum_, 8));
        header += "/" + std::to_string(n) + "\r\nMsg1=" + forum_ + "\r\nMsg2=";
        header += listLine;
        header += "\r\n";
        fileOf_[static_cast<std::size_t>(n)] = outputs_.add(digits, true, std::move(header));
        ++files_;
    }
};

// PC-VAN content: every line with "/#" after its first character belongs to the library path
// before the "/#"; a path other than the previous one starts a new data file.
class PcvanSplitter {
public:
    explicit PcvanSplitter(PackOutputs& outputs) : outputs_(outputs) { }

    void line(std::string_view x)
    {
        const std::size_t at = x.find("/#");  // "/" is never the second byte of a character
        if (at == std::string_view::npos || at == 0) return;
        const std::string_view path = x.substr(0, at);
        if (!started_ || path != previous_) {
            started_ = true;
            previous_.assign(path);
            current_ = -1;
            if (files_ < kMaxLibraries) {
                ++files_;
                std::string header = "NetName=PC-VAN\r\nCommand=";
                header += path;
                header += "\r\nMsg1=";
                header += path;
                header += "\r\n";
                current_ = outputs_.add(Extension(path), true, std::move(header));
                // The file before is complete: written now, the files keep the order of
                // their paths, also in the names they take.
                outputs_.fill(current_);
            }
        }
        // Lines of a path beyond the 30 that one file can be split into are dropped.
        if (current_ < 0 || DocumentEntry(x)) return;
        OutputText* out = outputs_.fill(current_);
        if (!out) return;
        scratch_.assign(x.substr(at + 2));
        for (std::size_t i = 0; i < 3 && i < scratch_.size() && scratch_[i] == '0'; ++i) scratch_[i] = ' ';
        const Columns t(scratch_);
        out->put(t.left(4), ".", t.mid(7, 38), Blanks{9}, t.from(46), "\r\n");
    }

private:
    PackOutputs& outputs_;
    std::string previous_;
    std::string scratch_;
    bool started_ = false;
    int files_ = 0;
    int current_ = -1;

    // The steps of a path after its first "/", joined, cut to 3 characters (SIGX/3/5 gives 35).
    static std::string Extension(std::string_view path)
    {
        const std::size_t slash = path.find('/');
        std::string steps;
        if (slash != std::string_view::npos)
            for (char c : path.substr(slash + 1))
                if (c != '/') steps += c;
        return ToUtf8(sj::Left(steps, 3));
    }

    // ".DOC" in any case as one of the first 50 characters: a document, not a file entry. (The
    // bytes of ".doc" can only stand for those four characters.)
    static bool DocumentEntry(std::string_view x)
    {
        for (std::size_t at = x.find('.'); at != std::string_view::npos; at = x.find('.', at + 1)) {
            if (at + 4 > x.size()) return false;
            if ((x[at + 1] | 0x20) == 'd' && (x[at + 2] | 0x20) == 'o' && (x[at + 3] | 0x20) == 'c')
                return sj::Len(x.substr(0, at)) + 1 <= 50;
        }
        return false;
    }
};

// 東京BBS content: a first line passed over, the board title, lines up to the heading (one of
// them names the board's direct-jump address), then the entries.
class TokyoSplitter {
public:
    explicit TokyoSplitter(PackOutputs& outputs) : outputs_(outputs) { }

    void line(std::string_view x)
    {
        ++lineNo_;
        if (lineNo_ == 1) return;
        if (lineNo_ == 2) {
            title_.assign(x);
            return;
        }
        if (current_ < 0) {
            if (sj::StartsWith(x, "No.==")) {
                // The data file is created at the heading: no heading, no file.
                current_ = outputs_.add("dat", false,
                                        Texts().tokyoNet + "Command=" + boardId_ + "\r\nMsg1=" + title_ + "\r\n");
            } else if (sj::InStr(x, "Direct-Jump") > 0) {
                if (const int a = sj::InStr(x, "@"); a > 0) boardId_.assign(sj::Trim(sj::Mid(x, a + 1, 8)));
            }
            return;
        }
        const std::string_view t = sj::Trim(x);
        if (t.empty() || Columns(x).at(24) == "*") return;
        if (OutputText* out = outputs_.fill(current_)) out->line(t);
    }

private:
    PackOutputs& outputs_;
    std::string title_, boardId_;
    long long lineNo_ = 0;
    int current_ = -1;
};

// Reads every line of the input into the splitter, showing the progress by the bytes of the
// lines.
template <class Splitter> void Split(LineReader& reader, Host& host, Splitter&& splitter)
{
    Progress progress(host);
    long long bytes = 0;
    std::string_view line;
    while (reader.next(line)) {
        splitter.line(line);
        bytes += static_cast<long long>(line.size());
        progress.count(bytes, reader.size());
    }
}

// The lines of an input are read in blocks that stay in the processor's cache.
constexpr std::size_t kReadBlock = 64 << 10;

void ConvertOne(const std::string& input, const std::string& outDir, Host& host, ConvertResult& result)
{
    std::string error;
    const PackKind kind = ClassifyPack(input, &error);
    if (!error.empty()) {
        ReportInputError(host, result, error);
        return;
    }
    if (kind == PackKind::None || kind == PackKind::People) {
        host.message(kPackRefused, Buttons::Ok, Icon::Information);
        result.refused.push_back(input);
        return;
    }
    LineReader reader(input, kReadBlock);
    if (!reader.ok()) {
        ReportInputError(host, result, reader.error());
        return;
    }
    PackOutputs outputs(outDir, PackBaseName(std::string(FileNamePart(input))));
    switch (kind) {
    case PackKind::Nifty: Split(reader, host, NiftySplitter(outputs, reader.size())); break;
    case PackKind::Pcvan: Split(reader, host, PcvanSplitter(outputs)); break;
    default: Split(reader, host, TokyoSplitter(outputs)); break;
    }
    // An input that could not be read to its end leaves no data files rather than cut-down ones.
    if (!reader.error().empty()) {
        outputs.abandon();
        ReportInputError(host, result, reader.error());
        return;
    }
    for (std::string& path : outputs.finish()) {
        ++result.fileCount;
        result.written.push_back(std::move(path));
    }
    if (!outputs.error().empty()) ReportInputError(host, result, outputs.error());
}

}  // namespace

PackKind ClassifyPackLine(std::string_view t)
{
    const PackTexts& s = Texts();
    PackKind kind = PackKind::None;
    if (sj::StartsWith(t, s.lt) && sj::InStr(t, s.gt) > 0) kind = PackKind::Nifty;
    if (t.find("/#") != std::string_view::npos) kind = PackKind::Pcvan;
    if (sj::StartsWith(t, "===") && t.ends_with(".LIB")) kind = PackKind::People;
    if (sj::InStr(t, "Sig-Address") > 0 || sj::InStr(t, "Direct-Jump") > 0) kind = PackKind::Tokyo;
    if (t == "FORUM>LIB" || t == s.niftyHeading) kind = PackKind::Nifty;
    if (t == s.peopleHeading) kind = PackKind::People;
    if (t == s.tokyoHeading) kind = PackKind::Tokyo;
    return kind;
}

PackKind ClassifyPack(const std::string& path, std::string* error)
{
    LineReader reader(path);
    if (!reader.ok()) {
        if (error) *error = reader.error();
        return PackKind::None;
    }
    std::string_view line;
    while (reader.next(line))
        if (const PackKind k = ClassifyPackLine(sj::Trim(line)); k != PackKind::None) return k;
    if (error && !reader.error().empty()) *error = reader.error();
    return PackKind::None;
}

std::string PackBaseName(const std::string& name)
{
    const std::size_t dot = name.find('.');
    return dot == std::string::npos ? name + "." : name.substr(0, dot + 1);
}

ConvertResult ConvertPackFiles(const std::vector<std::string>& inputs, const std::string& outDir, Host& host)
{
    ConvertResult result;
    for (const std::string& input : inputs) ConvertOne(input, outDir, host, result);
    return result;
}

}  // namespace trovel
