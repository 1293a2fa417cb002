#include "core/platform/file_io.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <new>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/platform/worker_threads.h"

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

bool WriteAll(int fd, std::string_view data)
{
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;  // no progress: give up rather than try for ever
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

PieceWriter::PieceWriter(int fd, std::size_t bufferBytes)
    : fd_(fd), buffer_(new char[bufferBytes]), capacity_(bufferBytes)
{ }

void PieceWriter::spill(std::string_view piece)
{
    if (errnum_ != 0) return;
    if (!WriteAll(fd_, std::string_view(buffer_.get(), used_))) {
        errnum_ = errno;
        return;
    }
    used_ = 0;
    if (piece.size() < capacity_) {
        std::memcpy(buffer_.get(), piece.data(), piece.size());
        used_ = piece.size();
    } else if (!WriteAll(fd_, piece)) {
        errnum_ = errno;
    }
}

bool PieceWriter::finish()
{
    if (errnum_ == 0 && used_ > 0) {
        if (WriteAll(fd_, std::string_view(buffer_.get(), used_))) used_ = 0;
        else errnum_ = errno;
    }
    if (errnum_ != 0) errno = errnum_;
    return errnum_ == 0;
}

fs::path FolderOf(const fs::path& file) { return file.has_parent_path() ? file.parent_path() : fs::path("."); }

int UnreadableKindError(mode_t mode)
{
    if (S_ISDIR(mode)) return EISDIR;
    if (S_ISCHR(mode) || S_ISBLK(mode)) return ENOTSUP;
    return 0;
}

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
    if (const int refused = UnreadableKindError(st.st_mode)) {
        SetError(error, refused, file);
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

bool ReadWholeFileInto(const fs::path& file, ByteBuffer& data, std::string* error, FileStamp* stamp)
{
    return ReadInto(file, data, error, stamp);
}

FileInPieces::FileInPieces(const fs::path& file)
{
    // Without blocking, so that a pipe put in the file's place is refused rather than waited on
    // (reads of a regular file are not affected).
    fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd_ < 0) return;
    struct stat st { };
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        return;
    }
    stamp_ = StampFrom(st);
}

FileInPieces::~FileInPieces()
{
    if (fd_ >= 0) ::close(fd_);
}

long long FileInPieces::read(char* into, std::size_t room)
{
    for (;;) {
        const ssize_t n = ::read(fd_, into, room);
        if (n >= 0 || errno != EINTR) return n;
    }
}

std::optional<std::string> ReadFirstLine(const fs::path& file)
{
    // Opened without waiting: a named pipe put in the file's place would otherwise wait for a
    // writer, and reading its line would take that line from whoever reads the pipe next.
    Fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) return std::nullopt;
    struct stat st { };
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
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

namespace {

constexpr std::string_view kTemporarySuffix = ".trovel-tmp";
constexpr std::size_t kRandomPart = 6;  // the XXXXXX of mkstemps

bool IsRandomCharacter(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// "." + the file's name + ".XXXXXX" + the suffix; a very long name is cut (at a character
// boundary of UTF-8) so that the temporary name still fits the file system's limit.
std::string TemporaryTemplate(const fs::path& file)
{
    std::string name = file.filename().string();
    constexpr std::size_t kMaxName = 200;
    if (name.size() > kMaxName) {
        std::size_t cut = kMaxName;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
        name.resize(cut);
    }
    return "." + name + "." + std::string(kRandomPart, 'X') + std::string(kTemporarySuffix);
}

// Flushes a folder's entries to disk. A file system that cannot flush a folder is no error.
int SyncFolder(const fs::path& dir)
{
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    const int rc = ::fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
    ::close(fd);
    return rc;
}

}  // namespace

bool IsTemporaryName(std::string_view name)
{
    const std::size_t fixed = 1 + kRandomPart + kTemporarySuffix.size();  // ".XXXXXX" + suffix
    if (name.size() < 1 + 1 + fixed || name.front() != '.' || !name.ends_with(kTemporarySuffix)) return false;
    const std::string_view random = name.substr(name.size() - kTemporarySuffix.size() - kRandomPart, kRandomPart);
    for (char c : random)
        if (!IsRandomCharacter(c)) return false;
    return name[name.size() - fixed] == '.';
}

void RemoveStaleTemporaries(const fs::path& folder)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* e = ::readdir(dir)) {
        if (!IsTemporaryName(e->d_name)) continue;
        const fs::path path = folder / e->d_name;
        // A writer holds its temporary file locked until it has renamed it: one that can be
        // locked was left behind.
        Fd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat held { };
        struct stat named { };
        if (fd.get() < 0 || ::fstat(fd.get(), &held) != 0 || !S_ISREG(held.st_mode)) continue;
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) continue;
        if (::lstat(path.c_str(), &named) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino)
            ::unlink(path.c_str());
    }
    ::closedir(dir);
}

namespace {

// The symbolic link `file` is followed, so that the file it points to is replaced.
fs::path Followed(const fs::path& file)
{
    std::error_code ec;
    if (fs::is_symlink(file, ec)) {
        const fs::path target = fs::canonical(file, ec);
        if (!ec) return target;
    }
    return file;
}

}  // namespace

// The buffer of a file whose contents are written in pieces: a few writes for a data file,
// without memory for all of its contents.
constexpr std::size_t kPieceBuffer = 64 * 1024;

// One file of a batch: its contents, then its temporary file, open and locked until it has
// been given its name.
struct AtomicWriteBatch::Item {
    fs::path file;
    fs::path tmp;
    std::string_view data;
    std::function<void(PieceWriter&)> write;  // puts the contents together when there is no data
    bool replace = true;
    int fd = -1;
    int errnum = 0;
    bool named = false;  // the new file has the name now
    std::string error;
    FileStamp written;

    void fail(int e)
    {
        errnum = e;
        error = SystemErrorText(e, file);
        if (fd >= 0) {
            ::unlink(tmp.c_str());
            ::close(fd);
            fd = -1;
        }
    }

    // The temporary copy, written and flushed; `newMode` for a file that does not exist yet.
    void writeTemporary(mode_t newMode)
    {
        std::string tmpl = (FolderOf(file) / TemporaryTemplate(file)).string();
        fd = ::mkstemps(tmpl.data(), static_cast<int>(kTemporarySuffix.size()));
        if (fd < 0) {
            fail(errno);
            return;
        }
        tmp = tmpl;
        // Held until the file has its real name, so that nobody takes it for a leftover.
        ::flock(fd, LOCK_EX | LOCK_NB);

        // mkstemps creates the file for its owner only; give it the old file's mode, or the
        // mode a newly created file would get.
        struct stat st { };
        mode_t mode = newMode;
        if (replace && ::stat(file.c_str(), &st) == 0) {
            // A read-only file stays as it is: replacing it by a rename would get round its
            // protection.
            if ((st.st_mode & 0222) == 0 || ::access(file.c_str(), W_OK) != 0) {
                fail(EACCES);
                return;
            }
            mode = st.st_mode & 07777;
        }
        const auto writeAll = [this] {
            if (!write) return WriteAll(fd, data);
            PieceWriter out(fd, kPieceBuffer);
            write(out);
            return out.finish();
        };
        const bool ok = ::fchmod(fd, mode) == 0 && writeAll() && ::fsync(fd) == 0;
        if (!ok) fail(errno);
    }
};

AtomicWriteBatch::AtomicWriteBatch() = default;

AtomicWriteBatch::~AtomicWriteBatch()
{
    // Files never committed leave nothing behind.
    for (Item& item : items_)
        if (item.fd >= 0) {
            ::unlink(item.tmp.c_str());
            ::close(item.fd);
        }
}

std::size_t AtomicWriteBatch::add(const fs::path& file, std::string_view data, bool replace)
{
    Item& item = items_.emplace_back();
    item.file = replace ? Followed(file) : file;
    item.replace = replace;
    item.data = data;
    return items_.size() - 1;
}

std::size_t AtomicWriteBatch::add(const fs::path& file, std::function<void(PieceWriter&)> write, bool replace)
{
    const std::size_t i = add(file, std::string_view(), replace);
    items_[i].write = std::move(write);
    return i;
}

void AtomicWriteBatch::commit()
{
    // The umask is read (by setting it) once, before any thread could create a file meanwhile.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // All files written and flushed at once, so that the file system can commit them together:
    // one thread each, as flushing mostly waits.
    RunOnThreads(items_.size(), items_.size(), [&](std::size_t i) {
        try {
            items_[i].writeTemporary(0666 & ~mask);
        } catch (const std::bad_alloc&) {
            items_[i].fail(ENOMEM);
        }
    });

    // Only a file flushed whole gets the name.
    std::vector<fs::path> folders;
    for (Item& item : items_) {
        if (item.fd < 0) continue;
        struct stat now { };
        if (::fstat(item.fd, &now) != 0) {
            item.fail(errno);
            continue;
        }
        item.written = StampFrom(now);
        if (item.replace) {
            if (::rename(item.tmp.c_str(), item.file.c_str()) != 0) {
                item.fail(errno);
                continue;
            }
        } else {
            // A hard link fails when the name is taken; the temporary name then goes.
            if (::link(item.tmp.c_str(), item.file.c_str()) != 0) {
                item.fail(errno);
                continue;
            }
            ::unlink(item.tmp.c_str());
        }
        // The file has its name now: what fails from here on leaves the new file in place.
        item.named = true;
        const int fd = item.fd;
        item.fd = -1;
        if (::close(fd) != 0) {
            item.errnum = errno;
            item.error = SystemErrorText(item.errnum, item.file);
        }
        const fs::path folder = FolderOf(item.file);
        if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
    }

    // Each folder once, for the new names of all its files.
    for (const fs::path& folder : folders) {
        const int synced = SyncFolder(folder);
        if (synced == 0) continue;
        for (Item& item : items_)
            if (item.named && item.errnum == 0 && FolderOf(item.file) == folder) {
                item.errnum = synced;
                item.error = SystemErrorText(synced, item.file);
            }
    }
}

bool AtomicWriteBatch::ok(std::size_t i) const { return items_[i].errnum == 0; }
int AtomicWriteBatch::errorNumber(std::size_t i) const { return items_[i].errnum; }
const std::string& AtomicWriteBatch::error(std::size_t i) const { return items_[i].error; }
const FileStamp& AtomicWriteBatch::written(std::size_t i) const { return items_[i].written; }

namespace {

// One file through a batch of its own. Returns 0, or the error number with its text in *error.
int WriteThroughTemporary(const fs::path& file, std::string_view data, bool replace, std::string* error,
                          FileStamp* written)
{
    AtomicWriteBatch batch;
    batch.add(file, data, replace);
    batch.commit();
    if (!batch.ok(0) && error) *error = batch.error(0);
    if (written) *written = batch.written(0);
    return batch.errorNumber(0);
}

}  // namespace

bool WriteFileAtomic(const fs::path& file, std::string_view data, std::string* error, FileStamp* written)
{
    return WriteThroughTemporary(file, data, true, error, written) == 0;
}

CreateResult CreateFileAtomic(const fs::path& file, std::string_view data, std::string* error)
{
    const int errnum = WriteThroughTemporary(file, data, false, error, nullptr);
    return errnum == 0 ? CreateResult::Created : errnum == EEXIST ? CreateResult::Exists : CreateResult::Failed;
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
