// The record lines of one document, kept in byte buffers with an index of (offset, length)
// pairs: a 10000-line file is read in one piece and its lines are not copied one by one.
// Lines added later go to a second buffer, so that the file's bytes are never moved to make
// room for them.
//
// Lines are handed out as string_views into the buffers. A view stays valid only until the
// store is changed.
#pragma once

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include "core/platform/byte_buffer.h"

namespace trovel {

class LineStore {
public:
    int size() const { return static_cast<int>(index_.size()); }
    bool empty() const { return index_.empty(); }

    // Line i, counted from 0.
    std::string_view operator[](int i) const
    {
        const Entry& e = index_[static_cast<std::size_t>(i)];
        const char* p = e.offset < base_.size() ? base_.data() + e.offset : added_.data() + (e.offset - base_.size());
        return std::string_view(p, e.length);
    }
    std::string_view back() const { return (*this)[size() - 1]; }

    void clear();
    void reserve(std::size_t lines) { index_.reserve(lines); }

    void push_back(std::string_view text) { index_.push_back(store(text)); }
    void insert(int i, std::string_view text);
    void set(int i, std::string_view text);
    void erase(int i);
    // Erases the lines at `places` (ascending, each distinct), in one pass.
    void erase(const std::vector<int>& places);
    void reverse();
    void swap(int i, int j) { std::swap(index_[static_cast<std::size_t>(i)], index_[static_cast<std::size_t>(j)]); }

    // Makes `bytes` the first buffer (the store must be empty); lines are then added with
    // pushRange() as ranges of it, so that nothing is copied.
    void adopt(ByteBuffer&& bytes);
    std::string_view buffer() const { return base_; }
    // Empties the store and hands back its first buffer, for reading into again.
    ByteBuffer releaseFirstPart();
    void pushRange(std::size_t offset, std::size_t length) { index_.push_back({offset, length}); }
    // A line as a range of the first buffer, for adding many with pushRanges().
    struct Range {
        std::size_t offset;
        std::size_t length;
    };
    void pushRanges(const Range* ranges, std::size_t count) { index_.insert(index_.end(), ranges, ranges + count); }

    // The bytes of both buffers as one run of offsets: the first buffer from 0, the second from
    // the first's size on. Line i is the range [offsetOf(i), offsetOf(i) + its size); the ranges
    // of two lines never overlap. Bytes between them belong to no line.
    std::string_view firstPart() const { return base_; }
    std::string_view secondPart() const { return added_; }
    std::size_t offsetOf(int i) const { return index_[static_cast<std::size_t>(i)].offset; }
    std::size_t sizeOf(int i) const { return index_[static_cast<std::size_t>(i)].length; }

    // Bytes of the buffers, for the memory figures.
    std::size_t capacityBytes() const
    {
        return base_.capacity() + added_.capacity() + index_.capacity() * sizeof(Entry);
    }

private:
    // offset: into base_, or into added_ when at least base_.size().
    using Entry = Range;
    Entry store(std::string_view text);
    // Drops the bytes no line uses any more once they outweigh the live ones.
    void compactIfWasteful();

    ByteBuffer base_;
    ByteBuffer added_;
    std::vector<Entry> index_;
    std::size_t dead_ = 0;  // bytes of the buffers no line refers to
};

}  // namespace trovel
