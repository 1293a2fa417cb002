// The single-instance test: a lock file in the program directory, held for the whole run.
#pragma once

#include <string>

namespace trovel {

class InstanceLock {
public:
    // Tries to take the lock on `file`; held() tells whether this process got it.
    explicit InstanceLock(const std::string& file);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // False when another running instance holds the lock.
    bool held() const { return held_; }

private:
    int fd_ = -1;
    bool held_ = false;
};

}  // namespace trovel
