// Cutting fixed columns out of a listing line fast: the line's leading part of single-byte
// characters is measured once, and columns inside it are cut by byte offsets; columns beyond it
// are counted in characters as everywhere else.
#pragma once

#include <string_view>

#include "core/text/sjis.h"

namespace trovel {

class Columns {
public:
    // The fixed columns of every listing lie within its first 96 characters, so the single-byte
    // part is measured no further.
    explicit Columns(std::string_view line) : line_(line), ascii_(sj::SingleBytePrefix(line, 96)) { }

    std::string_view line() const { return line_; }

    // Characters start..start+length-1 (from 1), as sj::Mid: empty for a length of 0 or below.
    std::string_view mid(int start, int length) const
    {
        if (length <= 0) return {};
        if (start >= 1 && static_cast<std::size_t>(start - 1 + length) <= ascii_)
            return line_.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(length));
        return sj::Mid(line_, start, length);
    }
    // Everything from character start on.
    std::string_view from(int start) const
    {
        if (start >= 1 && static_cast<std::size_t>(start - 1) <= ascii_)
            return line_.substr(static_cast<std::size_t>(start - 1));
        return sj::Mid(line_, start);
    }
    std::string_view left(int length) const { return mid(1, length); }
    // The character at pos, "" beyond the end. The character right after the single-byte part
    // begins at a known offset too.
    std::string_view at(int pos) const
    {
        const auto b = static_cast<std::size_t>(pos - 1);
        if (pos >= 1 && b <= ascii_ && b < line_.size()) return line_.substr(b, sj::CharBytes(line_, b));
        return mid(pos, 1);
    }
    // The position (from 1) of the character that begins at byte offset b.
    int position(std::size_t b) const
    {
        if (b <= ascii_) return static_cast<int>(b) + 1;
        return static_cast<int>(ascii_) + sj::Len(line_.substr(ascii_, b - ascii_)) + 1;
    }
    // More than `chars` characters; the single-byte part is not counted again.
    bool longerThan(int chars) const
    {
        if (static_cast<std::size_t>(chars) < ascii_) return true;
        return sj::LongerThan(line_.substr(ascii_), chars - static_cast<int>(ascii_));
    }

private:
    std::string_view line_;
    std::size_t ascii_;
};

}  // namespace trovel
