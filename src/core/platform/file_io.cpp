#include "core/platform/file_io.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace trovel {

std::string SystemErrorText(int errnum, const fs::path& file)
{
    char buf[256];
    // GNU strerror_r returns the text, which may or may not be buf.
    const char* text = strerror_r(errnum, buf, sizeof buf);
    return file.string() + ": " + text;
}

namespace {

FileStamp StampFrom(const struct stat& st) { return {st.st_dev, st.st_ino, st.st_size, st.st_mtim}; }

void SetError(std::string* error, int errnum, const fs::path& file)
{
    if (error) *error = SystemErrorText(errnum, file);
}

bool WriteAll(int fd, std::string_view data)
{
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) { }
    ~Fd()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Closes now and tells whether the close (the last chance for a write error) succeeded.
    bool close()
    {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

}  // namespace

namespace {

// Reads the whole file into `data` (std::string or ByteBuffer); false with the error text.
template <class Buffer> bool ReadInto(const fs::path& file, Buffer& data, std::string* error, FileStamp* stamp)
{
    Fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        SetError(error, errno, file);
        return false;
    }
    struct stat st { };
    if (::fstat(fd.get(), &st) != 0) {
        SetError(error, errno, file);
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        SetError(error, EISDIR, file);
        return false;
    }
    if (stamp) *stamp = StampFrom(st);
    if (S_ISREG(st.st_mode) && st.st_size > 0) data.resize(static_cast<std::size_t>(st.st_size));
    std::size_t have = 0;
    char more[65536];
    for (;;) {
        // Fill the buffer sized from fstat, then read on into `more` until the end, so that a
        // file that grows (or a pipe) is read whole without resizing the buffer at its end.
        char* into = have < data.size() ? data.data() + have : more;
        const std::size_t room = have < data.size() ? data.size() - have : sizeof more;
        const ssize_t n = ::read(fd.get(), into, room);
        if (n < 0) {
            if (errno == EINTR) continue;
            SetError(error, errno, file);
            return false;
        }
        if (n == 0) break;
        if (into == more) {
            data.resize(have);
            data.append(more, static_cast<std::size_t>(n));
        }
        have += static_cast<std::size_t>(n);
    }
    data.resize(have);
    return true;
}

}  // namespace

std::optional<std::string> ReadWholeFile(const fs::path& file, std::string* error)
{
    std::string data;
    if (!ReadInto(file, data, error, nullptr)) return std::nullopt;
    return data;
}

std::optional<ByteBuffer> ReadWholeFileBytes(const fs::path& file, std::string* error, FileStamp* stamp)
{
    ByteBuffer data;
    if (!ReadInto(file, data, error, stamp)) return std::nullopt;
    return data;
}

std::optional<std::string> ReadFirstLine(const fs::path& file)
{
    Fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) return std::nullopt;
    struct stat st { };
    if (::fstat(fd.get(), &st) != 0 || S_ISDIR(st.st_mode)) return std::nullopt;
    std::string line;
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        if (n == 0) return line;
        for (ssize_t i = 0; i < n; ++i) {
            if (buf[i] == '\r' || buf[i] == '\n') return line.append(buf, static_cast<std::size_t>(i));
        }
        line.append(buf, static_cast<std::size_t>(n));
    }
}

bool WriteFileAtomic(const fs::path& fileIn, std::string_view data, std::string* error, FileStamp* written)
{
    std::error_code ec;
    fs::path file = fileIn;
    if (fs::is_symlink(file, ec)) {
        const fs::path target = fs::canonical(file, ec);
        if (!ec) file = target;
    }
    const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::string tmpl = (dir / ("." + file.filename().string() + ".XXXXXX")).string();
    const int raw = ::mkstemp(tmpl.data());
    if (raw < 0) {
        SetError(error, errno, file);
        return false;
    }
    Fd fd(raw);
    const fs::path tmp(tmpl);
    auto fail = [&](int errnum) {
        SetError(error, errnum, file);
        ::unlink(tmp.c_str());
        return false;
    };

    // mkstemp creates the file for its owner only; give it the old file's mode, or the mode
    // a newly created file would get.
    struct stat st { };
    mode_t mode;
    if (::stat(file.c_str(), &st) == 0) {
        // A read-only file stays as it is: replacing it by a rename would get round its
        // protection.
        if ((st.st_mode & 0222) == 0 || ::access(file.c_str(), W_OK) != 0) return fail(EACCES);
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(fd.get(), mode) != 0) return fail(errno);
    if (!WriteAll(fd.get(), data)) return fail(errno);
    if (written) {
        struct stat now { };
        if (::fstat(fd.get(), &now) != 0) return fail(errno);
        *written = StampFrom(now);
    }
    if (!fd.close()) return fail(errno);
    if (::rename(tmp.c_str(), file.c_str()) != 0) return fail(errno);
    return true;
}

bool CopyWholeFile(const fs::path& from, const fs::path& to, std::string* error)
{
    std::string readError;
    auto data = ReadWholeFile(from, &readError);
    if (!data) {
        if (error) *error = readError;
        return false;
    }
    return WriteFileAtomic(to, *data, error);
}

std::optional<FileStamp> StampOf(const fs::path& file)
{
    struct stat st { };
    if (::stat(file.c_str(), &st) != 0) return std::nullopt;
    return StampFrom(st);
}

bool IsRegularFile(const fs::path& file)
{
    std::error_code ec;
    return fs::is_regular_file(file, ec);
}

}  // namespace trovel
