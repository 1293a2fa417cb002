// Files read ahead on worker threads while the ones before them are opened, so that a request
// that names several files reads them together instead of one after another. Reading touches
// nothing that can be seen (no slot, no host), so a file read ahead and then not opened (a
// question answered No, a window limit reached) is simply dropped; only a few files are read
// ahead of the one being opened.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "core/data/data_file.h"
#include "core/net/network_table.h"

namespace trovel {

class ReadAhead {
public:
    // How a file is read, on the thread that reads it: ReadForItsKind unless another reader
    // is given. `bytes` is the thread's buffer, whose memory the reader may use again (and
    // may hand back in DocumentFile::spare); nothing when the file is to be read by the
    // caller.
    using Reader = std::function<std::optional<DocumentFile>(const std::string& path, ByteBuffer& bytes)>;

    // Begins reading the regular files among `paths`, in order, with `read`, on `threads`
    // threads (-1: as many as ReadAheadThreads gives), at most `ahead` files past the one
    // taken last (0: twice the threads and two more, which bounds the memory of the files read
    // ahead). The network table must not change while the object lives.
    ReadAhead(std::vector<std::string> paths, const NetworkTable& nets, Reader read = {}, int threads = -1,
              std::size_t ahead = 0);
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // The next file of the list at `path` (the files listed before it are passed over and
    // dropped), as read ahead for a slot of the kind `dataSlot`, waiting while it is being read
    // (read now when no worker has begun it); nothing when it is not listed, is no regular file
    // or could not be read, was read for the other kind, or is no longer the file on disk that
    // was read. The caller then reads it itself.
    std::optional<DocumentFile> take(const std::string& path, bool dataSlot);
    // Whether every take() so far handed over a file read ahead, so that the caller read none
    // itself.
    bool handedAll() const { return handedAll_; }

private:
    enum class State { Waiting, Reading, Done, Dropped };
    struct Entry {
        std::string path;
        State state = State::Waiting;
        std::optional<DocumentFile> file;
    };
    void work(const std::stop_token& stop);
    // What take() hands over.
    std::optional<DocumentFile> handOver(const std::string& path, bool dataSlot);
    // Reads a file as a worker does, into `spare` where it has room.
    std::optional<DocumentFile> readOne(const std::string& path, ByteBuffer& spare) const;

    const NetworkTable& nets_;
    Reader read_;
    std::vector<Entry> entries_;
    std::size_t window_;
    std::mutex mutex_;
    std::condition_variable_any changed_;
    std::size_t next_ = 0;   // the first entry no worker has begun
    std::size_t taken_ = 0;  // the entries before it were taken or passed over
    ByteBuffer spare_;       // for the files the caller reads itself
    bool handedAll_ = true;
    std::vector<std::jthread> workers_;
};

// A regular file read (into `bytes`, whose memory is used again) and split for the kind of slot
// its first line gives; nothing when it is no regular file (a pipe would be emptied, and may
// block) or cannot be read.
std::optional<DocumentFile> ReadForItsKind(const std::string& path, const NetworkTable& nets, ByteBuffer& bytes);

// The threads that read ahead `files` files: none for one file, else one fewer than the
// processors, at most 8.
int ReadAheadThreads(std::size_t files);

}  // namespace trovel
