#include "core/search/searched_records.h"

#include <algorithm>
#include <vector>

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

}  // namespace trovel
