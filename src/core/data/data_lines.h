// The kinds of line in a data file and the rules that read them, shared by the reader and by
// everything else that reads data files.
#pragma once

#include <string>
#include <string_view>

namespace trovel {

enum class DataLineKind { Record, Tag, NetName, Command, Msg1, Msg2 };

namespace detail {

// True when the first five characters of the line, upper-cased, are `key` (ASCII).
inline bool HeadIs(std::string_view line, const char (&key)[6])
{
    for (int i = 0; i < 5; ++i) {
        char c = line[static_cast<std::size_t>(i)];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        if (c != key[i]) return false;
    }
    return true;
}

}  // namespace detail

// Classifies a line by its first five characters, upper-cased: "[QX20" a tag line, "NETNA" the
// network, "COMMA" the command, "MSG1=" and "MSG2=" the messages, anything else a record. The
// keys are ASCII, so a byte comparison decides: a double-byte character can never equal one
// of them.
inline DataLineKind ClassifyDataLine(std::string_view line)
{
    if (line.size() < 5) return DataLineKind::Record;
    switch (line[0]) {
    case '[': return detail::HeadIs(line, "[QX20") ? DataLineKind::Tag : DataLineKind::Record;
    case 'N':
    case 'n': return detail::HeadIs(line, "NETNA") ? DataLineKind::NetName : DataLineKind::Record;
    case 'C':
    case 'c': return detail::HeadIs(line, "COMMA") ? DataLineKind::Command : DataLineKind::Record;
    case 'M':
    case 'm':
        if (detail::HeadIs(line, "MSG1=")) return DataLineKind::Msg1;
        return detail::HeadIs(line, "MSG2=") ? DataLineKind::Msg2 : DataLineKind::Record;
    default: return DataLineKind::Record;
    }
}

// The value of a header line: everything after its first "=", or the whole line without one.
inline std::string_view HeaderValue(std::string_view line)
{
    const std::size_t eq = line.find('=');
    return eq == std::string_view::npos ? line : line.substr(eq + 1);
}

// Every TAB of a record becomes exactly 8 blanks.
inline void ExpandTabs(std::string& s)
{
    std::size_t p = s.find('\t');
    while (p != std::string::npos) {
        s.replace(p, 1, 8, ' ');
        p = s.find('\t', p + 8);
    }
}

}  // namespace trovel
