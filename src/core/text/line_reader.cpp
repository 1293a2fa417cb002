#include "core/text/line_reader.h"

#include <cerrno>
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
    // Keep the unread tail, then read a block behind it.
    buffer_.erase(0, pos_);
    pos_ = 0;
    const std::size_t have = buffer_.size();
    buffer_.resize(have + block_);
    for (;;) {
        const ssize_t n = ::read(fd_, buffer_.data() + have, block_);
        if (n < 0) {
            if (errno == EINTR) continue;
            error_ = SystemErrorText(errno, path_);
            buffer_.resize(have);
            eof_ = true;
            return false;
        }
        buffer_.resize(have + static_cast<std::size_t>(n));
        if (n == 0) eof_ = true;
        return n > 0;
    }
}

bool LineReader::next(std::string_view& line)
{
    for (;;) {
        const char* begin = buffer_.data() + pos_;
        const char* end = buffer_.data() + buffer_.size();
        const char* e = FindLineEnd(begin, end);
        // A line end found, unless it is a CR at the very end whose LF may still come.
        if (e < end && !(*e == '\r' && e + 1 == end && !eof_)) {
            line = std::string_view(begin, static_cast<std::size_t>(e - begin));
            const bool crlf = *e == '\r' && e + 1 < end && e[1] == '\n';
            pos_ = static_cast<std::size_t>(e - buffer_.data()) + (crlf ? 2 : 1);
            return true;
        }
        if (!fill()) {
            if (pos_ >= buffer_.size()) return false;
            // The last line has no end (or a lone CR at the end of the file).
            begin = buffer_.data() + pos_;
            end = buffer_.data() + buffer_.size();
            e = FindLineEnd(begin, end);
            line = std::string_view(begin, static_cast<std::size_t>(e - begin));
            pos_ = buffer_.size();
            return true;
        }
    }
}

}  // namespace trovel
