// The matching records of the slots a search goes through, found ahead of the run by worker
// threads: the documents do not change while the progress window is up, so each slot can be
// matched on its own. The run asks for a slot's records when it reaches the slot; a slot that
// no worker has taken yet is matched there and then by the caller, so that the run never waits
// for a worker and the order of the slots stays the run's own.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <stop_token>
#include <thread>
#include <vector>

#include "core/data/doc_table.h"
#include "core/search/match_record.h"

namespace trovel {

class SlotMatches {
public:
    // Matches the records of `slots` (data slots, in the order the run reaches them) with
    // copies of `matcher`, on `workers` threads besides the caller's (none: all on the
    // caller's). The slots and their records must not change until stop() or the destructor.
    SlotMatches(const DocTable& docs, const RecordMatcher& matcher, std::vector<int> slots, int workers);
    ~SlotMatches();
    SlotMatches(const SlotMatches&) = delete;
    SlotMatches& operator=(const SlotMatches&) = delete;

    // The matching records (indexes from 0, ascending) of `slot`; nullptr while a worker is
    // still at it, or when the slot is not one of those given or could not be matched (the
    // caller then matches record by record). Slots are to be asked for in the order given.
    const std::vector<int>* of(int slot);

    // Ends the workers (one finishes the slot it is at) and waits for them.
    void stop();

private:
    enum State : std::uint8_t { kPending, kReady, kFailed };
    void work(const std::stop_token& stop, RecordMatcher matcher);
    void match(std::size_t k, RecordMatcher& matcher);

    const DocTable& docs_;
    RecordMatcher own_;  // for the slots the caller matches itself
    std::vector<int> slots_;
    std::vector<std::vector<int>> hits_;
    std::unique_ptr<std::atomic<State>[]> states_;
    std::atomic<std::size_t> next_{0};  // slots_[0..next_) have been taken
    std::vector<std::jthread> workers_;
};

// The worker threads a search uses besides its own: one fewer than the processors, at most 7,
// and none for fewer than two slots.
int SearchWorkers(int slots);

}  // namespace trovel
