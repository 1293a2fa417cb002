#include "core/search/match_record.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/search/search_criteria.h"
#include "core/text/sjis.h"

namespace trovel {

namespace {

inline bool IsAsciiLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline char FoldByte(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// Every byte a-z of `from` as A-Z into `to`, eight bytes at a time: in each byte below 0x80
// that lies in a..z the 0x20 bit is cleared.
void FoldInto(char* to, std::string_view from)
{
    constexpr std::uint64_t ones = 0x0101010101010101ULL;
    constexpr std::uint64_t highs = 0x8080808080808080ULL;
    std::size_t i = 0;
    for (; i + 8 <= from.size(); i += 8) {
        std::uint64_t w;
        std::memcpy(&w, from.data() + i, sizeof w);
        const std::uint64_t low7 = w & ~highs;
        const std::uint64_t atLeastA = low7 + ones * (0x80 - 'a');
        const std::uint64_t aboveZ = low7 + ones * (0x80 - 'z' - 1);
        const std::uint64_t lower = atLeastA & ~aboveZ & ~w & highs;
        w ^= lower >> 2;
        std::memcpy(to + i, &w, sizeof w);
    }
    for (; i < from.size(); ++i) to[i] = FoldByte(from[i]);
}

// The text of `chars` characters from byte offset `from`, cut short at the end of the line.
std::string_view CharsFrom(std::string_view line, std::size_t from, int chars)
{
    if (from >= line.size()) return {};
    std::size_t i = from;
    for (int n = 0; n < chars && i < line.size(); ++n) i += sj::CharBytes(line, i);
    return line.substr(from, i - from);
}

}  // namespace

std::size_t ColumnOffset(std::string_view line, int column)
{
    const std::size_t want = column > 1 ? static_cast<std::size_t>(column - 1) : 0;
    std::size_t i = 0, chars = 0;
    // Eight single-byte characters at a time while no byte has its high bit set.
    while (chars + 8 <= want && i + 8 <= line.size()) {
        std::uint64_t w;
        std::memcpy(&w, line.data() + i, sizeof w);
        if (w & 0x8080808080808080ULL) break;
        i += 8;
        chars += 8;
    }
    while (chars < want && i < line.size()) {
        i += sj::CharBytes(line, i);
        ++chars;
    }
    return i < line.size() ? i : line.size();
}

RecordMatcher::RecordMatcher(const NetworkTable& nets, int code, const std::array<std::string, 5>& texts,
                             int lastTextIndex)
    : code_(code), kind_(KindOf(code))
{
    for (int net = 1; net <= kNetworkCount; ++net)
        columns_[static_cast<std::size_t>(net)] = {FieldStart(nets, net, kind_), FieldLength(nets, net, kind_)};
    if (IsTextKind(kind_)) {
        const int last = lastTextIndex < 0 ? 0 : lastTextIndex > 4 ? 4 : lastTextIndex;
        for (int i = 0; i <= last; ++i) {
            Needle n;
            n.bytes = texts[static_cast<std::size_t>(i)];
            n.folded = n.bytes;
            for (char& c : n.folded) c = FoldByte(c);
            for (std::size_t b = 0; b < n.bytes.size();) {
                const std::size_t w = sj::CharBytes(n.bytes, b);
                if (w == 2) {
                    n.trails.push_back(static_cast<int>(b + 1));
                } else {
                    const auto c = static_cast<unsigned char>(n.bytes[b]);
                    if (IsAsciiLetter(c)) n.caseless = true;
                    if (sj::IsLead(c)) n.loneLeadEnd = true;  // only possible as the last byte
                }
                b += w;
                ++n.chars;
            }
            anyCaseless_ = anyCaseless_ || n.caseless;
            scans_.emplace_back(n.bytes);
            needles_.push_back(std::move(n));
        }
    } else if (kind_ == kSearchDate) {
        const std::string& t = texts[0];
        y_ = sj::LeadingValue(sj::Mid(t, 1, 2));
        m_ = sj::LeadingValue(sj::Mid(t, 4, 2));
        d_ = sj::LeadingValue(sj::Mid(t, 7, 2));
    } else {
        value_ = sj::LeadingValue(texts[0]);
    }
}

bool RecordMatcher::occurs(const Needle& n, std::string_view line, std::size_t b0, std::string_view hay,
                           int length) const
{
    if (n.chars > length) return false;
    if (n.bytes.empty()) return true;
    const std::string& what = n.caseless ? n.folded : n.bytes;
    const std::size_t m = what.size();
    std::size_t from = 0;
    std::size_t pos = 0;  // a character boundary, as an offset into hay
    int chars = 0;        // characters from the field's start to pos
    while (from + m <= hay.size()) {
        const void* hit = memmem(hay.data() + from, hay.size() - from, what.data(), m);
        if (!hit) return false;
        const std::size_t q = static_cast<std::size_t>(static_cast<const char*>(hit) - hay.data());
        while (pos < q) {
            pos += sj::CharBytes(line, b0 + pos);
            ++chars;
        }
        // Every later hit starts further right, so once one cannot end inside the field none
        // can.
        if (chars + n.chars > length) return false;
        if (pos == q) {
            bool same = true;
            // Found in the folded text: the trail bytes must be the same bytes.
            if (n.caseless)
                for (int t : n.trails)
                    if (line[b0 + q + static_cast<std::size_t>(t)] != n.bytes[static_cast<std::size_t>(t)]) {
                        same = false;
                        break;
                    }
            // A lead byte at the end of the string is a character of its own only at the end
            // of the line; elsewhere the line's character there is two bytes long.
            if (same && n.loneLeadEnd && b0 + q + m != line.size()) same = false;
            if (same) return true;
        }
        from = q + 1;
    }
    return false;
}

bool RecordMatcher::textMatches(std::string_view line, const Column& c, bool all)
{
    const std::size_t b0 = ColumnOffset(line, c.start);
    // The field's characters take at most two bytes each.
    const std::size_t limit = b0 + 2 * static_cast<std::size_t>(c.length > 0 ? c.length : 0);
    std::string_view raw = line.substr(b0, (limit < line.size() ? limit : line.size()) - b0);
    std::string_view folded;
    if (anyCaseless_) {
        folded_.resize(raw.size());
        FoldInto(folded_.data(), raw);
        folded = folded_;
    }
    if (all) {
        for (const Needle& n : needles_)
            if (!occurs(n, line, b0, n.caseless ? folded : raw, c.length)) return false;
        return !needles_.empty();
    }
    for (const Needle& n : needles_)
        if (occurs(n, line, b0, n.caseless ? folded : raw, c.length)) return true;
    return false;
}

bool RecordMatcher::matches(std::string_view line, int net)
{
    if (!ValidNetIndex(net)) return false;
    const Column& c = columns_[static_cast<std::size_t>(net)];
    if (c.start <= 0) return false;
    if (code_ < 11 || code_ > 26 || code_ == 20) return false;
    const bool first = code_ < 20;  // OR, on or after, at least
    if (IsTextKind(kind_)) return textMatches(line, c, !first);
    if (kind_ == kSearchDate) {
        const std::size_t b = ColumnOffset(line, c.start);
        const double ry = sj::LeadingValue(CharsFrom(line, b, 2));
        const std::size_t bm = b + CharsFrom(line, b, 3).size();
        const double rm = sj::LeadingValue(CharsFrom(line, bm, 2));
        const std::size_t bd = bm + CharsFrom(line, bm, 3).size();
        const double rd = sj::LeadingValue(CharsFrom(line, bd, 2));
        if (first) return ry > y_ || (ry == y_ && rm > m_) || (ry == y_ && rm == m_ && rd >= d_);
        return ry < y_ || (ry == y_ && rm < m_) || (ry == y_ && rm == m_ && rd <= d_);
    }
    const double r = sj::LeadingValue(CharsFrom(line, ColumnOffset(line, c.start), c.length));
    return first ? r >= value_ : r <= value_;
}

bool RecordMatcher::candidateNeedles(int net, std::vector<const FoldedNeedle*>& out) const
{
    out.clear();
    if (!IsTextKind(kind_) || !ValidNetIndex(net)) return false;
    const int length = columns_[static_cast<std::size_t>(net)].length;
    const bool all = code_ >= 20;
    // The strings whose places give the candidates: the first that can occur for AND (a record
    // without it cannot match), every one that can occur for OR.
    for (std::size_t k = 0; k < needles_.size(); ++k) {
        const Needle& n = needles_[k];
        if (n.chars > length) {
            // It never occurs in this network's field.
            if (all) {
                out.clear();
                return true;
            }
            continue;
        }
        if (n.bytes.empty()) {
            // It occurs in every record.
            if (all) continue;
            return false;
        }
        out.push_back(&scans_[k]);
        if (all) break;
    }
    return !all || !out.empty();
}

bool RecordMatcher::candidates(const LineStore& lines, int net, std::vector<int>& out) const
{
    std::vector<const FoldedNeedle*> needles;
    if (!candidateNeedles(net, needles)) return false;

    // The records in the order of their places in the buffers, to find the record of a place
    // by halving: as read, reversed, or (when the records were edited) sorted. Among records
    // at one place the empty ones come first.
    const int count = lines.size();
    bool up = true, down = true;
    for (int i = 1; i < count && (up || down); ++i) {
        const std::size_t a = lines.offsetOf(i - 1), b = lines.offsetOf(i);
        if (a > b || (a == b && lines.sizeOf(i - 1) > 0)) up = false;
        if (a < b || (a == b && lines.sizeOf(i) > 0)) down = false;
    }
    std::vector<int> sorted;
    if (!up && !down) {
        sorted.resize(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) sorted[static_cast<std::size_t>(i)] = i;
        std::sort(sorted.begin(), sorted.end(), [&lines](int a, int b) {
            const std::size_t x = lines.offsetOf(a), y = lines.offsetOf(b);
            return x != y ? x < y : lines.sizeOf(a) < lines.sizeOf(b);
        });
    }
    const auto record = [&](int k) { return up ? k : down ? count - 1 - k : sorted[static_cast<std::size_t>(k)]; };

    std::vector<std::vector<std::size_t>> places;
    FindFolded(lines.firstPart(), 0, needles, places);
    FindFolded(lines.secondPart(), lines.firstPart().size(), needles, places);
    for (std::size_t k = 0; k < needles.size(); ++k) {
        const std::size_t m = needles[k]->size();
        for (const std::size_t p : places[k]) {
            // The last record that starts at p or before: the only one that can hold p.
            int lo = 0, hi = count;
            while (lo < hi) {
                const int mid = lo + (hi - lo) / 2;
                if (lines.offsetOf(record(mid)) <= p) lo = mid + 1;
                else hi = mid;
            }
            if (lo == 0) continue;
            const int i = record(lo - 1);
            const std::size_t start = lines.offsetOf(i);
            if (p + m <= start + lines.sizeOf(i)) out.push_back(i);
        }
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return true;
}

void RecordMatcher::matchAll(const LineStore& lines, int net, std::vector<int>& hits)
{
    hits.clear();
    std::vector<int> maybe;
    if (candidates(lines, net, maybe)) {
        for (const int i : maybe)
            if (matches(lines[i], net)) hits.push_back(i);
        return;
    }
    for (int i = 0; i < lines.size(); ++i)
        if (matches(lines[i], net)) hits.push_back(i);
}

bool MatchRecord(const NetworkTable& nets, const SearchRequest& request, std::string_view line, int net)
{
    RecordMatcher m(nets, request.code, request.texts, LastTextIndex(request));
    return m.matches(line, net);
}

}  // namespace trovel
