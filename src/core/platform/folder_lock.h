// The lock of a data folder: an exclusive advisory lock (flock) on the folder itself, taken by
// everything of ours that writes data files there. A batch import holds it for its whole run,
// the program while it saves, so that neither overwrites what the other has just written.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <sys/types.h>

namespace trovel {

class FolderLock {
public:
    // Takes the lock on `folder`, waiting as long as another holds it; `onWait` is called once
    // before the wait begins. When the folder cannot be opened or the file system has no such
    // locks, the lock is not held and error() tells why.
    explicit FolderLock(const std::filesystem::path& folder, const std::function<void()>& onWait = {});
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool held() const { return held_; }
    const std::string& error() const { return error_; }
    // True while the lock is held on the folder that directly contains `file`.
    bool covers(const std::filesystem::path& file) const;
    // Gives the lock up before the object goes.
    void release();

private:
    int fd_ = -1;
    bool held_ = false;
    dev_t dev_ = 0;
    ino_t ino_ = 0;
    std::string error_;
};

}  // namespace trovel
