// Reading a file block by block on a thread of its own: while the caller works on one block,
// the next is read into the other of two buffers. Each buffer keeps room before its block, so
// that the caller can put what is left of the block before in front of it instead of moving
// the block.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>

namespace trovel {

class BlockReadAhead {
public:
    // Starts reading fd, which the caller keeps open while this lives, from where it stands,
    // in blocks of `block` bytes with `room` bytes before each. Throws std::bad_alloc without
    // the memory and std::system_error without a thread.
    BlockReadAhead(int fd, std::size_t room, std::size_t block);
    // Stops the thread, after the read it is in.
    ~BlockReadAhead();
    BlockReadAhead(const BlockReadAhead&) = delete;
    BlockReadAhead& operator=(const BlockReadAhead&) = delete;

    struct Block {
        char* data;        // the bytes read, with room() bytes before them that the caller may use
        std::size_t size;  // 0 at the end of the file or after an error
        int error;         // the errno of a failed read, else 0
    };
    // The next block, once it is read. After the end or an error, the same again.
    Block take();
    // The caller is done with the block it took before the last one: its buffer may be read
    // into again.
    void release();
    std::size_t room() const { return room_; }
    // The bytes of the two buffers.
    std::size_t bytes() const { return 2 * (room_ + block_); }

private:
    void readAll();  // the thread

    int fd_;
    std::size_t room_, block_;
    std::unique_ptr<char[]> buffers_[2];
    std::mutex mutex_;
    std::condition_variable wasRead_;  // a block was read, or the reading ended
    std::condition_variable freed_;    // a buffer was released, or the reader stops
    // Under mutex_: block k goes into buffer k % 2. read_ blocks are read, taken_ of them taken,
    // and the buffers of the first released_ of them are free again.
    std::size_t read_ = 0, taken_ = 0, released_ = 0;
    Block results_[2] = {};
    bool ended_ = false;  // the last block read was the end or an error
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace trovel
