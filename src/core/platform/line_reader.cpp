#include "core/platform/line_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/platform/file_io.h"

namespace trovel {

LineReader::LineReader(const std::string& path, std::size_t blockSize, std::size_t maxLine, bool readAhead)
    : path_(path), block_(std::max<std::size_t>(blockSize, 1)), maxLine_(std::max<std::size_t>(maxLine, 1))
{
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) {
        error_ = SystemErrorText(errno, path);
        return;
    }
    struct stat st { };
    if (::fstat(fd_, &st) == 0) {
        if (const int refused = UnreadableKindError(st.st_mode)) {
            error_ = SystemErrorText(refused, path);
            return;
        }
        size_ = st.st_size;
    }
    if (!readAhead) return;
    try {
        // Room for what is left of a block when the next is taken stands before each block.
        ahead_ = std::make_unique<BlockReadAhead>(fd_, maxLine_ + 64, block_);
        capacity_ = ahead_->bytes();
    } catch (const std::exception&) {
        // Without the memory or a thread the file is read as usual.
    }
}

LineReader::~LineReader()
{
    ahead_.reset();  // its thread reads from fd_
    if (fd_ >= 0) ::close(fd_);
}

bool LineReader::fillAhead()
{
    // The tail holds no line end and is no longer than the bound and a CR (a longer one went
    // out in pieces), so it fits in the room; were it ever longer, the file is not read on.
    const std::size_t tail = filled_ - pos_;
    if (tail > ahead_->room()) {
        error_ = SystemErrorText(EOVERFLOW, path_);
        eof_ = true;
        return false;
    }
    const BlockReadAhead::Block block = ahead_->take();
    char* const start = block.data - tail;
    if (tail > 0) std::memcpy(start, base_ + pos_, tail);
    ahead_->release();  // the buffer of the block before (where the tail was) is free again
    base_ = start;
    filled_ = tail + block.size;
    scanned_ = scanned_ > pos_ ? scanned_ - pos_ : 0;
    pos_ = 0;
    if (block.error != 0) error_ = SystemErrorText(block.error, path_);
    if (block.size == 0) eof_ = true;
    return block.size > 0;
}

bool LineReader::fill()
{
    if (eof_ || !ok()) return false;
    if (ahead_) return fillAhead();
    // Keep the unread tail at the front, with room for a block behind it.
    const std::size_t tail = filled_ - pos_;
    if (tail + block_ > capacity_) {
        const std::size_t capacity = std::max(tail + block_, capacity_ * 2);
        std::unique_ptr<char[]> fresh(new char[capacity]);
        if (tail > 0) std::memcpy(fresh.get(), base_ + pos_, tail);
        buffer_ = std::move(fresh);
        base_ = buffer_.get();
        capacity_ = capacity;
    } else if (tail > 0 && pos_ > 0) {
        std::memmove(base_, base_ + pos_, tail);
    }
    filled_ = tail;
    scanned_ = scanned_ > pos_ ? scanned_ - pos_ : 0;
    pos_ = 0;
    for (;;) {
        const ssize_t n = ::read(fd_, base_ + filled_, block_);
        if (n < 0) {
            if (errno == EINTR) continue;
            error_ = SystemErrorText(errno, path_);
            eof_ = true;
            return false;
        }
        filled_ += static_cast<std::size_t>(n);
        if (n == 0) eof_ = true;
        return n > 0;
    }
}

// The next maxLine_ bytes of a line longer than that, which hold no line end.
bool LineReader::handPiece(std::string_view& line)
{
    line = std::string_view(base_ + pos_, maxLine_);
    pos_ += maxLine_;
    piece_ = inLong_ = true;
    return true;
}

bool LineReader::nextFromBuffer(std::string_view& line)
{
    for (;;) {
        const char* base = base_;
        // A line end found already: the line is the usual one, or too long for one piece.
        if (nextEnd_ < endCount_) return nextFound(line) || handPiece(line);
        // Until the end of the file the last byte read waits: whether an LF follows a CR there is
        // not known yet.
        const std::size_t limit = eof_ || filled_ == 0 ? filled_ : filled_ - 1;
        const std::size_t from = std::max(pos_, scanned_);
        if (from < limit) {
            const detail::Stretch s = detail::FindLineEnds(base, filled_, limit, from, ends_);
            stretch_ = from;
            scanned_ = s.end;
            endCount_ = s.count;
            nextEnd_ = 0;
            continue;
        }
        // No line end in [pos_, scanned_) (the last byte there may be the CR of a CR LF whose LF
        // lies beyond): a line that is already too long goes out in pieces, so that the buffer
        // never holds more than a piece and a block.
        if (scanned_ > pos_ && scanned_ - pos_ - (base[scanned_ - 1] == '\r') > maxLine_) return handPiece(line);
        if (eof_ || !ok()) {
            // The last line has no end.
            piece_ = inLong_;
            inLong_ = false;
            if (pos_ >= filled_) return false;
            line = std::string_view(base + pos_, filled_ - pos_);
            pos_ = filled_;
            return true;
        }
        fill();
    }
}

}  // namespace trovel
