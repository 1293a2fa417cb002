#include "core/platform/read_ahead_lines.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <system_error>

#include "core/platform/file_io.h"
#include "core/text/sjis.h"
#include "core/text/vector_width.h"

namespace trovel {

namespace {

// A batch is handed over once it holds this many bytes of lines; at most kAhead batches wait
// at each of the two hand-overs (some 4 MB in all). The three threads go at about the same
// speed, each slower for a while now and then (the caller when it looks up a library's file);
// with room for three batches only, the others then stopped, and each woke late after it.
// Smaller batches made the threads wait on each other more often.
constexpr std::size_t kBatchBytes = 256 * 1024;
constexpr std::size_t kAhead = 8;
// A new batch gets room for the usual batch at once: grown step by step, each step took fresh
// memory and copied the lines into it.
constexpr std::size_t kBatchRoom = kBatchBytes + 16 * 1024;
constexpr std::size_t kBatchLines = kBatchBytes / 32;

// The characters of lines, from the trail bitmap of their batch and the counts of its bits
// before each word: each line's length less the trail bytes in it.
template <class Line>
[[gnu::always_inline]] inline void CountLineChars(std::vector<Line>& lines, const std::vector<std::uint64_t>& trails,
                                                  std::vector<std::uint32_t>& before)
{
    sj::CountBitsBefore(trails, before);
    for (Line& l : lines)
        l.chars =
            l.length - static_cast<std::uint32_t>(sj::BitsBefore(trails.data(), before.data(), l.offset + l.length) -
                                                  sj::BitsBefore(trails.data(), before.data(), l.offset));
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define TROVEL_POPCNT_TARGET 1
// The same with the processor's bit count.
template <class Line>
__attribute__((target("popcnt"))) void CountLineCharsPopcnt(std::vector<Line>& lines,
                                                            const std::vector<std::uint64_t>& trails,
                                                            std::vector<std::uint32_t>& before)
{
    CountLineChars(lines, trails, before);
}
#endif

}  // namespace

ReadAheadLines::ReadAheadLines(const std::string& path, LineClassifier classify, bool countChars)
    : path_(path), classify_(classify), countChars_(countChars),
      reader_(std::make_unique<LineReader>(path, 1 << 20, LineReader::kMaxLine, true))
{
    size_ = reader_->size();
    if (!reader_->ok()) {
        error_ = reader_->error();
        return;
    }
    try {
        thread_ = std::thread([this] { readAll(); });
        measurer_ = std::thread([this] { measureAll(); });
    } catch (const std::system_error& e) {
        // No thread to read with (the system is out of them): the log is not read.
        stopThreads();
        error_ = SystemErrorText(e.code().value(), path_);
        return;
    }
    opened_ = true;
}

ReadAheadLines::~ReadAheadLines() { stopThreads(); }

void ReadAheadLines::stopThreads()
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    readRoom_.notify_all();
    wasRead_.notify_all();
    readyRoom_.notify_all();
    if (thread_.joinable()) thread_.join();
    if (measurer_.joinable()) measurer_.join();
}

std::unique_ptr<ReadAheadLines::Batch> ReadAheadLines::freshBatch()
{
    if (spare_.empty()) {
        auto batch = std::make_unique<Batch>();
        batch->bytes.reserve(kBatchRoom);
        batch->lines.reserve(kBatchLines);
        return batch;
    }
    std::unique_ptr<Batch> b = std::move(spare_.back());
    spare_.pop_back();
    return b;
}

// The single-byte part of every line of a batch, from one bitmap of the lead bytes of all its
// bytes: far cheaper than looking at the head of each line on its own. Their characters, when
// asked, from the bitmap of the trail bytes made from it. Without the memory for the bitmaps,
// each line is looked at on its own. Then the caller's classifier, if any.
void ReadAheadLines::measure(Batch& batch, Bitmaps& maps) const
{
    std::vector<std::uint64_t>& leads = maps.leads;
    std::vector<std::uint64_t>& starts = maps.starts;
    std::vector<std::uint32_t>& before = maps.before;
    bool mapped = true;
    try {
        sj::LeadBitmap(batch.bytes, leads);
        if (countChars_) {
            starts.assign(leads.size(), 0);
            before.resize(leads.size());
        }
    } catch (const std::bad_alloc&) {
        leads.clear();
        mapped = false;
    }
    if (mapped) {
        for (Line& l : batch.lines)
            l.single = static_cast<std::uint8_t>(
                sj::SingleBytePrefixAt(leads.data(), l.offset, l.length, LineFacts::kPrefixLimit));
        if (countChars_) {
            for (const Line& l : batch.lines) starts[l.offset / 64] |= std::uint64_t{1} << (l.offset % 64);
            sj::TrailBitmap(leads, starts);
#if defined(TROVEL_POPCNT_TARGET)
            if (WidestVectors() != VectorWidth::None) CountLineCharsPopcnt(batch.lines, leads, before);
            else
#endif
                CountLineChars(batch.lines, leads, before);
        }
    } else {
        for (Line& l : batch.lines) {
            const std::string_view line(batch.bytes.data() + l.offset, l.length);
            l.single = static_cast<std::uint8_t>(sj::SingleBytePrefix(line, LineFacts::kPrefixLimit));
            if (countChars_) l.chars = static_cast<std::uint32_t>(sj::Len(line));
        }
    }
    if (!classify_) return;
    for (Line& l : batch.lines)
        l.kind = l.piece ? 0 : classify_(std::string_view(batch.bytes.data() + l.offset, l.length), l.single);
}

void ReadAheadLines::readAll()
{
    std::unique_ptr<Batch> batch;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        batch = freshBatch();
    }
    std::string failure;
    // The lines go into the batch in runs: lines that follow each other in the reader's buffer
    // are copied together, with their line ends, before the reader may read on. The run
    // begins at byte run of the buffer and at byte runAt of the batch; its first line is line
    // runLine of the batch.
    const char* run = nullptr;
    const char* runEnd = nullptr;
    std::size_t runAt = 0, runLine = 0;
    const auto copyRun = [&] {
        if (!run) return;
        const char* from = run;
        run = nullptr;
        try {
            batch->bytes.append(from, static_cast<std::size_t>(runEnd - from));
        } catch (const std::bad_alloc&) {
            batch->lines.resize(runLine);  // lines without their bytes are not handed out
            throw;
        }
    };
    // Adds a line to the run at out, the run begun with it when there is none; false when the
    // batch is full then.
    const auto add = [&](Line * out, std::string_view l, bool piece) __attribute__((always_inline))
    {
        if (!run) {
            run = runEnd = l.data();
            runAt = batch->bytes.size();
            runLine = static_cast<std::size_t>(out - batch->lines.data());
        }
        *out = {static_cast<std::uint32_t>(runAt + static_cast<std::size_t>(l.data() - run)),
                static_cast<std::uint32_t>(l.size()),
                0,
                LineFacts::kUncounted,
                0,
                piece};
        runEnd = l.data() + l.size();
        return runAt + static_cast<std::size_t>(runEnd - run) < kBatchBytes;
    };
    for (;;) {
        bool got = false, room = true;
        std::vector<Line>& lines = batch->lines;
        const std::size_t before = lines.size();
        try {
            // Room for the lines whose ends the reader found already, or for the one it reads.
            lines.resize(before + std::max<std::size_t>(reader_->foundLeft(), 1));
            Line* out = lines.data() + before;
            std::string_view l;
            if (reader_->holdsNextLine()) {
                // Those lines in one go; then the line it leaves, if any, as next() hands it.
                got = true;
                reader_->takeFound([&](std::string_view found) { return room = add(out++, found, false); });
                if (room && reader_->holdsNextLine() && (got = reader_->next(l)))
                    room = add(out++, l, reader_->piece());
            } else {
                copyRun();
                if ((got = reader_->next(l))) room = add(out++, l, reader_->piece());
            }
            lines.resize(static_cast<std::size_t>(out - lines.data()));
        } catch (const std::bad_alloc&) {
            // The lines read so far go to the caller, then the reading ends with the error. (Only
            // what comes before any line of this step can fail: the room made for them goes.)
            lines.resize(std::min(lines.size(), before));
            failure = SystemErrorText(ENOMEM, path_);
            got = false;
        }
        if (got && room) continue;
        try {
            copyRun();
        } catch (const std::bad_alloc&) {
            failure = SystemErrorText(ENOMEM, path_);
            got = false;
        }
        std::unique_lock<std::mutex> lock(mutex_);
        readRoom_.wait(lock, [this] { return stop_ || read_.size() < kAhead; });
        if (stop_) return;
        if (!batch->lines.empty()) read_.push_back(std::move(batch));
        if (!got) {
            readDone_ = true;
            threadError_ = failure.empty() ? reader_->error() : failure;
            lock.unlock();
            wasRead_.notify_one();
            return;
        }
        batch = freshBatch();
        lock.unlock();
        wasRead_.notify_one();
    }
}

void ReadAheadLines::measureAll()
{
    Bitmaps maps;  // of the batch being measured, used again from batch to batch
    for (;;) {
        std::unique_ptr<Batch> batch;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wasRead_.wait(lock, [this] { return stop_ || !read_.empty() || readDone_; });
            if (stop_) return;
            if (read_.empty()) {
                done_ = true;
                lock.unlock();
                filled_.notify_one();
                return;
            }
            batch = std::move(read_.front());
            read_.pop_front();
        }
        readRoom_.notify_one();
        measure(*batch, maps);
        std::unique_lock<std::mutex> lock(mutex_);
        readyRoom_.wait(lock, [this] { return stop_ || ready_.size() < kAhead; });
        if (stop_) return;
        ready_.push_back(std::move(batch));
        lock.unlock();
        filled_.notify_one();
    }
}

// The current batch is used up: the next one comes.
bool ReadAheadLines::nextBatch(std::string_view& line)
{
    if (!opened_) return false;
    for (;;) {
        if (nextLine_ != endLine_) return next(line);
        std::unique_lock<std::mutex> lock(mutex_);
        filled_.wait(lock, [this] { return !ready_.empty() || done_; });
        if (ready_.empty()) {
            // The last batches stay, so that their lines stay valid.
            error_ = threadError_;
            piece_ = false;
            return false;
        }
        // The batch before the current one goes back to the thread; the current one becomes it.
        if (previous_) {
            previous_->bytes.clear();
            previous_->lines.clear();
            spare_.push_back(std::move(previous_));
        }
        previous_ = std::move(current_);
        current_ = std::move(ready_.front());
        ready_.pop_front();
        nextLine_ = current_->lines.data();
        endLine_ = nextLine_ + current_->lines.size();
        bytes_ = current_->bytes.data();
        ++batch_;
        lock.unlock();
        readyRoom_.notify_one();
    }
}

}  // namespace trovel
