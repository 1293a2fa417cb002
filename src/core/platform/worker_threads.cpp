#include "core/platform/worker_threads.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>
#include <vector>

namespace trovel {

void RunOnThreads(std::size_t count, std::size_t threads, const std::function<void(std::size_t)>& job)
{
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < count;) job(i);
    };
    std::vector<std::thread> workers;
    const std::size_t extra = std::min(threads, count) > 1 ? std::min(threads, count) - 1 : 0;
    try {
        workers.reserve(extra);
        while (workers.size() < extra) workers.emplace_back(work);
    } catch (const std::exception&) {
        // No more threads (or memory for them) to be had: those started and this one share what
        // is left.
    }
    work();
    for (std::thread& w : workers) w.join();
}

int SpareProcessors() { return std::max(static_cast<int>(std::thread::hardware_concurrency()) - 1, 0); }

}  // namespace trovel
