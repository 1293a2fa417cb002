// The open documents: data slots 1..50, search-result slots -25..-1 and the totals over all
// data slots (the design's slot 0).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/data/line_store.h"
#include "core/platform/file_io.h"

namespace trovel {

constexpr int kMinResultSlot = -25;
constexpr int kMaxDataSlot = 50;
constexpr int kMaxRecords = 10000;

enum Mark : std::uint8_t { kUnmarked = 0, kSavedMark = 1, kNewMark = 2 };

// The file a document was read from or last written to, as it was then.
struct DiskCopy {
    std::string path;
    FileStamp stamp;
};

struct DocSlot {
    std::string caption;  // Shift-JIS; empty = the slot is free
    std::string title;    // the window's caption as shown: caption, with "*" in front while changed
    std::string path;     // native path; "" or "*" + proposed name for a document never saved
    int netIndex = 0;
    std::string command;  // data slots only
    std::string msg1, msg2;
    LineStore lines;                  // record texts, TABs expanded, without the "*" of a mark
    std::vector<std::uint8_t> marks;  // data slots: one Mark per record
    int newMarkCount = 0;
    int savedMarkCount = 0;
    int topLine = 1;                      // record in the first row of the window
    int selRow = 0;                       // selected row 0..54
    std::vector<int> linkSlot, linkLine;  // result slots: source of each line, 0 = none
    // A save over this file first checks that the file there is still the one it was.
    std::optional<DiskCopy> onDisk;
    // The file held more than kMaxRecords records and only the first were read.
    bool cutAtLimit = false;

    int lineCount() const { return lines.size(); }
    bool occupied() const { return !caption.empty(); }
    bool changed() const { return !title.empty() && title.front() == '*'; }
};

struct DocTotals {
    int lineCount = 0;
    int newMarkCount = 0;
    int savedMarkCount = 0;
};

class DocTableT {
public:
    DocSlot& operator[](int slot) { return slots_.at(static_cast<std::size_t>(slot - kMinResultSlot)); }
    const DocSlot& operator[](int slot) const { return slots_.at(static_cast<std::size_t>(slot - kMinResultSlot)); }
    DocTotals totals;  // slot 0: sums over the data slots

    void clear()
    {
        for (DocSlot& s : slots_) {
            DocSlot old;
            std::swap(s, old);
        }
        totals = DocTotals{};
    }

private:
    std::array<DocSlot, kMaxDataSlot - kMinResultSlot + 1> slots_;
};

inline DocTableT DocTable;
inline int CurrentSlot = 0;
inline int dataWindowCount = 0;
inline int resultWindowCount = 0;

inline bool IsDataSlot(int slot) { return slot >= 1 && slot <= kMaxDataSlot; }
inline bool IsResultSlot(int slot) { return slot >= kMinResultSlot && slot <= -1; }

// Appends a record to a slot, with its mark, keeping the slot's and the totals' counters.
void AppendRecord(int slot, std::string_view text, Mark mark = kUnmarked);
// Counts a record just added to d.lines directly, with its mark (marks and counters).
void CountAppended(int slot, Mark mark);
// Sets the mark of record `record` (from 1) of a data slot, keeping all counters.
void SetMark(int slot, int record, Mark mark);

// Empties the records, marks and links of a slot, takes its counts back out of the totals and
// frees it (caption, path, command, messages, network, topLine 1). Window counts are the
// caller's.
void ReleaseSlot(int slot);

// The window caption becomes "*" + caption: the document counts as changed.
void MarkChanged(int slot);

// True while result line `line` (from 1) of a result slot still points at a record of an open
// data slot that equals the line from its 17th character on.
bool IsLinkLive(int resultSlot, int line);

// The number of a record as its first five characters give it: a leading run of "･" (at most
// four) is passed over and the rest read with NumberOf.
double RecordNumber(std::string_view text);

}  // namespace trovel
