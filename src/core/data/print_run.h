// The printing behind the window frmPrint: every record line of one document, after a short
// heading, in as many copies as chosen, each copy a job of its own.
//
// The run is a chain of timer ticks on the user-interface thread. A tick first reads the stop
// request and asks whether to stop; then it prints as many lines as fit in its time budget, at
// least one. The end of a copy ends the tick, so that a document without records takes one tick
// per copy. The percentage shown is rounded with ties to even and counts as changed only when
// its text changes.
#pragma once

#include <chrono>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/doc_table.h"
#include "core/net/network_table.h"
#include "core/platform/host.h"
#include "core/prefs/sound_events.h"

namespace trovel {

inline constexpr const char* kPrintStopQuestion = "印刷を中止してもよろしいですか？";

// Where the printed lines go: the front end's printer. A job is started before the first line
// of a copy and ended after its last one (or when the user stops); every line goes below the
// one before, on a new page when the page is full. Failures throw std::exception with the
// system's text.
class PrintOutput {
public:
    virtual ~PrintOutput() = default;
    virtual void beginJob() = 0;
    // One line of Shift-JIS text.
    virtual void printLine(std::string_view sjis) = 0;
    // What was sent is printed.
    virtual void endJob() = 0;
    // After a failure: the job is given up. Must not throw.
    virtual void abortJob() noexcept { }
};

// How much one tick may do: lines until the time has passed, never more than maxLines.
struct PrintBudget {
    std::chrono::steady_clock::duration time = std::chrono::milliseconds(10);
    long long maxLines = std::numeric_limits<long long>::max();
};

// The heading of a copy, line by line (Shift-JIS): "ネット名：" with the network's name, 8 blanks,
// "ファイル名：" with the text in the caption's brackets (the file name, or 検索結果); msg1 and
// msg2 when they are not empty; the column heading (behind the command column in a result).
std::vector<std::string> PrintHeading(const DocTable& docs, const NetworkTable& nets, int slot);

class PrintRun {
public:
    // Printing the document of `slot` in `copies` copies (at least 1) to `out`; the messages go
    // to `host`, the stop and end sounds through `sounds`.
    PrintRun(const DocTable& docs, const NetworkTable& nets, const SoundPlayer& sounds, Host& host, int slot,
             int copies, PrintOutput& out);

    // The window's caption (UTF-8), such as 印刷中 - (1部目/全2部).
    std::string caption() const;
    int percent() const { return percent_; }
    std::string percentText() const { return std::to_string(percent_) + "%"; }
    // Counts the changes of percentText(): the window redraws its bar when this moves.
    int percentChanges() const { return percentChanges_; }

    // The stop button, Escape and the close box: the next tick asks.
    void requestStop() { stopRequested_ = true; }
    bool stopRequested() const { return stopRequested_; }

    // One timer tick. Does nothing once the run has closed.
    void tick(const PrintBudget& budget = {});

    // True once the window is to close: after the last copy, a confirmed stop or an error.
    bool closed() const { return closed_; }
    // True when every copy was printed to its end.
    bool completed() const { return completed_; }
    // The copy being printed (from 1) and its record printed last (0 before the first).
    int copy() const { return copy_; }
    int copies() const { return copies_; }
    int record() const { return record_; }
    // Lines (heading lines included) printed by the last tick.
    long long linesInLastTick() const { return lastTickLines_; }

private:
    // Prints the next record, or ends the copy; false when the tick must end.
    bool step();
    void print(std::string_view line);
    void endJob();

    const DocTable& docs_;
    const NetworkTable& nets_;
    const SoundPlayer& sounds_;
    Host& host_;
    int slot_;
    int copies_;
    PrintOutput& out_;
    int copy_ = 1;
    int record_ = 0;
    bool stopRequested_ = false;
    bool jobOpen_ = false;
    bool closed_ = false;
    bool completed_ = false;
    int percent_ = 0;
    int percentChanges_ = 0;
    long long lastTickLines_ = 0;
};

}  // namespace trovel
