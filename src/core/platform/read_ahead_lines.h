// Reading a text file line by line as LineReader does, with the reading done ahead on two
// threads that the reader owns: while the caller works on one batch of lines, one thread reads
// the file (its LineReader reading each next block on a third) and splits the next lines, and
// the other measures their leading single-byte part (and classifies them for the caller), so
// that a caller that works through a large log waits neither for the file nor for the
// splitting. The lines, their pieces and the errors are exactly those of LineReader.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/platform/line_reader.h"
#include "core/text/sjis.h"

namespace trovel {

// What the reading thread measured of a line.
struct LineFacts {
    static constexpr std::size_t kPrefixLimit = 64;
    static constexpr std::uint32_t kUncounted = UINT32_MAX;
    std::size_t single = 0;            // sj::SingleBytePrefix(line, kPrefixLimit)
    std::uint32_t kind = 0;            // what the reader's classifier found the line to be (0 without one)
    std::uint32_t chars = kUncounted;  // sj::Len(line), when the reader was asked to count

    // True when the line has more than n characters (n at least 0). The characters are counted
    // here only when neither the reader's count, the length nor the single-byte part settles it.
    bool longerThan(std::string_view line, int n) const
    {
        const auto bound = static_cast<std::size_t>(n);
        if (line.size() <= bound) return false;
        if (single > bound) return true;
        if (chars != kUncounted) return chars > bound;
        return sj::LongerThan(line, n);
    }
};

// A caller's first reading of a line (LineFacts::kind), worked out on the reading thread
// beside the measures, so that the caller's own thread is spared it: a function of the line
// and its single-byte part (LineFacts::single) alone. Pieces of overlong lines are 0.
using LineClassifier = std::uint32_t (*)(std::string_view line, std::size_t single);

class ReadAheadLines {
public:
    // Opens the file; ok() is false with error() set when it cannot be read. The threads start
    // reading at once. With countChars, the characters of every line are counted too
    // (LineFacts::chars).
    explicit ReadAheadLines(const std::string& path, LineClassifier classify = nullptr, bool countChars = false);
    // Stops the threads, wherever they are.
    ~ReadAheadLines();
    ReadAheadLines(const ReadAheadLines&) = delete;
    ReadAheadLines& operator=(const ReadAheadLines&) = delete;

    bool ok() const { return opened_; }
    // The error that ended the reading (after next() returned false), or that kept the file
    // from being opened.
    const std::string& error() const { return error_; }
    long long size() const { return size_; }

    // The next line; false at the end (or after a read error). The line stays valid while the
    // lines of its batch are handed out and those of the batch after it: until batch() has
    // gone up twice.
    bool next(std::string_view& line)
    {
        if (nextLine_ != endLine_) {
            const Line& e = *nextLine_++;
            line = std::string_view(bytes_ + e.offset, e.length);
            piece_ = e.piece;
            facts_.single = e.single;
            facts_.kind = e.kind;
            facts_.chars = e.chars;
            return true;
        }
        return nextBatch(line);
    }
    // The count of batches handed out so far; the line next() handed out last is of the latest.
    std::uint64_t batch() const { return batch_; }
    // True when the line next() handed out last is a piece of a line longer than the bound.
    bool piece() const { return piece_; }
    // The measures of the line next() handed out last.
    const LineFacts& facts() const { return facts_; }

private:
    struct Line {
        std::uint32_t offset;
        std::uint32_t length;
        std::uint32_t kind;
        std::uint32_t chars;
        std::uint8_t single;
        bool piece;
    };
    struct Batch {
        std::string bytes;
        std::vector<Line> lines;
    };
    void readAll();     // the reading thread
    void measureAll();  // the measuring thread
    // The bitmaps of a batch's lead bytes (then trail bytes) and line starts, and the trail
    // bits before each word.
    struct Bitmaps {
        std::vector<std::uint64_t> leads, starts;
        std::vector<std::uint32_t> before;
    };
    void measure(Batch& batch, Bitmaps& maps) const;
    void stopThreads();
    bool nextBatch(std::string_view& line);
    std::unique_ptr<Batch> freshBatch();

    std::string path_;
    LineClassifier classify_;
    bool countChars_;
    std::unique_ptr<LineReader> reader_;
    bool opened_ = false;
    long long size_ = 0;
    std::string error_;

    // Shared with the threads, under mutex_. A batch goes from the reading thread (which reads
    // the file, splits the lines and copies them in) to the measuring thread (which measures
    // the lines and classifies them) in read_, and from there to the caller in ready_.
    std::mutex mutex_;
    std::condition_variable readRoom_;   // there is room in read_, or the reader stops
    std::condition_variable wasRead_;    // a batch is in read_, the reading ended, or the reader stops
    std::condition_variable readyRoom_;  // there is room in ready_, or the reader stops
    std::condition_variable filled_;     // a batch is ready, or the reading ended
    std::deque<std::unique_ptr<Batch>> read_;
    std::deque<std::unique_ptr<Batch>> ready_;
    std::vector<std::unique_ptr<Batch>> spare_;
    bool readDone_ = false;  // the reading thread has handed over its last batch
    bool done_ = false;      // the measuring thread has handed over its last batch
    bool stop_ = false;      // the reader is going away
    std::string threadError_;

    // The caller's side: the batch being handed out, its lines [nextLine_, endLine_) still to go,
    // and the one before it, whose lines stay valid until the next batch comes.
    std::unique_ptr<Batch> current_;
    std::unique_ptr<Batch> previous_;
    std::uint64_t batch_ = 0;
    const Line* nextLine_ = nullptr;
    const Line* endLine_ = nullptr;
    const char* bytes_ = nullptr;
    bool piece_ = false;
    LineFacts facts_;
    std::thread thread_;
    std::thread measurer_;
};

}  // namespace trovel
