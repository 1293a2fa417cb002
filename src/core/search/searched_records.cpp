#include "core/search/searched_records.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/data/data_lines.h"
#include "core/platform/file_io.h"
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
        } else if (kind != DataLineKind::Tag) {
            if (recordSeen) {
                giveUp = true;
                return false;
            }
            TakeHeaderLine(doc, kind, line, nets);
        }
        done += static_cast<long long>(line.size());
        progress.count(done, fileLength);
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
        ForEachLine<true>(records.buffer(), take);
        if (giveUp) return std::nullopt;
        for (const int i : withTabs) {
            std::string record(records[i]);
            ExpandTabs(record);
            records.set(i, record);
        }
        for (int i = 0; i < records.size() && !upwards.decided(); ++i) upwards.see(records[i]);
        hits.clear();
        matcher.matchAll(records, doc.netIndex, hits);
        for (const int i : hits) {
            kept.push_back(records[i]);
            keptMarks.push_back(marks[static_cast<std::size_t>(i)]);
        }
        marks.clear();
        withTabs.clear();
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
