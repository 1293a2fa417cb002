// What a reader that splits only some lines of a stretch of data file bytes needs to know about
// all of them: how many lines end in it, whether a TAB stands in it, whether a line may be a
// header or tag line, and where its bytes other than line ends add up to a given count. The
// line ends are those of ForEachLine: CR LF, a lone CR, a lone LF.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace trovel {

class PieceLines {
public:
    // Counts the lines of `text`, whose first byte begins a line.
    void count(std::string_view text);

    // Line ends found (a last line without an end is not counted).
    std::size_t ends() const { return ends_; }
    // CR and LF bytes, which belong to no line.
    std::size_t endBytes() const { return endBytes_; }
    bool tabs() const { return tabs_; }
    // Some line may be a tag or header line: it begins with '[' or with n, c or m in either
    // case (on some processors also with another letter from c on or with '{').
    bool headLike() const { return headLike_; }

    // The smallest offset of the counted text before which `need` (at least 1, at most the
    // text's size less endBytes()) bytes other than CR and LF stand.
    std::size_t contentOffset(std::size_t need) const;

private:
    std::string_view text_;
    std::size_t ends_ = 0;
    std::size_t endBytes_ = 0;
    bool tabs_ = false;
    bool headLike_ = false;
    // The CR and LF bytes before each group of 256 bytes.
    std::vector<std::uint32_t> endBytesBefore_;
};

// Where the line that holds offset p of `text` begins, and where it ends (before its line end).
std::size_t LineStartAt(std::string_view text, std::size_t p);
std::size_t LineEndFrom(std::string_view text, std::size_t p);

}  // namespace trovel
