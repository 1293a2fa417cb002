// Writes beyond a few bytes fail while an object of this class lives, for root as well: the
// soft file size limit of the process is lowered and SIGXFSZ ignored, so that write() returns
// EFBIG. Both are put back by the destructor.
#pragma once

#include <sys/resource.h>

#include <csignal>

namespace trovel::test {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        ok_ = ::getrlimit(RLIMIT_FSIZE, &old_) == 0;
        rlimit small = old_;
        small.rlim_cur = bytes;
        ok_ = ok_ && ::setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit()
    {
        if (ok_) ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, SIG_DFL);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // False when the limit could not be set: the test cannot show the failure it wants.
    bool ok() const { return ok_; }

private:
    rlimit old_{};
    bool ok_ = false;
};

}  // namespace trovel::test
