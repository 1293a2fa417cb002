// The loop that reads a log for a listing parser: the log of the run from its first line to its
// end, the progress box over the lines the loop examines, and a read error kept for the end of
// the run. The parser gives the meaning of each line.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/import/import_run.h"
#include "core/platform/host.h"
#include "core/platform/read_ahead_lines.h"

namespace trovel {

// The lines of a log as a parser sees them: those of the main loop, and those it reads ahead
// on its own (a continuation line, a look-ahead), one of which it may hand back to the loop.
// Each comes with its measures (facts()).
class LogLines {
public:
    explicit LogLines(ReadAheadLines& reader) : reader_(reader) { }

    // The next line of the main loop: the line handed back, else the next line of the log.
    bool next(std::string_view& line)
    {
        if (givenBack_) {
            givenBack_ = false;
            line = back_;
            fromBack_ = true;
            return true;
        }
        return readAhead(line);
    }
    // A line read ahead, outside the main loop (not counted in the progress unless handed back).
    bool readAhead(std::string_view& line)
    {
        fromBack_ = false;
        const bool got = reader_.next(line);
        // The lines kept from the batch before are copied while its bytes are still there.
        if (reader_.batch() != keptBatch_) {
            keptBatch_ = reader_.batch();
            for (Kept& k : kept_) k.own();
        }
        return got;
    }
    // Keeps the line of the log read last in place k (below kKeptLines) for later lines:
    // kept(k) gives it until another line is kept there. The line is copied only when the
    // reader moves on from its bytes.
    static constexpr std::size_t kKeptLines = 5;
    void keep(std::size_t k, std::string_view line) { kept_[k].keep(line); }
    std::string_view kept(std::size_t k) const { return kept_[k].line; }
    // Hands the line read ahead last back to the main loop, which takes it next.
    void giveBack(std::string_view line)
    {
        back_ = line;
        backFacts_ = facts();
        backPiece_ = piece();
        givenBack_ = true;
    }
    // True when the line read last is a piece of a line longer than the reader's bound.
    bool piece() const { return fromBack_ ? backPiece_ : reader_.piece(); }
    // The measures of the line read last. They are the reader's own, not copied line by line:
    // a copy of what was just stored field by field would wait for the stores on every line.
    const LineFacts& facts() const { return fromBack_ ? backFacts_ : reader_.facts(); }

private:
    struct Kept {
        std::string_view line;
        std::string copy;
        bool owned = true;  // line is copy (or empty)
        void keep(std::string_view l)
        {
            line = l;
            owned = false;
        }
        void own()
        {
            if (owned) return;
            copy.assign(line);
            line = copy;
            owned = true;
        }
    };
    ReadAheadLines& reader_;
    std::array<Kept, kKeptLines> kept_;
    std::uint64_t keptBatch_ = 0;
    std::string_view back_;
    LineFacts backFacts_;
    bool backPiece_ = false;
    bool givenBack_ = false;
    bool fromBack_ = false;  // the line read last is the one handed back
};

// Reads the log of the run for a parser: parser.line(line, lines) for each line of the main
// loop, parser.overlong() for each piece of a line longer than the reader's bound (which no
// parser takes for a line of its screens). The progress follows the bytes of the lines of the
// main loop; a log that cannot be read, or a read error, is noted in the run's errors.
// A parser may give a classifier of lines, Parser::Classify (a LineClassifier), whose reading of
// each line it finds in its facts().kind, and ask for the characters of each line to be counted
// on the reader's thread (Parser::kCountChars, for facts().longerThan).
template <class Parser> void ReadLog(ImportRun& run, Parser& parser)
{
    LineClassifier classify = nullptr;
    if constexpr (requires { &Parser::Classify; }) classify = &Parser::Classify;
    bool countChars = false;
    if constexpr (requires { Parser::kCountChars; }) countChars = Parser::kCountChars;
    ReadAheadLines reader(run.logPath, classify, countChars);
    if (!reader.ok()) {
        run.errors.note(reader.error());
        return;
    }
    LogLines lines(reader);
    Progress progress;
    long long bytes = 0;
    std::string_view l;
    while (lines.next(l)) {
        bytes += static_cast<long long>(l.size());
        if (lines.piece()) parser.overlong();
        else parser.line(l, lines);
        progress.count(bytes, reader.size());
    }
    if (!reader.error().empty()) run.errors.note(reader.error());
}

}  // namespace trovel
