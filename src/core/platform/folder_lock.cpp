/*
 * Takes an exclusive flock on an opened folder, trying without blocking before it waits, and notes
 * the folder's device and inode so that covers() can recognise it later.
 */
#include "core/platform/folder_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/platform/file_io.h"

namespace trovel {

FolderLock::FolderLock(const std::filesystem::path& folder, const std::function<void()>& onWait)
{
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat st { };
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) {
        // The text is made before release(), whose close() may overwrite errno.
        error_ = SystemErrorText(errno, folder);
        release();
        return;
    }
    dev_ = st.st_dev;
    ino_ = st.st_ino;
    int rc = ::flock(fd_, LOCK_EX | LOCK_NB);
    if (rc != 0 && errno == EWOULDBLOCK) {
        if (onWait) onWait();
        // A signal can end the wait with EINTR, which is no failure.
        do rc = ::flock(fd_, LOCK_EX);
        while (rc != 0 && errno == EINTR);
    }
    if (rc != 0) {
        error_ = SystemErrorText(errno, folder);
        release();
        return;
    }
    held_ = true;
}

FolderLock::~FolderLock() { release(); }

void FolderLock::release()
{
    if (fd_ >= 0) ::close(fd_);  // closing the folder gives the lock up
    fd_ = -1;
    held_ = false;
}

bool FolderLock::covers(const std::filesystem::path& file) const
{
    if (!held_) return false;
    struct stat st { };
    // Comparing device and inode instead of text lets a symbolic link or another spelling of the
    // folder match.
    return ::stat(FolderOf(file).c_str(), &st) == 0 && st.st_dev == dev_ && st.st_ino == ino_;
}

}  // namespace trovel
