// Data files and search-result files: reading a file into a slot and writing a slot back.
//
//   [ZA200 Search DAT]      search-result files only
//   NetName=NIFTY-Serve
//   Command=FSAMPLE/3       data files only, when not empty
//   Msg1=...                when not empty
//   Msg2=...                when not empty
//   *  125 ABC01234 ...     records; "*" in front of a marked record (data files)
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/data_lines.h"
#include "core/data/doc_table.h"
#include "core/net/network_table.h"
#include "core/platform/file_io.h"
#include "core/platform/host.h"
#include "core/prefs/settings.h"
#include "core/prefs/sound_events.h"

namespace trovel {

class FolderLock;

// The search tag, first line of a search-result file.
inline constexpr std::string_view kSearchTag = "[ZA200 Search DAT]";

// True when a first line makes the file a search-result file (compared after trimming).
bool IsSearchTagLine(std::string_view firstLine);

class ReadAhead;

// A file read and split into records for a data slot or for a result slot, with its header
// values and the percentages its progress box passes through: the reading part of
// LoadDocument, which touches neither the document table nor the host, so that files can be
// read on other threads.
struct DocumentFile {
    std::string path;
    bool dataSlot = true;
    bool read = true;   // false when the file could not be read
    std::string error;  // then why, as the system says it, naming the file
    FileStamp stamp;
    LineStore lines;                  // the records, TABs expanded, without the "*" of a mark
    std::vector<std::uint8_t> marks;  // data slots: one Mark per record
    int netIndex = 0;
    std::string command, msg1, msg2;
    bool cutAtLimit = false;  // the file held more than kMaxRecords records
    std::vector<std::uint8_t> progress;
    // The records stand in the order NormaliseOrder gives them already (OpenDocument leaves
    // them so).
    bool ordered = false;
    // Bytes no record refers to any more, which the reader may read its next file into.
    ByteBuffer spare;
};
DocumentFile ReadDocumentFile(const std::string& path, bool dataSlot, const NetworkTable& nets);
// A header line of a data file (of the kind given) into the file's fields.
void TakeHeaderLine(DocumentFile& doc, DataLineKind kind, std::string_view line, const NetworkTable& nets);
// Notes the percentages a progress box passes through, for showing them later.
class ProgressSteps : public Host {
public:
    explicit ProgressSteps(std::vector<std::uint8_t>& steps) : steps_(steps) { }
    void progressSet(int percent) override { steps_.push_back(static_cast<std::uint8_t>(percent)); }

private:
    std::vector<std::uint8_t>& steps_;
};
// The splitting part: `file` holds the bytes read from doc.path, for a slot of kind
// doc.dataSlot.
void SplitDocument(DocumentFile& doc, ByteBuffer&& file, const NetworkTable& nets);

// Reads `path` into the free slot `slot` (a data or a result slot, chosen by the caller from
// the first line), taking the file from `ahead` when it was read there. False when the file
// could not be read: the error has been reported and the slot is free again.
bool LoadDocument(DocTable& docs, int slot, const std::string& path, const NetworkTable& nets,
                  const SoundPlayer& sounds, ReadAhead* ahead = nullptr);
// The same with the file read already (for the kind of `slot`).
bool LoadDocument(DocTable& docs, int slot, DocumentFile&& file, const SoundPlayer& sounds);

// How OpenDocument took a file.
enum class LoadResult {
    Opened,     // the slot is an open document (its window is the caller's)
    Failed,     // the file could not be read; the error has been reported
    NoNetwork,  // the file's network is unknown and none was chosen
};

// Reads `path` into the free slot `slot` (data or result, chosen by the caller from the first
// line) and makes it an open document: for a file whose network the table does not hold,
// chooseNetwork(slot) first (the library information dialog, the slot's caption showing the
// file name alone; true when the user confirmed it), then the order of the records (data) or
// their links (results), the caption and the first row. A document whose network was chosen
// counts as changed. Failed and NoNetwork leave the slot free.
LoadResult OpenDocument(DocTable& docs, int slot, const std::string& path, const NetworkTable& nets,
                        const SoundPlayer& sounds, const std::function<bool(int)>& chooseNetwork,
                        ReadAhead* ahead = nullptr);

// Reverses a data slot whose first two numbered records run upwards.
void NormaliseOrder(DocTable& docs, int slot);
// Whether the first two numbered records run upwards.
bool RunsUpwards(const LineStore& lines);
// The same worked out record by record, for records seen in turn.
class UpwardsCheck {
public:
    // The next record (without its mark).
    void see(std::string_view record);
    bool decided() const { return decided_; }
    bool upwards() const { return upwards_; }

private:
    int found_[2] = {0, 0};  // the numbers of the first two records numbered above 0
    int have_ = 0;
    bool decided_ = false;
    bool upwards_ = false;
};

// Links every line of a result slot to the first equal record of the open data slots.
void ResolveLinks(DocTable& docs, int slot);

class Progress;

// The bytes that saving the slot writes: the search tag first for a result slot, the header
// lines, then the records ("*" in front of a marked record of a data slot), each line ended by
// CR LF. `progress`, when given, follows the records.
std::string DocumentBytes(const DocTable& docs, int slot, const NetworkTable& nets, Progress* progress = nullptr);

enum class SaveResult {
    Saved,
    Failed,         // the error has been reported; the old file is untouched, the document changed
    ChangedOnDisk,  // nothing written: the file is no longer the one the document was read from
};

struct SaveOptions {
    // Replaces the file even when it changed on disk since it was read or last saved.
    bool replaceChanged = false;
    // The lock of the file's folder when the caller holds it already (a batch run holds it for
    // the whole run); without it the save takes the lock while it writes.
    const FolderLock* folderLock = nullptr;
};

// Writes the slot to its path, under the lock of the file's folder, with a backup copy when
// BackFile is 1 and new marks turned into saved ones when SaveChange is 1. Unless told to
// replace it, a file that is no longer the one the slot was read from or last written to
// (another program changed or replaced it since) is left as it is: ChangedOnDisk, nothing
// reported.
SaveResult TrySaveDocument(DocTable& docs, int slot, const NetworkTable& nets, const Settings& settings,
                           const SaveOptions& options = {});

// Saves the slots as TrySaveDocument does, in the order given, while the caller holds
// `folderLock`: the files of its folder are written first and then flushed together, each
// folder once (a file outside it is saved on its own). One result per slot; the error of a
// file that failed has been reported.
std::vector<SaveResult> TrySaveDocuments(DocTable& docs, const std::vector<int>& slots, const NetworkTable& nets,
                                         const Settings& settings, const FolderLock& folderLock);

// TrySaveDocument with its defaults; true when the file was written. A file changed on disk is
// reported as an error and left as it is.
bool SaveDocument(DocTable& docs, int slot, const NetworkTable& nets, const Settings& settings);

// The name a backup copy of `path` gets, or "" when none is made (the name equals the path).
std::string BackupName(const std::string& path);

// The text a file gives a caption in its brackets: its file name upper-cased (Shift-JIS).
std::string FileCaptionLabel(const std::string& path);
// The caption of a data slot: the name of its network, " [", the file name upper-cased, "]".
void SetDataCaption(DocSlot& d, const NetworkTable& nets, const std::string& path);

}  // namespace trovel
