// Whether one record line matches the search: the searched field is cut out of the line by the
// column layout of the line's network (characters counted from 1, a double-byte character as
// one), then
//  - data name, ID, file name: a search string occurs when it lies wholly inside the field,
//    starting on a character; single-byte letters compare without regard to case, every other
//    character exactly. Codes 11, 12, 16 need one string, code 21 all of them.
//  - date (13 on or after, 23 on or before): the two-digit year, month and day of the entry
//    against the record's characters at the field's start, start + 3 and start + 6.
//  - size and count (14, 15 at least; 24, 25 at most): the leading number of the entry against
//    that of the whole field.
// A network without a column for the field never matches.
//
// The strings are found by a fast byte search over the Shift-JIS bytes; a hit counts only when
// it starts on a character boundary, ends inside the field and, for letters, compares as above
// (a trail byte is never case-folded). Over the records of a whole slot, the strings are first
// looked for in the slot's bytes at once, and only the records where one stands are matched.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/line_store.h"
#include "core/net/network_table.h"
#include "core/search/folded_search.h"
#include "core/search/search_criteria.h"

namespace trovel {

class RecordMatcher {
public:
    // The rule of a search code with its texts (Shift-JIS), texts[0..lastTextIndex].
    // The column layouts of the networks are read here, once.
    RecordMatcher(const NetworkTable& nets, int code, const std::array<std::string, 5>& texts, int lastTextIndex);

    // Whether a record line of network `net` matches.
    bool matches(std::string_view line, int net);

    // The records of a slot of network `net` that match, as indexes from 0 in ascending order:
    // the records for which matches() holds.
    void matchAll(const LineStore& lines, int net, std::vector<int>& hits);

    // The strings of which one stands, wholly inside the record, in every record of network
    // `net` that matches (none: no record matches), into out; false when a record can match
    // without any (a kind that is not text, an empty string of an OR).
    bool candidateNeedles(int net, std::vector<const FoldedNeedle*>& out) const;

private:
    struct Needle {
        std::string bytes;        // as given
        std::string folded;       // every byte a-z as A-Z, trail bytes included (a superset search)
        std::vector<int> trails;  // offsets of the trail bytes, which must match exactly
        int chars = 0;
        bool caseless = false;     // holds a single-byte letter: searched in the folded line
        bool loneLeadEnd = false;  // ends with a lead byte that has no trail byte
    };
    struct Column {
        int start = 0;
        int length = 0;
    };

    bool textMatches(std::string_view line, const Column& c, bool all);
    // The records of a slot in which a string stands that a match needs (ascending, into out);
    // false when every record is to be matched.
    bool candidates(const LineStore& lines, int net, std::vector<int>& out) const;
    bool occurs(const Needle& n, std::string_view line, std::size_t b0, std::string_view hay, int length) const;

    int code_;
    int kind_;
    std::vector<Needle> needles_;
    std::vector<FoldedNeedle> scans_;  // one per needle, to find its candidates
    bool anyCaseless_ = false;
    double y_ = 0, m_ = 0, d_ = 0;  // date entry
    double value_ = 0;              // size or count entry
    std::array<Column, kNetworkCount + 1> columns_{};
    std::string folded_;  // the searched part of the current line, folded
};

// Whether a record line of network `net` matches a request.
bool MatchRecord(const NetworkTable& nets, const SearchRequest& request, std::string_view line, int net);

// The byte offset of character `column` (from 1) of a line; the line's size when it is
// shorter. Fast over single-byte text.
std::size_t ColumnOffset(std::string_view line, int column);

}  // namespace trovel
