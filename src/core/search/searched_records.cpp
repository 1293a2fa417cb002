#include "core/search/searched_records.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/data/data_lines.h"
#include "core/platform/file_io.h"
#include "core/search/piece_lines.h"
#include "core/text/sjis.h"
#include "core/text/lines.h"

namespace trovel {

void KeepSearchedRecords(DocumentFile& doc, const RecordMatcher& matcher)
{
    if (!doc.read || !doc.dataSlot || doc.netIndex == 0) return;
    if (RunsUpwards(doc.lines)) {
        doc.lines.reverse();
        std::reverse(doc.marks.begin(), doc.marks.end());
    }
    doc.ordered = true;
    RecordMatcher m = matcher;
    std::vector<int> hits;
    m.matchAll(doc.lines, doc.netIndex, hits);
    LineStore kept;
    std::vector<std::uint8_t> marks;
    kept.reserve(hits.size());
    marks.reserve(hits.size());
    for (const int i : hits) {
        kept.push_back(doc.lines[i]);
        marks.push_back(doc.marks[static_cast<std::size_t>(i)]);
    }
    // The file's bytes go back to the reader for its next file.
    doc.spare = doc.lines.releaseFirstPart();
    doc.lines = std::move(kept);
    doc.marks = std::move(marks);
}

namespace {

// Below this many records, matching each costs less than searching the bytes of all.
constexpr int kFewRecords = 256;

// The first count of `done` bytes of `total` at which Progress shows percent q.
long long FirstCountOf(int q, long long total)
{
    long long c = (2 * q - 1) * total / 200;
    while (c > 0 && sj::Percent(c - 1, total) >= q) --c;
    while (sj::Percent(c, total) < q) ++c;
    return c;
}

}  // namespace

std::optional<DocumentFile> ReadSearchedRecords(const std::string& path, const NetworkTable& nets,
                                                RecordMatcher& matcher, ByteBuffer& piece, std::size_t pieceSize)
{
    FileInPieces file(path);
    if (!file.ok()) return std::nullopt;
    DocumentFile doc;
    doc.path = path;
    doc.dataSlot = true;
    doc.stamp = file.stamp();
    const long long fileLength = static_cast<long long>(doc.stamp.size);

    // The records of the piece at hand and the ones kept from all pieces.
    LineStore records, kept;
    std::vector<std::uint8_t> marks, keptMarks;
    std::vector<int> withTabs, hits;
    UpwardsCheck upwards;
    ProgressSteps steps(doc.progress);
    Progress progress(steps);
    long long done = 0, total = 0;
    int count = 0;  // records so far
    bool firstLine = true, recordSeen = false, giveUp = false, stopped = false;

    // Once the header lines are behind and the order of the records is known, the lines are
    // counted and only those in which a searched string stands are split: `scanning`, with the
    // strings in `needles`.
    std::vector<const FoldedNeedle*> needles;
    bool scanning = false, mayScan = true;
    std::size_t scanFrom = 0;  // where the lines to be counted begin in the piece
    PieceLines census;
    std::vector<std::vector<std::size_t>> places;
    std::vector<std::size_t> starts;

    // Each line as SplitDocument takes it, the records into `records`.
    auto take = [&](std::string_view line, bool hasTab) {
        if (count >= kMaxRecords) {
            doc.cutAtLimit = true;
            stopped = true;
            return false;
        }
        if (firstLine && IsSearchTagLine(line)) {
            giveUp = true;  // a result file
            return false;
        }
        firstLine = false;
        const DataLineKind kind = ClassifyDataLine(line);
        if (kind == DataLineKind::Record) {
            // The network of the records must be known when they are matched.
            if (!recordSeen && doc.netIndex == 0) {
                giveUp = true;
                return false;
            }
            recordSeen = true;
            std::string_view text = line;
            const bool marked = !text.empty() && text.front() == '*';
            if (marked) text.remove_prefix(1);
            marks.push_back(marked ? kSavedMark : kUnmarked);
            if (hasTab) withTabs.push_back(records.size());
            records.pushRange(static_cast<std::size_t>(text.data() - records.buffer().data()), text.size());
            ++count;
            if (!upwards.decided()) {
                if (hasTab) {
                    std::string expanded(text);
                    ExpandTabs(expanded);
                    upwards.see(expanded);
                } else {
                    upwards.see(text);
                }
            }
        } else if (kind != DataLineKind::Tag) {
            if (recordSeen) {
                giveUp = true;
                return false;
            }
            TakeHeaderLine(doc, kind, line, nets);
        }
        done += static_cast<long long>(line.size());
        progress.count(done, fileLength);
        if (mayScan && recordSeen && upwards.decided()) {
            mayScan = false;
            scanning = matcher.candidateNeedles(doc.netIndex, needles);
            if (scanning) {
                // The rest of the piece from the line after this one.
                const std::string_view all = records.buffer();
                std::size_t e = static_cast<std::size_t>(line.data() - all.data()) + line.size();
                if (e < all.size()) e += all[e] == '\r' && e + 1 < all.size() && all[e + 1] == '\n' ? 2 : 1;
                scanFrom = e;
                return false;
            }
        }
        return true;
    };

    // The records taken by lines from `first` on matched, those that match kept.
    const auto keepMatched = [&](int first) {
        for (const int i : withTabs) {
            std::string record(records[i]);
            ExpandTabs(record);
            records.set(i, record);
        }
        hits.clear();
        if (records.size() - first < kFewRecords) {
            // matchAll would search the whole piece for the few records of its start.
            for (int i = first; i < records.size(); ++i)
                if (matcher.matches(records[i], doc.netIndex)) hits.push_back(i);
        } else {
            matcher.matchAll(records, doc.netIndex, hits);
        }
        for (const int i : hits) {
            if (i < first) continue;
            kept.push_back(records[i]);
            keptMarks.push_back(marks[static_cast<std::size_t>(i)]);
        }
        withTabs.clear();
    };

    // The lines of `text` (whole records, no TAB, no header or tag line, within the record
    // limit) counted, the ones that can hold a searched string matched; false, with nothing
    // done, when the lines are not all such.
    const auto scan = [&](std::string_view text) {
        census.count(text);
        const bool endless = !text.empty() && text.back() != '\n' && text.back() != '\r';
        const std::size_t lines = census.ends() + (endless ? 1 : 0);
        if (census.tabs() || census.headLike() || static_cast<std::size_t>(count) + lines > kMaxRecords) return false;
        // The percentages the progress box passes through: only the lines at which the count
        // reaches the next percentage are given to it.
        const long long from = done;
        const long long to = done + static_cast<long long>(text.size() - census.endBytes());
        if (fileLength > 0) {
            // Every percentage up to the one shown at `from` was reached before (Percent does
            // not fall as the count grows).
            for (int q = std::max(1, sj::Percent(from, fileLength)); q <= 100; ++q) {
                const long long c = FirstCountOf(q, fileLength);
                if (c <= from) continue;
                if (c > to) break;
                const std::size_t x = census.contentOffset(static_cast<std::size_t>(c - from));
                const std::size_t e = LineEndFrom(text, x);
                progress.count(c + static_cast<long long>(e - x), fileLength);
            }
        }
        done = to;
        count += static_cast<int>(lines);

        for (auto& p : places) p.clear();
        FindFolded(text, 0, needles, places);
        starts.clear();
        for (std::size_t k = 0; k < needles.size(); ++k) {
            const std::size_t m = needles[k]->size();
            for (const std::size_t p : places[k]) {
                const std::size_t s = LineStartAt(text, p);
                if (!starts.empty() && starts.back() == s) continue;
                if (p + m <= LineEndFrom(text, p)) starts.push_back(s);
            }
        }
        std::sort(starts.begin(), starts.end());
        starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
        for (const std::size_t s : starts) {
            std::string_view record = text.substr(s, LineEndFrom(text, s) - s);
            const bool marked = !record.empty() && record.front() == '*';
            if (marked) record.remove_prefix(1);
            if (!matcher.matches(record, doc.netIndex)) continue;
            kept.push_back(record);
            keptMarks.push_back(marked ? kSavedMark : kUnmarked);
        }
        return true;
    };

    std::size_t have = 0;  // bytes of a line begun in the piece before
    for (;;) {
        if (piece.capacity() < std::max(pieceSize, 2 * have)) {
            // Room for a longer piece, the bytes of the line begun kept.
            piece.resize(have);
            piece.reserve(std::max(pieceSize, 2 * have));
        }
        piece.resize(piece.capacity());
        const long long n = file.read(piece.data() + have, piece.size() - have);
        if (n < 0) return std::nullopt;
        total += n;
        const std::size_t filled = have + static_cast<std::size_t>(n);
        // The whole lines of the piece: up to its last LF, or to its end at the end of the
        // file (a CR after the last LF may be the first half of a CR LF).
        std::size_t upto = filled;
        if (n > 0) {
            const void* lf = nullptr;
            for (std::size_t k = filled; k > 0 && !lf; --k)
                if (piece.data()[k - 1] == '\n') lf = piece.data() + k - 1;
            if (!lf) {
                have = filled;
                continue;
            }
            upto = static_cast<std::size_t>(static_cast<const char*>(lf) - piece.data()) + 1;
        }
        piece.resize(upto);
        records.adopt(std::move(piece));
        const std::string_view bytes = records.buffer();
        if (!scanning) {
            ForEachLine<true>(bytes, take);
            if (giveUp) return std::nullopt;
            keepMatched(0);
        } else {
            scanFrom = 0;
        }
        if (scanning && !stopped && scanFrom < bytes.size() && !scan(bytes.substr(scanFrom))) {
            // Lines of other kinds among them: taken one by one, as before the scanning began.
            const int first = records.size();
            ForEachLine<true>(bytes.substr(scanFrom), take);
            if (giveUp) return std::nullopt;
            keepMatched(first);
        }
        marks.clear();
        // The bytes after the last LF begin the next piece.
        piece = records.releaseFirstPart();
        have = filled - upto;
        if (have > 0) std::memmove(piece.data(), piece.data() + upto, have);
        if (stopped || n == 0) break;
    }
    // A file that changed while it was read is read again, whole.
    if (!stopped && total != fileLength) return std::nullopt;
    if (doc.netIndex == 0) return std::nullopt;
    if (upwards.upwards()) {
        kept.reverse();
        std::reverse(keptMarks.begin(), keptMarks.end());
    }
    doc.ordered = true;
    doc.lines = std::move(kept);
    doc.marks = std::move(keptMarks);
    return doc;
}

}  // namespace trovel
