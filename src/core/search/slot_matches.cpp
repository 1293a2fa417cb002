/*
 * Shares the slots out through one counter, next_: the thread that moves it past an index, worker
 * or caller, is the only one to fill that entry of hits_. The entry's state then publishes the
 * outcome, and of() hands out a list only once it has seen kReady.
 */
#include "core/search/slot_matches.h"

#include <algorithm>
#include <exception>

#include "core/platform/worker_threads.h"

namespace trovel {

SlotMatches::SlotMatches(const DocTable& docs, const RecordMatcher& matcher, std::vector<int> slots, int workers)
    : docs_(docs), own_(matcher), slots_(std::move(slots)), hits_(slots_.size()),
      states_(std::make_unique<std::atomic<State>[]>(slots_.size()))
{
    for (std::size_t k = 0; k < slots_.size(); ++k) states_[k].store(kPending, std::memory_order_relaxed);
    const int n = std::min<int>(std::max(workers, 0), static_cast<int>(slots_.size()));
    try {
        for (int w = 0; w < n; ++w)
            workers_.emplace_back(
                [this, m = matcher](const std::stop_token& stop) mutable { work(stop, std::move(m)); });
    } catch (const std::exception&) {
        // Fewer threads than asked for (or none): the caller matches what is left.
    }
}

SlotMatches::~SlotMatches() { stop(); }

void SlotMatches::stop()
{
    // All are asked to stop before the first join; otherwise the later workers would go on taking
    // slots while an earlier one finishes.
    for (std::jthread& w : workers_) w.request_stop();
    workers_.clear();  // joins
}

void SlotMatches::match(std::size_t k, RecordMatcher& matcher)
{
    try {
        const DocSlot& d = docs_[slots_[k]];
        matcher.matchAll(d.lines(), d.netIndex, hits_[k]);
        // The release store pairs with the acquire load in of(), so a caller that sees kReady also
        // sees the whole list.
        states_[k].store(kReady, std::memory_order_release);
    } catch (const std::exception&) {
        states_[k].store(kFailed, std::memory_order_release);
    }
}

void SlotMatches::work(const std::stop_token& stop, RecordMatcher matcher)
{
    while (!stop.stop_requested()) {
        const std::size_t k = next_.fetch_add(1, std::memory_order_relaxed);
        if (k >= slots_.size()) return;
        match(k, matcher);
    }
}

const std::vector<int>* SlotMatches::of(int slot)
{
    const auto it = std::find(slots_.begin(), slots_.end(), slot);
    if (it == slots_.end()) return nullptr;
    const auto k = static_cast<std::size_t>(it - slots_.begin());
    State s = states_[k].load(std::memory_order_acquire);
    if (s == kPending) {
        // Not begun by a worker: the caller takes it (with any before it that were passed over).
        std::size_t taken = next_.load(std::memory_order_relaxed);
        // A failed exchange reloads taken. With next_ at 2 and k = 4 it becomes 5; slots 2 and 3
        // stay pending, and of() gives nullptr for them.
        while (taken <= k && !next_.compare_exchange_weak(taken, k + 1, std::memory_order_relaxed)) { }
        if (taken > k) return nullptr;  // a worker is at it
        match(k, own_);
        s = states_[k].load(std::memory_order_relaxed);
    }
    return s == kReady ? &hits_[k] : nullptr;
}

int SearchWorkers(int slots)
{
    if (slots < 2) return 0;
    // Three slots get at most two workers, as the caller can match one itself.
    return std::min({SpareProcessors(), slots - 1, 7});
}

}  // namespace trovel
