// Download lists: the new marks of all open data windows written as one list file per
// built-in network, for the macro of the automatic communication program AUTOMATE.
//
//   [AUTOMATE.MAC NIFTY-Serve]
//   FSAMPLE/3 125,118,97          one line per library with new marks: its command, a blank,
//   FOTHER/1 12                   the entry numbers in record order
//
// Shift-JIS, every line ended by CR LF. DownloadListModel is the dialog
// "ﾀﾞｳﾝﾛｰﾄﾞﾘｽﾄ(AUTOMATE用)作成" without widgets.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/data/doc_table.h"
#include "core/prefs/settings.h"
#include "core/prefs/sound_events.h"

namespace trovel {

constexpr int kDownloadRows = 5;

// The five built-in networks in their order, with the default prefix of their file names.
struct DownloadNet {
    const char* name;  // UTF-8
    const char* prefix;
};
extern const std::array<DownloadNet, kDownloadRows> kDownloadNets;

// The row a data window's caption belongs to: the first row whose network name begins the
// caption; -1 for none.
int DownloadRowOf(std::string_view caption);
// True when the caption begins with the network name of the row.
bool BelongsToRow(std::string_view caption, int row);

// The entry number of a record line: the number in its characters 1-5 (0 when they do not
// begin with one), written in decimal without leading zeros or blanks. With `skipFill` (the
// records of 東京BBS) leading "･" are passed over first, unless all five are "･".
std::string EntryNumberText(std::string_view record, bool skipFill);

// The list line of a data slot: command, a blank, the entry numbers of its new marks joined by
// ","; "" when the slot has no new marks.
std::string LibraryLine(const DocTable& docs, int slot, bool skipFill);

// The whole list file of a row, from the open data windows.
std::string DownloadListText(const DocTable& docs, int row);

class DownloadListModel {
public:
    // Loads the dialog: the directory is MacroDir, each row counts the new marks of its
    // windows, file names are prefix + yymmdd of today + ".DAT", and every row with new marks
    // is ticked.
    DownloadListModel(const DocTable& docs, Settings& settings, const SoundPlayer& sounds);

    long long count(int row) const { return counts_[row]; }
    // A row without new marks cannot be chosen: its check box and file name are disabled.
    bool available(int row) const { return counts_[row] > 0; }
    // "NIFTY-Serve (3個)", or "NIFTY-Serve (なし)" for a row without new marks.
    std::string checkCaption(int row) const;

    bool ticked(int row) const { return ticked_[row]; }
    void setTicked(int row, bool on);  // ignored for a row that is not available
    const std::string& fileName(int row) const { return names_[row]; }
    void setFileName(int row, std::string name) { names_[row] = std::move(name); }
    const std::string& directory() const { return directory_; }
    void setDirectory(std::string dir) { directory_ = std::move(dir); }

    // OK can be pressed when a ticked row has a file name and the directory is a full path.
    bool okEnabled() const;

    // "参照(&S)": the directory picker, starting in the directory; a directory it returns
    // replaces the text. True when the text changed.
    bool browse();

    // OK. Checks the directory (a final "/" is cut and the text shows it), asks before each
    // existing list file is replaced, then writes the list of every ticked row. True when every
    // list was written: the sound DownList plays, MacroDir takes the directory and the dialog
    // closes. False leaves the dialog open: after a directory message, after "いいえ" to an
    // overwrite question (nothing has then been written), or after a file error, which is
    // reported once at the end (the other lists are written as far as possible).
    bool accept();

private:
    const DocTable& docs_;
    Settings& settings_;
    const SoundPlayer& sounds_;
    std::array<long long, kDownloadRows> counts_{};
    std::array<bool, kDownloadRows> ticked_{};
    std::array<std::string, kDownloadRows> names_;
    std::string directory_;
};

}  // namespace trovel
