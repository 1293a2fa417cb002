/*
 * Fills two buffers in turn on a reader thread while the caller works through the blocks with
 * take() and release(). Three counters under one mutex decide who may touch which buffer, and the
 * read itself runs outside the lock. The caller has to release between takes: with two blocks
 * taken, none released and the end not reached, a further take() would wait forever.
 */
#include "core/platform/block_read_ahead.h"

#include <cerrno>
#include <unistd.h>

namespace trovel {

BlockReadAhead::BlockReadAhead(int fd, std::size_t room, std::size_t block)
    // The buffers are not cleared: only what is read into them is read from them.
    : fd_(fd), room_(room), block_(block), buffers_{std::unique_ptr<char[]>(new char[room + block]),
                                                    std::unique_ptr<char[]>(new char[room + block])}
{
    thread_ = std::thread([this] { readAll(); });
}

BlockReadAhead::~BlockReadAhead()
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    // Wakes a reader that waits for a buffer; the join must come before the buffers go.
    freed_.notify_one();
    thread_.join();
}

void BlockReadAhead::readAll()
{
    for (;;) {
        std::size_t k;
        {
            // Block k goes where block k - 2 was: once that one is released.
            std::unique_lock<std::mutex> lock(mutex_);
            // With 2 blocks read and none released the reader waits; once released_ is 1, block 2
            // may overwrite block 0.
            freed_.wait(lock, [this] { return stop_ || read_ < released_ + 2; });
            if (stop_) return;
            k = read_;
        }
        char* const data = buffers_[k % 2].get() + room_;
        ssize_t n;
        do n = ::read(fd_, data, block_);
        while (n < 0 && errno == EINTR);
        const Block result{data, n > 0 ? static_cast<std::size_t>(n) : 0, n < 0 ? errno : 0};
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            results_[k % 2] = result;
            ++read_;
            ended_ = n <= 0;
        }
        wasRead_.notify_one();
        if (n <= 0) return;
    }
}

BlockReadAhead::Block BlockReadAhead::take()
{
    std::unique_lock<std::mutex> lock(mutex_);
    // The thread is gone after the end, so waiting here would never finish; the final result is
    // given again.
    if (ended_ && taken_ == read_) return results_[(read_ - 1) % 2];
    wasRead_.wait(lock, [this] { return read_ > taken_; });
    return results_[taken_++ % 2];
}

void BlockReadAhead::release()
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (released_ + 1 >= taken_) return;  // the last block taken stays the caller's
        // With 2 blocks taken this becomes 1, which frees the buffer of block 0. A second call
        // without a take() between changes nothing.
        released_ = taken_ - 1;
    }
    freed_.notify_one();
}

}  // namespace trovel
