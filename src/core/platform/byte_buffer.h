// A growable byte buffer whose new bytes are not zeroed first: a whole file read into it is
// written once, by the read, rather than cleared and then overwritten.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

namespace trovel {

class ByteBuffer {
public:
    ByteBuffer() = default;
    ByteBuffer(ByteBuffer&& o) noexcept : data_(std::move(o.data_)), size_(o.size_), capacity_(o.capacity_)
    {
        o.size_ = o.capacity_ = 0;
    }
    ByteBuffer& operator=(ByteBuffer&& o) noexcept
    {
        if (this == &o) return *this;
        data_ = std::move(o.data_);
        size_ = o.size_;
        capacity_ = o.capacity_;
        o.size_ = o.capacity_ = 0;
        return *this;
    }

    char* data() { return data_.get(); }
    const char* data() const { return data_.get(); }
    std::size_t size() const { return size_; }
    std::size_t capacity() const { return capacity_; }
    operator std::string_view() const { return {data_.get(), size_}; }

    // Sets the size; bytes added are left as they are, to be written by the caller.
    void resize(std::size_t n)
    {
        if (n > capacity_) grow(n);
        size_ = n;
    }
    void reserve(std::size_t n)
    {
        if (n > capacity_) grow(n);
    }
    // `p` may point into the bytes of this buffer itself.
    void append(const char* p, std::size_t n)
    {
        if (n == 0) return;
        std::unique_ptr<char[]> old;  // the block p may be in, freed only after the copy
        if (size_ + n > capacity_) old = grow(std::max(size_ + n, capacity_ * 2));
        std::memcpy(data_.get() + size_, p, n);
        size_ += n;
    }
    // Frees the memory.
    void release()
    {
        data_.reset();
        size_ = capacity_ = 0;
    }

private:
    // Moves the bytes into a new block of n bytes and hands back the old block.
    std::unique_ptr<char[]> grow(std::size_t n)
    {
        std::unique_ptr<char[]> fresh = std::make_unique_for_overwrite<char[]>(n);
        if (size_) std::memcpy(fresh.get(), data_.get(), size_);
        capacity_ = n;
        std::swap(fresh, data_);
        return fresh;
    }

    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace trovel
