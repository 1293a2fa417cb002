// Whole-file reading and writing with the system's error texts.
#pragma once

#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

#include "core/platform/byte_buffer.h"

namespace trovel {

namespace fs = std::filesystem;

// What tells one state of a file from another: the file itself (device and inode), its size
// and its modification time.
struct FileStamp {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    timespec mtime{};
    friend bool operator==(const FileStamp& a, const FileStamp& b)
    {
        return a.dev == b.dev && a.ino == b.ino && a.size == b.size && a.mtime.tv_sec == b.mtime.tv_sec &&
               a.mtime.tv_nsec == b.mtime.tv_nsec;
    }
};

// The stamp of the file at `file` (a symbolic link followed), or nothing when there is none.
std::optional<FileStamp> StampOf(const fs::path& file);

// Writes all of `data` to the open file `fd`, past interrupted calls; false, with errno set,
// when a write fails.
bool WriteAll(int fd, std::string_view data);

// The folder a file lies in ("." for a bare name).
fs::path FolderOf(const fs::path& file);

// "<file>: <system error text>", the form every file error is reported in.
std::string SystemErrorText(int errnum, const fs::path& file);

// The error number for a file of a kind that is never read as a text (a folder, or a device
// such as /dev/zero, which never ends), or 0 for a regular file or a pipe.
int UnreadableKindError(mode_t mode);

// The whole file, or nothing with the error text in *error.
std::optional<std::string> ReadWholeFile(const fs::path& file, std::string* error = nullptr);
// The same, into a buffer that is not cleared before the read; *stamp gets the stamp of the
// file read.
std::optional<ByteBuffer> ReadWholeFileBytes(const fs::path& file, std::string* error = nullptr,
                                             FileStamp* stamp = nullptr);
// The same into `data`, whose memory is used again where it suffices; false on an error.
bool ReadWholeFileInto(const fs::path& file, ByteBuffer& data, std::string* error = nullptr,
                       FileStamp* stamp = nullptr);

// A regular file read in pieces, from its start: for reading a file without holding all of it.
class FileInPieces {
public:
    // Opens `file`; ok() is false when it cannot be opened or is no regular file.
    explicit FileInPieces(const fs::path& file);
    ~FileInPieces();
    FileInPieces(const FileInPieces&) = delete;
    FileInPieces& operator=(const FileInPieces&) = delete;

    bool ok() const { return fd_ >= 0; }
    // The file as it stood when opened.
    const FileStamp& stamp() const { return stamp_; }
    // Reads up to `room` bytes into `into`: the bytes read, 0 at the end, -1 on an error.
    long long read(char* into, std::size_t room);

private:
    int fd_ = -1;
    FileStamp stamp_;
};

// The first line of a regular file (without its end), or nothing when it cannot be read or is no
// regular file. Reads only as much of the file as the line needs.
std::optional<std::string> ReadFirstLine(const fs::path& file);

// Replaces `file` by `data` atomically: the bytes go to a temporary file in the same folder,
// which is flushed to disk and renamed over the old file only when everything was written;
// then the folder is flushed, so that after a power loss either the old or the new file is
// there. A failure leaves the old file untouched. The permissions of an existing file are
// kept; a symbolic link is followed, so the file it points to is replaced. *written gets the
// stamp of the new file.
bool WriteFileAtomic(const fs::path& file, std::string_view data, std::string* error = nullptr,
                     FileStamp* written = nullptr);

// Writes to a file in pieces, gathered in a buffer of its own and written when it is full. The
// first failed write ends the writing: the pieces after it are dropped, and finish() tells.
class PieceWriter {
public:
    PieceWriter(int fd, std::size_t bufferBytes);
    PieceWriter(const PieceWriter&) = delete;
    PieceWriter& operator=(const PieceWriter&) = delete;

    void append(std::string_view piece)
    {
        if (piece.size() <= capacity_ - used_) {
            if (piece.empty()) return;  // (an empty piece may have no bytes to copy from)
            std::memcpy(buffer_.get() + used_, piece.data(), piece.size());
            used_ += piece.size();
        } else {
            spill(piece);
        }
    }
    void push_back(char c) { append(std::string_view(&c, 1)); }
    // Writes what is left in the buffer; false, with errno set, when a write failed.
    bool finish();

private:
    void spill(std::string_view piece);  // writes the buffer, then the piece or keeps it
    int fd_;
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_;
    std::size_t used_ = 0;
    int errnum_ = 0;
};

// Several files replaced as WriteFileAtomic replaces one, written and flushed together: add()
// takes each file's contents (which must stay valid until commit() returns), commit() writes and flushes every temporary copy at once (each on
// a thread of its own), renames each whose flush succeeded and then flushes each folder once. A file whose step failed keeps its
// old contents (unless only the folder's flush failed: the new file is then in place) and its
// error is kept for it. Temporary files of a batch never committed are removed.
class AtomicWriteBatch {
public:
    AtomicWriteBatch();
    ~AtomicWriteBatch();
    AtomicWriteBatch(const AtomicWriteBatch&) = delete;
    AtomicWriteBatch& operator=(const AtomicWriteBatch&) = delete;

    // The number of the file in the batch. With `replace` false the file is only created, never
    // over an entry that has the name (EEXIST).
    std::size_t add(const fs::path& file, std::string_view data, bool replace = true);
    // The same with contents that `write` puts together piece by piece when the file is
    // written, on the thread that writes it.
    std::size_t add(const fs::path& file, std::function<void(PieceWriter&)> write, bool replace = true);
    void commit();

    bool ok(std::size_t i) const;
    int errorNumber(std::size_t i) const;
    // "<file>: <system error text>" of a file that failed.
    const std::string& error(std::size_t i) const;
    // The stamp of the new file.
    const FileStamp& written(std::size_t i) const;

private:
    struct Item;
    std::vector<Item> items_;
};

// True for the name of a temporary file of WriteFileAtomic: "." + the file's name + "." + six
// letters or digits + ".trovel-tmp". No reader of data files opens such a file.
bool IsTemporaryName(std::string_view fileName);

// Removes the temporary files of `folder` that no writer holds any more (left behind by a
// save that was cut short). Only for a caller that holds the folder's lock.
void RemoveStaleTemporaries(const fs::path& folder);

// Writes a new file as WriteFileAtomic does, but never over an entry that has the name: the
// name is taken in one step when the file is complete, so two writers never both get it.
enum class CreateResult { Created, Exists, Failed };
CreateResult CreateFileAtomic(const fs::path& file, std::string_view data, std::string* error = nullptr);

// Copies a file, replacing an older copy.
bool CopyWholeFile(const fs::path& from, const fs::path& to, std::string* error = nullptr);

bool IsRegularFile(const fs::path& file);

}  // namespace trovel
