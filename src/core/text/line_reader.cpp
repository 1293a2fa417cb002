#include "core/text/line_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/platform/file_io.h"
#include "core/text/lines.h"

namespace trovel {

LineReader::LineReader(const std::string& path, std::size_t blockSize) : path_(path), block_(blockSize)
{
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) {
        error_ = SystemErrorText(errno, path);
        return;
    }
    struct stat st {};
    if (::fstat(fd_, &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            error_ = SystemErrorText(EISDIR, path);
            return;
        }
        size_ = st.st_size;
    }
}

LineReader::~LineReader()
{
    if (fd_ >= 0) ::close(fd_);
}

bool LineReader::fill()
{
    if (eof_ || !ok()) return false;
    // Keep the unread tail at the front, with room for a block behind it.
    const std::size_t tail = filled_ - pos_;
    if (tail + block_ > capacity_) {
        const std::size_t capacity = std::max(tail + block_, capacity_ * 2);
        std::unique_ptr<char[]> fresh(new char[capacity]);
        if (tail > 0) std::memcpy(fresh.get(), buffer_.get() + pos_, tail);
        buffer_ = std::move(fresh);
        capacity_ = capacity;
    } else if (tail > 0 && pos_ > 0) {
        std::memmove(buffer_.get(), buffer_.get() + pos_, tail);
    }
    filled_ = tail;
    scanned_ = scanned_ > pos_ ? scanned_ - pos_ : 0;
    pos_ = 0;
    for (;;) {
        const ssize_t n = ::read(fd_, buffer_.get() + filled_, block_);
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

namespace {
constexpr std::size_t kStretch = 4096;  // bytes whose line ends are gathered at once
}

void LineReader::take(std::size_t at, std::string_view& line)
{
    const char* base = buffer_.get();
    const char c = base[at];
    const std::size_t stop = at - (c == '\n' && at > pos_ && base[at - 1] == '\r');
    line = std::string_view(base + pos_, stop - pos_);
    pos_ = at + 1 + (c == '\r' && at + 1 < filled_ && base[at + 1] == '\n');
}

bool LineReader::next(std::string_view& line)
{
    for (;;) {
        if (nextEnd_ < endCount_) {
            take(ends_[nextEnd_++], line);
            return true;
        }
        const std::size_t from = std::max(pos_, scanned_);
        // With wide vector instructions the ends of a whole stretch are gathered at once. The
        // stretch stops short of the last byte read, so that whether an LF follows a CR is known.
        if (from + 64 < filled_ && filled_ < (1ULL << 32) && detail::WideScanAvailable()) {
            if (!ends_) ends_ = std::make_unique<std::uint32_t[]>(kStretch + 2);
            const std::size_t length = std::min(kStretch, (filled_ - 1 - from) / 64 * 64);
            bool tabs = false;
            endCount_ = detail::GatherLineEnds(buffer_.get(), from, length, filled_, ends_.get(), &tabs);
            nextEnd_ = 0;
            scanned_ = from + length;
            continue;
        }
        const char* end = buffer_.get() + filled_;
        const char* e = FindLineEnd(buffer_.get() + from, end);
        // A line end found, unless it is a CR at the very end whose LF may still come.
        if (e < end && !(*e == '\r' && e + 1 == end && !eof_)) {
            take(static_cast<std::size_t>(e - buffer_.get()), line);
            return true;
        }
        // Nothing before e ends a line: it is not searched again once more bytes are read.
        scanned_ = static_cast<std::size_t>(e - buffer_.get());
        if (!fill()) {
            if (pos_ >= filled_) return false;
            // The last line has no end (or a lone CR at the end of the file).
            const char* begin = buffer_.get() + pos_;
            end = buffer_.get() + filled_;
            line = std::string_view(begin, static_cast<std::size_t>(FindLineEnd(begin, end) - begin));
            pos_ = filled_;
            return true;
        }
    }
}

}  // namespace trovel
