/*
 * Appends to and removes a file shared between processes, with an exclusive flock held around each
 * step. LockedFile opens and locks in its constructor and gives both up in its destructor. As the
 * lock belongs to the opened file and not to its name, both functions must call unlinkedFrom after
 * locking and before they touch anything.
 */
#include "core/platform/shared_append.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/platform/file_io.h"

namespace trovel {

namespace {

// An open file with its exclusive lock, both released together.
class LockedFile {
public:
    LockedFile(const std::string& path, int flags) : fd_(::open(path.c_str(), flags | O_CLOEXEC, 0666))
    {
        while (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0) {
            if (errno == EINTR) continue;
            // Saved before close, which may change errno.
            error_ = errno;
            ::close(fd_);
            fd_ = -1;
        }
        if (fd_ < 0 && error_ == 0) error_ = errno;
    }
    ~LockedFile()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;

    int fd() const { return fd_; }
    int error() const { return error_; }

    // True when the path no longer names the file that was opened and locked (another run
    // removed it in between): the caller opens the path again.
    bool unlinkedFrom(const std::string& path) const
    {
        struct stat mine { };
        struct stat named { };
        if (::fstat(fd_, &mine) != 0) return false;
        // Device and inode together identify a file, so one removed and created again under the
        // same name counts as another.
        return mine.st_nlink == 0 || ::stat(path.c_str(), &named) != 0 || named.st_dev != mine.st_dev ||
               named.st_ino != mine.st_ino;
    }

private:
    int fd_;
    int error_ = 0;
};

}  // namespace

std::string AppendShared(const std::string& path, std::string_view firstLine, std::string_view bytes)
{
    for (;;) {
        // Reading is needed for the look at the last byte below; O_APPEND puts each write at the
        // end.
        const LockedFile file(path, O_RDWR | O_APPEND | O_CREAT);
        if (file.fd() < 0) return SystemErrorText(file.error(), path);
        // Leaving this pass closes the old file, and the next one opens or creates the file now at
        // the path.
        if (file.unlinkedFrom(path)) continue;
        struct stat st { };
        if (::fstat(file.fd(), &st) != 0) return SystemErrorText(errno, path);
        std::string lead;
        if (st.st_size == 0) {
            lead = firstLine;
        } else {
            char last = '\n';
            if (::pread(file.fd(), &last, 1, st.st_size - 1) == 1 && last != '\n' && last != '\r') lead = "\r\n";
        }
        if (!WriteAll(file.fd(), lead) || !WriteAll(file.fd(), bytes)) return SystemErrorText(errno, path);
        return {};
    }
}

void RemoveSharedIfShort(const std::string& path, std::size_t minimum)
{
    const LockedFile file(path, O_RDONLY);
    if (file.fd() < 0 || file.unlinkedFrom(path)) return;
    struct stat st { };
    // Removed while still locked: an append waiting for the lock then finds its file unlinked and
    // starts over. With a minimum of 10, 9 bytes go and 10 stay.
    if (::fstat(file.fd(), &st) == 0 && static_cast<std::size_t>(st.st_size) < minimum) ::unlink(path.c_str());
}

}  // namespace trovel
