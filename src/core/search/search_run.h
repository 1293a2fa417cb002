// The search run behind the progress window frmSelect: it walks every record of the open data
// windows whose network has the searched column, collects the hits into one result set per
// network in the result slots -25..-1, and keeps the texts that the window shows.
//
// The run is a chain of ticks on the user-interface thread. Each tick first reads the stop
// request (and asks whether to stop), then handles as many record lines as fit in its time
// budget, at least one; the tick ends early when the run completes or a message asks for the
// stop question, which then comes at the next tick.
//
// Which records match is found ahead by worker threads, slot by slot (slot_matches.h); the
// ticks then go through the records in order as before, passing over the runs of records
// without a hit at once, so that hits, their order, the limits and the texts are those of a
// run that matched every record in turn.
//
// A result set under construction is a result slot in the Searching state, its netIndex the
// network whose records it collects; FinishResults() completes the sets, DiscardResults() throws
// them away, and OpenSearchResults() (search_results.h) gives the completed sets windows.
#pragma once

#include <chrono>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/data/doc_table.h"
#include "core/search/match_record.h"
#include "core/prefs/sound_events.h"
#include "core/search/search_criteria.h"
#include "core/search/slot_matches.h"

namespace trovel {

// The texts of the run's messages (UTF-8).
inline constexpr const char* kNoColumnMessage = "開いているデータにはこの検索項目がありません。";
inline constexpr const char* kNoFreeSlotMessage =
    "これ以上フォームを表示できません。\nいくつかの検索フォームを閉じてからやり直してください。";
inline constexpr const char* kStopQuestion = "検索を中止してもいいですか？";
inline constexpr const char* kKeepResultsQuestion = "ここまでの検索結果を表示しますか？";

// How much one tick may do: lines until the time has passed (checked now and then), and never
// more than maxLines.
struct TickBudget {
    std::chrono::steady_clock::duration time = std::chrono::milliseconds(10);
    long long maxLines = std::numeric_limits<long long>::max();
};

class SearchRun {
public:
    // Loading the progress window for a request: the method and condition texts, the run
    // state, and the first slot to search. Slots that are not searched count as passed for the
    // percentage. `workers` threads besides the caller's match the slots ahead (-1: as many as
    // SearchWorkers gives); the open documents must not change while the run is open. With
    // `recordsMatched` the open data holds only records that this request matches (as a batch
    // search reads them), which are then taken without being matched again.
    SearchRun(DocTable& docs, const NetworkTable& nets, const SoundPlayer& sounds, const SearchRequest& request,
              int workers = -1, bool recordsMatched = false);

    // The window's texts, Shift-JIS: Label1(2), Label1(3), Label1(4), Label1(0) = Label1(1).
    const std::string& methodText() const { return method_; }
    const std::string& conditionText() const { return condition_; }
    std::string hitText() const;
    std::string percentText() const { return std::to_string(percent_) + "%"; }
    int percent() const { return percent_; }
    // The index of the last search text the run uses.
    int lastTextIndex() const { return lastTextIndex_; }

    // The stop button (and the close box): the next tick asks.
    void requestStop() { StopFlag = 1; }

    // One timer tick. Does nothing once the run has closed.
    void tick(const TickBudget& budget = {});

    // True once the progress window is to close; the run is over then.
    bool closed() const { return closed_; }
    // True when the run went through every slot (as opposed to being stopped).
    bool completed() const { return completed_; }
    // Record lines examined by the last tick.
    long long linesInLastTick() const { return lastTickLines_; }
    // The result slots of the sets the run completed, in slot order (none when they were
    // thrown away).
    const std::vector<int>& results() const { return results_; }

    // The run state: the slot and record being searched, the records passed (for the
    // percentage), the hits, the stop request and the result slot of the latest hit.
    int ScanSlot = 1;
    int ScanLine = 0;
    long long ProcessedLines = 0;
    int HitCount = 0;
    int StopFlag = 0;
    int ResultSlot = kMinResultSlot;

private:
    // Moves on to the next record, counts it for the percentage and matches it, or, once the
    // slot's matches are known, over the records up to the next hit (at most `room`); false
    // when the tick must end.
    bool step(long long room);
    void countPassed(long long records);
    // The run is over: the workers end.
    void close();
    // Whether a data slot is searched.
    bool eligible(int slot) const;
    // Moves to slot ScanSlot's settings (network, command column) for the lines that follow.
    void enterSlot();
    void recordHit();

    DocTable& docs_;
    const NetworkTable& nets_;
    const SoundPlayer& sounds_;
    int field_;
    std::string method_, condition_;
    int lastTextIndex_;
    RecordMatcher matcher_;
    bool recordsMatched_;
    int percent_ = 0;
    bool closed_ = false;
    bool completed_ = false;
    long long lastTickLines_ = 0;
    // The slot being searched.
    int slotNet_ = 0;
    std::string command16_;                       // its command, padded or cut to 16 characters
    std::string hitText_;                         // the result line being made, its memory kept
    const std::vector<int>* slotHits_ = nullptr;  // its matching records, once known
    std::size_t nextHit_ = 0;                     // the first of them not yet passed
    std::vector<int> results_;
    std::unique_ptr<SlotMatches> matches_;
};

// Completes every set under construction: it becomes an open document, changed, with the
// method and condition texts (Shift-JIS) as its two header lines, no path, and the caption of
// its network's results; its window is still to be created. A set without a valid network
// frees its slot. Returns the completed slots in order.
std::vector<int> FinishResults(DocTable& docs, const NetworkTable& nets, const std::string& msg1,
                               const std::string& msg2);
// Frees every set under construction with its lines and links.
void DiscardResults(DocTable& docs);

// A command padded with blanks or cut to exactly 16 characters, as result lines begin.
std::string CommandColumn(std::string_view command);

}  // namespace trovel
