#include "core/data/read_ahead.h"

#include <algorithm>
#include <exception>

#include "core/platform/file_io.h"
#include "core/platform/worker_threads.h"
#include "core/text/sjis.h"

namespace trovel {

namespace {

// The first line of a file's bytes, as ReadFirstLine gives it.
std::string_view FirstLine(std::string_view bytes)
{
    const std::size_t end = bytes.find_first_of("\r\n");
    return end == std::string_view::npos ? bytes : bytes.substr(0, end);
}

}  // namespace

std::optional<DocumentFile> ReadForItsKind(const std::string& path, const NetworkTable& nets, ByteBuffer& bytes)
{
    const auto stamp = StampOf(path);
    if (!stamp || !IsRegularFile(path)) return std::nullopt;
    // Room for a little more than this file, so that the next, of about the same size, fits.
    const auto size = static_cast<std::size_t>(stamp->size);
    if (bytes.capacity() < size) {
        bytes.resize(0);
        bytes.reserve(size + size / 8);
    }
    DocumentFile doc;
    doc.path = path;
    if (!ReadWholeFileInto(path, bytes, &doc.error, &doc.stamp)) return std::nullopt;
    doc.dataSlot = !IsSearchTagLine(FirstLine(bytes));
    SplitDocument(doc, std::move(bytes), nets);
    return doc;
}

int ReadAheadThreads(std::size_t files)
{
    if (files < 2) return 0;
    return std::clamp(std::min(SpareProcessors(), static_cast<int>(files)), 1, 8);
}

ReadAhead::ReadAhead(std::vector<std::string> paths, const NetworkTable& nets, Reader read, int threads,
                     std::size_t ahead)
    : nets_(nets), read_(std::move(read))
{
    entries_.reserve(paths.size());
    for (std::string& p : paths) entries_.push_back({std::move(p), State::Waiting, std::nullopt});
    const int n = threads < 0 ? ReadAheadThreads(entries_.size()) : threads;
    window_ = ahead > 0 ? std::min(ahead, entries_.size()) : 2 * static_cast<std::size_t>(std::max(n, 1)) + 2;
    try {
        // The workers begin once all are started: a thread that reads meanwhile would slow the
        // starting of the others (both change the process's memory map).
        std::lock_guard gate(mutex_);
        for (int i = 0; i < n; ++i) workers_.emplace_back([this](const std::stop_token& stop) { work(stop); });
    } catch (const std::exception&) {
        // Fewer threads (or none): the files left are read when they are opened.
    }
}

ReadAhead::~ReadAhead()
{
    for (std::jthread& w : workers_) w.request_stop();
    changed_.notify_all();
    workers_.clear();  // joins
}

std::optional<DocumentFile> ReadAhead::readOne(const std::string& path, ByteBuffer& spare) const
{
    std::optional<DocumentFile> file;
    try {
        file = read_ ? read_(path, spare) : ReadForItsKind(path, nets_, spare);
        if (file && file->spare.capacity() > spare.capacity()) spare = std::move(file->spare);
    } catch (const std::exception&) {
        // Read again by the caller, which reports what fails.
        file.reset();
    }
    return file;
}

void ReadAhead::work(const std::stop_token& stop)
{
    ByteBuffer spare;  // bytes a file read before gave back
    std::unique_lock lock(mutex_);
    for (;;) {
        // The next file within the window, unless the consumer passed it already.
        if (!changed_.wait(lock, stop, [this] { return next_ >= entries_.size() || next_ < taken_ + window_; })) return;
        if (next_ >= entries_.size()) return;
        const std::size_t i = next_++;
        Entry& e = entries_[i];
        if (e.state != State::Waiting) continue;
        e.state = State::Reading;
        lock.unlock();
        std::optional<DocumentFile> file = readOne(e.path, spare);
        lock.lock();
        if (e.state == State::Dropped) {
            lock.unlock();
            file.reset();  // freed without the lock
            lock.lock();
        } else {
            e.file = std::move(file);
            e.state = State::Done;
        }
        changed_.notify_all();
    }
}

std::optional<DocumentFile> ReadAhead::take(const std::string& path, bool dataSlot)
{
    std::optional<DocumentFile> file = handOver(path, dataSlot);
    if (!file) handedAll_ = false;
    return file;
}

std::optional<DocumentFile> ReadAhead::handOver(const std::string& path, bool dataSlot)
{
    std::optional<DocumentFile> file;
    std::vector<std::optional<DocumentFile>> dropped;
    {
        std::unique_lock lock(mutex_);
        std::size_t i = taken_;
        while (i < entries_.size() && entries_[i].path != path) ++i;
        if (i == entries_.size()) return std::nullopt;
        // The files passed over are not wanted any more.
        for (std::size_t k = taken_; k < i; ++k) {
            Entry& e = entries_[k];
            if (e.state == State::Done) dropped.push_back(std::move(e.file));
            e.state = State::Dropped;
        }
        taken_ = i + 1;
        changed_.notify_all();
        Entry& e = entries_[i];
        if (e.state == State::Waiting) {
            // No worker has begun it: the caller reads it now, as a worker would.
            e.state = State::Dropped;
            lock.unlock();
            file = readOne(e.path, spare_);
        } else {
            changed_.wait(lock, [&e] { return e.state == State::Done; });
            file = std::move(e.file);
            e.file.reset();
            e.state = State::Dropped;
        }
    }
    dropped.clear();
    if (!file || file->dataSlot != dataSlot) return std::nullopt;
    // Changed since it was read (a modal question may have come between): read again.
    const auto now = StampOf(path);
    if (!now || !(*now == file->stamp)) return std::nullopt;
    return file;
}

}  // namespace trovel
