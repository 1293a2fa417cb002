/*
 * Turns the records marked as new into one text list per network and saves the ticked lists into a
 * chosen directory. A row index from 0 to 4 ties everything together: it picks the network's name
 * and file prefix as well as its count, tick and file name in the model. The constructor fills
 * these from the document table, the setters and queries work on them while the user chooses, and
 * accept() checks, asks and then writes. The text is built only at that last step, from
 * DownloadListText through LibraryLine down to EntryNumberText.
 */
#include "core/marks/download_list.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <set>
#include <vector>

#include "core/platform/clock.h"
#include "core/platform/file_io.h"
#include "core/platform/host.h"
#include "core/platform/paths.h"
#include "core/text/codec.h"
#include "core/text/sjis.h"

namespace trovel {

namespace fs = std::filesystem;

const std::array<DownloadNet, kDownloadRows> kDownloadNets = {{
    {"NIFTY-Serve", "NI"},
    {"PC-VAN", "PC"},
    {"People", "PE"},
    {"ゆいNET", "YU"},
    {"東京BBS", "TK"},
}};

namespace {

// Must stay the index of 東京BBS in kDownloadNets: DownloadListText skips the fill characters for
// this row alone.
constexpr int kTokyoRow = 4;
constexpr unsigned char kFill = 0xA5;  // "･" in Shift-JIS

const char* const kBadDirectory = "出力先ﾃﾞｨﾚｸﾄﾘが不正です。";
const char* const kNoDirectory = "出力先ﾃﾞｨﾚｸﾄﾘが存在しません。";

// The network names as content compares them, converted once.
const std::array<std::string, kDownloadRows>& SjisNames()
{
    static const std::array<std::string, kDownloadRows> names = [] {
        std::array<std::string, kDownloadRows> n;
        for (int k = 0; k < kDownloadRows; ++k)
            n[static_cast<std::size_t>(k)] = Sj(kDownloadNets[static_cast<std::size_t>(k)].name);
        return n;
    }();
    return names;
}

std::string NumberText(double v)
{
    if (std::isnan(v) || v == 0) return "0";
    // Whole values print without point or exponent, so 12.0 gives "12". The 1e15 bound keeps the
    // cast within long long and sends infinity on to to_chars.
    if (v == std::trunc(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    char buf[64];
    // to_chars writes the shortest text that reads back as the same value and adds no terminator,
    // so the length comes from res.ptr.
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

}  // namespace

// A caption belongs to a row when it begins with the network's Shift-JIS name, byte for byte; one
// shorter than the name, or empty, never matches.
bool BelongsToRow(std::string_view caption, int row)
{
    if (row < 0 || row >= kDownloadRows) return false;
    const std::string& name = SjisNames()[static_cast<std::size_t>(row)];
    return caption.substr(0, name.size()) == name;
}

int DownloadRowOf(std::string_view caption)
{
    for (int k = 0; k < kDownloadRows; ++k)
        if (BelongsToRow(caption, k)) return k;
    return -1;
}

// With skipFill, "･･･12" loses its three fill bytes and gives "12". Passing through a number also
// drops leading zeros, so "00012" gives "12" too.
std::string EntryNumberText(std::string_view record, bool skipFill)
{
    std::string_view head = sj::Left(record, 5);
    if (skipFill) {
        std::size_t k = 0;
        while (k < head.size() && static_cast<unsigned char>(head[k]) == kFill) ++k;
        // Five fill characters leave nothing to read; the number is then read from column 1.
        if (k < 5) head.remove_prefix(k);
    }
    return NumberText(sj::NumberOf(head));
}

// Gives the library's command, a blank and the marked entry numbers in table order, such as "ABC
// 3,7,12", without a line end. The result is empty when there is nothing to list.
std::string LibraryLine(const DocTable& docs, int slot, bool skipFill)
{
    const DocSlot& d = docs[slot];
    if (!IsDataSlot(slot) || d.newMarkCount() <= 0) return {};
    std::string line = d.command;
    line += ' ';
    bool first = true;
    const int n = d.lineCount();
    for (int r = 0; r < n; ++r) {
        if (d.marks()[static_cast<std::size_t>(r)] != kNewMark) continue;
        if (!first) line += ',';
        line += EntryNumberText(d.lines()[r], skipFill);
        first = false;
    }
    return line;
}

std::string DownloadListText(const DocTable& docs, int row)
{
    std::string text = "[AUTOMATE.MAC " + SjisNames()[static_cast<std::size_t>(row)] + "]\r\n";
    for (int s = 1; s <= kMaxDataSlot; ++s) {
        const DocSlot& d = docs[s];
        // Slots without new marks are passed over here because LibraryLine would return an empty
        // text for them and leave a blank line in the list.
        if (!d.occupied() || d.newMarkCount() <= 0 || !BelongsToRow(d.caption(), row)) continue;
        text += LibraryLine(docs, s, row == kTokyoRow);
        text += "\r\n";
    }
    return text;
}

DownloadListModel::DownloadListModel(const DocTable& docs, Settings& settings, const SoundPlayer& sounds)
    : docs_(docs), settings_(settings), sounds_(sounds)
{
    WaitCursor wait;
    directory_ = settings_.MacroDir;
    for (int s = 1; s <= kMaxDataSlot; ++s) {
        const DocSlot& d = docs_[s];
        if (!d.occupied()) continue;
        // No name in the table is the beginning of another, so a slot's marks are added to one row
        // at most.
        for (int k = 0; k < kDownloadRows; ++k)
            if (BelongsToRow(d.caption(), k)) counts_[static_cast<std::size_t>(k)] += d.newMarkCount();
    }
    // The day is read once, so the five default names agree even when midnight passes.
    const std::string day = Yymmdd(host().today());
    for (std::size_t k = 0; k < kDownloadRows; ++k) {
        names_[k] = std::string(kDownloadNets[k].prefix) + day + ".DAT";
        ticked_[k] = counts_[k] > 0;
    }
}

std::string DownloadListModel::checkCaption(int row) const
{
    const std::string name = kDownloadNets[static_cast<std::size_t>(row)].name;
    if (!available(row)) return name + " (なし)";
    return name + " (" + std::to_string(count(row)) + "個)";
}

void DownloadListModel::setTicked(int row, bool on)
{
    if (available(row)) ticked_[static_cast<std::size_t>(row)] = on;
}

// Whether the directory exists is not tested here but in accept().
bool DownloadListModel::okEnabled() const
{
    if (!IsFullPath(directory_)) return false;
    for (std::size_t k = 0; k < kDownloadRows; ++k)
        if (ticked_[k] && !names_[k].empty()) return true;
    return false;
}

bool DownloadListModel::browse()
{
    const auto picked = host().pickDirectory(directory_);
    if (!picked || picked->empty()) return false;
    directory_ = *picked;
    return true;
}

// Returns true only when every ticked list was written. After a failed write, the lists already
// written stay on disk and MacroDir keeps its former value.
bool DownloadListModel::accept()
{
    // The directory: a final "/" is cut (the root stays "/"); it must be a full path, and
    // anything but the root must be an existing directory.
    while (directory_.size() > 1 && directory_.back() == '/') directory_.pop_back();
    if (!IsFullPath(directory_)) {
        host().message(kBadDirectory, Buttons::Ok, Icon::Critical);
        return false;
    }
    // The error_code overloads report failure through ec instead of throwing, so a directory that
    // cannot be examined counts as missing.
    std::error_code ec;
    if (directory_ != "/" && !fs::is_directory(directory_, ec)) {
        host().message(kNoDirectory, Buttons::Ok, Icon::Critical);
        return false;
    }
    const std::string base = WithSlash(directory_);

    // Every question is asked before anything is written, so that declining one leaves all
    // earlier lists as they were instead of replacing them by lists that hold a first line only.
    std::vector<int> rows;
    for (int k = 0; k < kDownloadRows; ++k) {
        if (!ticked_[static_cast<std::size_t>(k)]) continue;
        const std::string path = base + names_[static_cast<std::size_t>(k)];
        // A ticked row with an empty name raises no question, since its path would be the
        // directory itself; it still enters rows, and the write loop notes it as an error.
        if (!names_[static_cast<std::size_t>(k)].empty() && fs::exists(path, ec) && !fs::is_directory(path, ec)) {
            const Answer a = host().message(path + "\nこのファイルはすでに存在します。\n\n上書きしますか？",
                                            Buttons::YesNo, Icon::Exclamation);
            if (a != Answer::Yes) return false;
        }
        rows.push_back(k);
    }

    // Errors are collected rather than returned at once, so one failing list does not keep the
    // remaining ones from being written.
    ErrorTrap errors;
    {
        WaitCursor wait;
        std::set<std::string> written;
        for (int k : rows) {
            const std::string& name = names_[static_cast<std::size_t>(k)];
            const std::string path = base + name;
            if (name.empty()) {
                errors.note(SystemErrorText(EISDIR, path));
                continue;
            }
            // Two rows given the same name would have the second list replace the first.
            if (!written.insert(path).second) {
                // The earlier row keeps the file, and the later one is noted as an error.
                errors.note(SystemErrorText(EEXIST, path));
                continue;
            }
            std::string error;
            if (!WriteFileAtomic(path, DownloadListText(docs_, k), &error)) errors.note(error);
        }
    }
    if (errors.any()) {
        errors.report();
        return false;
    }
    sounds_.playEvent(kSoundDownList);
    settings_.MacroDir = directory_;
    return true;
}

}  // namespace trovel
