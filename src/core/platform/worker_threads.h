// Running the same job for each of a number of items on worker threads.
#pragma once

#include <cstddef>
#include <functional>

namespace trovel {

// Calls job(i) once for each i in [0, count), on up to `threads` threads, the calling thread
// among them; returns when every call has returned. The calls run in no set order, each item's
// on one thread. With fewer threads to be had (or none), the calling thread does the rest.
void RunOnThreads(std::size_t count, std::size_t threads, const std::function<void(std::size_t)>& job);

// The processors beside the one the calling thread runs on (0 on a single processor, or when
// the count cannot be had).
int SpareProcessors();

}  // namespace trovel
