// Reading a text file line by line in blocks, so that a log of any size is read with little
// memory. Lines end as everywhere in the program: CR LF, a lone CR or a lone LF, and a last
// line without an end is a line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/text/lines.h"

namespace trovel {

class LineReader {
public:
    // Opens the file; ok() is false with error() set when it cannot be read.
    explicit LineReader(const std::string& path, std::size_t blockSize = 1 << 20);
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    bool ok() const { return fd_ >= 0 && error_.empty(); }
    const std::string& error() const { return error_; }
    // The file's length in bytes when it was opened.
    long long size() const { return size_; }

    // The next line, valid until the next call; false at the end (or after a read error).
    bool next(std::string_view& line);

private:
    bool fill();
    int fd_ = -1;
    std::string path_;
    std::string error_;
    long long size_ = 0;
    std::size_t block_;
    // The bytes read and not yet handed out are buffer_[pos_, filled_); the buffer is not
    // cleared between blocks.
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_ = 0;
    std::size_t filled_ = 0;
    std::size_t pos_ = 0;
    bool eof_ = false;
    // The line ends found ahead: ends_[nextEnd_, endCount_), as offsets from stretch_, are still
    // to be handed out; no line end before scanned_ is left besides them.
    std::uint32_t ends_[detail::kStretch + 2];
    std::size_t stretch_ = 0;
    std::size_t endCount_ = 0;
    std::size_t nextEnd_ = 0;
    std::size_t scanned_ = 0;
};

}  // namespace trovel
