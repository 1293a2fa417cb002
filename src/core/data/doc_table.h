// The open documents: data slots 1..50, search-result slots -25..-1 and the totals over all
// data slots (the design's slot 0).
//
// The table keeps its own invariants. Records and marks change only through it, so that each
// data slot's mark counters and the totals always agree with the records; the state of each
// slot changes only through it, so that the numbers of data and result windows are the
// numbers of slots in the Open state.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/line_store.h"
#include "core/platform/file_io.h"

namespace trovel {

constexpr int kMinResultSlot = -25;
constexpr int kMaxDataSlot = 50;
constexpr int kMaxRecords = 10000;

enum Mark : std::uint8_t { kUnmarked = 0, kSavedMark = 1, kNewMark = 2 };

inline bool IsDataSlot(int slot) { return slot >= 1 && slot <= kMaxDataSlot; }
inline bool IsResultSlot(int slot) { return slot >= kMinResultSlot && slot <= -1; }

// The file a document was read from or last written to, as it was then.
struct DiskCopy {
    std::string path;
    FileStamp stamp;
};

enum class SlotState : std::uint8_t {
    Free,       // no document
    Open,       // a document shown in a window of its own
    Imported,   // a new document of a library a log import found; its window opens at the end of the import
    Searching,  // a result set a search is collecting; it becomes a window when the search ends
};

class DocSlot {
public:
    DocSlot() = default;
    // Only the table moves slots, so that nothing outside it can replace what it counts.
    DocSlot(const DocSlot&) = delete;
    DocSlot& operator=(const DocSlot&) = delete;

    // Set by the readers, the import, the search, the dialogs and the windows.
    int netIndex = 0;
    std::string command;  // data slots only
    std::string msg1, msg2;
    std::string path;          // native path; "" for a document never saved
    std::string proposedName;  // a document never saved: the file name its first save proposes
    // The window caption is captionName + " [" + captionLabel + "]": the network's name as the
    // caption shows it ("" while the document has no network) and, in the brackets, the file
    // name upper-cased, "New File" or "検索結果" (Shift-JIS).
    std::string captionName;
    std::string captionLabel;
    bool changed = false;                 // the window's title shows "*": the document differs from its file
    int topLine = 1;                      // record in the first row of the window
    int selRow = 0;                       // selected row 0..54
    std::vector<int> linkSlot, linkLine;  // result slots: source of each line, 0 = none
    // A save over this file first checks that the file there is still the one it was.
    std::optional<DiskCopy> onDisk;
    // The file held more than kMaxRecords records and only the first were read.
    bool cutAtLimit = false;

    // Kept by the DocTable.
    SlotState state() const { return state_; }
    bool occupied() const { return state_ != SlotState::Free; }
    // Record texts, TABs expanded, without the "*" of a mark; line i counted from 0.
    const LineStore& lines() const { return lines_; }
    int lineCount() const { return lines_.size(); }
    // Data slots: one Mark per record.
    const std::vector<std::uint8_t>& marks() const { return marks_; }
    int newMarkCount() const { return newMarkCount_; }
    int savedMarkCount() const { return savedMarkCount_; }

    // The window caption, as described above; "" for a free slot.
    std::string caption() const;
    // The window's title: the caption, with "*" in front while the document is changed.
    std::string title() const;
    bool neverSaved() const { return path.empty(); }

private:
    friend class DocTable;
    DocSlot(DocSlot&&) = default;
    DocSlot& operator=(DocSlot&&) = default;

    SlotState state_ = SlotState::Free;
    LineStore lines_;
    std::vector<std::uint8_t> marks_;
    int newMarkCount_ = 0;
    int savedMarkCount_ = 0;
};

struct DocTotals {
    int lineCount = 0;
    int newMarkCount = 0;
    int savedMarkCount = 0;
};

class DocTable {
public:
    DocSlot& operator[](int slot) { return slots_.at(static_cast<std::size_t>(slot - kMinResultSlot)); }
    const DocSlot& operator[](int slot) const { return slots_.at(static_cast<std::size_t>(slot - kMinResultSlot)); }

    // Slot 0: the sums over the records of the data slots.
    const DocTotals& totals() const { return totals_; }
    // Data and result slots in the Open state.
    int dataWindowCount() const { return dataWindows_; }
    int resultWindowCount() const { return resultWindows_; }

    // The slot that commands work on (0 for none); it follows the active window.
    int currentSlot() const { return current_; }
    void setCurrentSlot(int slot) { current_ = slot; }

    // The first free slot of data slots 1..50 (resp. of result slots -25..-1), 0 when all are
    // taken.
    int firstFreeDataSlot() const;
    int firstFreeResultSlot() const;

    // Puts a slot into a state other than Free: Open makes it a window; Imported and Searching
    // hold a document that has no window yet.
    void setState(int slot, SlotState state);
    void open(int slot) { setState(slot, SlotState::Open); }
    // Empties the records, marks and links of a slot, takes its counts back out of the totals
    // and frees it (every field back to its default). A current slot that is released leaves
    // no slot current.
    void release(int slot);

    // The records of a slot, replaced as a whole (with one mark per record for a data slot).
    void setRecords(int slot, LineStore lines, std::vector<std::uint8_t> marks);
    // Appends a record with its mark (data slots).
    void appendRecord(int slot, std::string_view text, Mark mark = kUnmarked);
    // Inserts an unmarked record before record index i (from 0), removes one, or replaces the
    // text of one and keeps its mark.
    void insertRecord(int slot, int i, std::string_view text);
    void eraseRecord(int slot, int i);
    // Erases the records at `places` (from 0, ascending, each distinct), in one pass.
    void eraseRecords(int slot, const std::vector<int>& places);
    void setRecordText(int slot, int i, std::string_view text);
    // Sets the mark of record `record` (from 1) of a data slot.
    void setMark(int slot, int record, Mark mark);
    // Reverses the order of the records, the marks going along.
    void reverseRecords(int slot);

private:
    void countMark(int slot, Mark mark, int delta);
    std::array<DocSlot, kMaxDataSlot - kMinResultSlot + 1> slots_;
    DocTotals totals_;
    int dataWindows_ = 0;
    int resultWindows_ = 0;
    int current_ = 0;
};

// True while result line `line` (from 1) of a result slot still points at a record of an open
// data slot that equals the line from its 17th character on.
bool IsLinkLive(const DocTable& docs, int resultSlot, int line);

// The number of a record as its first five characters give it: a leading run of "･" (at most
// four) is passed over and the rest read with NumberOf.
double RecordNumber(std::string_view text);

}  // namespace trovel
