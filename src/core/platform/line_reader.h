// Reading a text file line by line in blocks, so that a log of any size is read with little
// memory. Lines end as everywhere in the program: CR LF, a lone CR or a lone LF, and a last
// line without an end is a line. A line longer than a fixed bound (far beyond any line a
// listing shows) is handed out in pieces of at most that bound, each marked as a piece, so
// that a file without line ends never fills the memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/platform/block_read_ahead.h"
#include "core/text/lines.h"

namespace trovel {

class LineReader {
public:
    static constexpr std::size_t kMaxLine = 1 << 20;

    // Opens the file; ok() is false with error() set when it cannot be read. With readAhead,
    // each next block of the file is read on a thread of the reader's own while the lines of
    // the one before are handed out (where no thread can be had, the reader reads as usual).
    explicit LineReader(const std::string& path, std::size_t blockSize = 1 << 20, std::size_t maxLine = kMaxLine,
                        bool readAhead = false);
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    bool ok() const { return fd_ >= 0 && error_.empty(); }
    const std::string& error() const { return error_; }
    // The file's length in bytes when it was opened.
    long long size() const { return size_; }

    // The next line, valid until the next call; false at the end (or after a read error).
    bool next(std::string_view& line) { return nextFound(line) || nextFromBuffer(line); }
    // True when the line next() handed out last is a piece of a line longer than maxLine.
    bool piece() const { return piece_; }
    // True when the next call of next() hands out a line whose end was found already: the
    // buffer stays as it is, so the lines handed out before stay valid through that call. The
    // lines handed out between two reads of the file follow each other in the buffer, each
    // after the line end of the one before.
    bool holdsNextLine() const { return foundLeft() > 0; }
    // The count of lines whose ends were found already, which next() hands out without reading.
    std::size_t foundLeft() const { return endCount_ - nextEnd_; }
    // Hands the usual lines whose ends were found already to take(line), one after another as
    // next() would hand them, while take returns true; stops before any other line (a piece, or
    // one longer than the bound), which next() hands then. Like those of next(), the lines
    // follow each other in the buffer and stay valid until the reader reads on.
    template <class Take> void takeFound(Take&& take)
    {
        if (inLong_) return;  // the line after pieces is their last piece
        const char* const base = base_;
        const std::size_t stretch = stretch_, count = endCount_, maxLine = maxLine_;
        std::size_t next = nextEnd_, pos = pos_;
        while (next < count) {
            const std::size_t e = stretch + ends_[next];
            const std::size_t stop = detail::LineStop(base, pos, e);
            if (stop - pos > maxLine) break;
            const std::string_view line(base + pos, stop - pos);
            nextEnd_ = ++next;
            pos_ = pos = e + 1;
            piece_ = false;
            if (!take(line)) break;
        }
    }
    // The bytes the reader holds in memory.
    std::size_t bufferBytes() const { return capacity_; }

private:
    // The usual line: its end was found already, and it is no longer than the bound; false,
    // with nothing changed, for any other.
    bool nextFound(std::string_view& line)
    {
        if (nextEnd_ >= endCount_) return false;
        const std::size_t e = stretch_ + ends_[nextEnd_];
        const std::size_t stop = detail::LineStop(base_, pos_, e);
        if (stop - pos_ > maxLine_) return false;
        ++nextEnd_;
        line = std::string_view(base_ + pos_, stop - pos_);
        pos_ = e + 1;
        piece_ = inLong_;
        inLong_ = false;
        return true;
    }
    bool nextFromBuffer(std::string_view& line);  // next() once the usual line is none
    bool fill();
    bool fillAhead();  // fill() with the block read ahead
    bool handPiece(std::string_view& line);
    int fd_ = -1;
    std::string path_;
    std::string error_;
    long long size_ = 0;
    std::size_t block_;
    std::size_t maxLine_;
    bool piece_ = false;   // the line handed out last is a piece
    bool inLong_ = false;  // pieces of a long line have been handed out, its end not yet
    // The bytes read and not yet handed out are base_[pos_, filled_); the buffer is not
    // cleared between blocks. base_ is buffer_, or the buffer of the block read ahead last,
    // where what was left of the block before stands in front of the block.
    std::unique_ptr<char[]> buffer_;
    char* base_ = nullptr;
    std::unique_ptr<BlockReadAhead> ahead_;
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
