/*
 * Keeps a settings file in memory as a list of lines, each with its own line end, so that a change
 * touches one line and the rest is written back as it was. Load splits the file, findSection and
 * findKey search the list from the top, and get and set work through them. Changes stay in memory
 * until save, which goes by the dirty mark from set and the error kept by Load.
 */
#include "core/platform/profile.h"

#include "core/platform/file_io.h"
#include "core/text/sjis.h"

namespace trovel {

namespace {

std::string_view TrimBlanks(std::string_view s)
{
    const std::size_t b = s.find_first_not_of(" \t");
    if (b == std::string_view::npos) return {};
    const std::size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// The section name of a header line "[name]", or false when the line is none.
bool SectionName(std::string_view line, std::string_view& name)
{
    const std::string_view t = TrimBlanks(line);
    if (t.empty() || t.front() != '[') return false;
    const std::size_t close = t.find(']');
    // Without a "]" the rest of the line is the name, so "[Main" and "[ Main ] x" both give
    // "Main".
    name = TrimBlanks(t.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
    return true;
}

// The key of a "key=value" line, or false for comments and lines without "=".
bool KeyName(std::string_view line, std::string_view& key)
{
    const std::string_view t = TrimBlanks(line);
    if (t.empty() || t.front() == ';') return false;
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) return false;
    key = TrimBlanks(line.substr(0, eq));
    return true;
}

// A value must stay on its line.
std::string OneLine(std::string_view v)
{
    // Each CR or LF becomes one blank, so "a\r\nb" is kept with two blanks; a break left in would
    // split the value at the next load.
    std::string out(v);
    for (char& c : out)
        if (c == '\r' || c == '\n') c = ' ';
    return out;
}

}  // namespace

ProfileFile ProfileFile::Load(const std::filesystem::path& file)
{
    ProfileFile p;
    p.file_ = file;
    std::string error;
    const auto data = ReadWholeFile(file, &error);
    if (!data) {
        // A file that exists but cannot be read must not be replaced by the few keys set later.
        std::error_code ec;
        if (std::filesystem::exists(file, ec)) p.loadError_ = error;
        return p;
    }
    const std::string& d = *data;
    std::size_t pos = 0;
    while (pos < d.size()) {
        std::size_t e = d.find_first_of("\r\n", pos);
        Line line;
        if (e == std::string::npos) {
            line.text = d.substr(pos);
            pos = d.size();
        } else {
            line.text = d.substr(pos, e - pos);
            // CR LF is one end, while "\r\r" is two with an empty line between. Text that stops
            // right after an end gives no further empty line.
            const std::size_t endLen = (d[e] == '\r' && e + 1 < d.size() && d[e + 1] == '\n') ? 2 : 1;
            line.end = d.substr(e, endLen);
            pos = e + endLen;
        }
        p.lines_.push_back(std::move(line));
    }
    return p;
}

long ProfileFile::findSection(std::string_view section) const
{
    const std::string want = sj::Upper(TrimBlanks(section));
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        std::string_view name;
        // The first of several sections with the same name is taken, so keys under a later one are
        // not found.
        if (SectionName(lines_[i].text, name) && sj::Upper(name) == want) return static_cast<long>(i);
    }
    return -1;
}

long ProfileFile::findKey(long header, std::string_view key) const
{
    const std::string want = sj::Upper(TrimBlanks(key));
    for (std::size_t i = static_cast<std::size_t>(header) + 1; i < lines_.size(); ++i) {
        std::string_view name;
        // The next header ends the search, so a key of the same name in another section is not
        // taken for this one.
        if (SectionName(lines_[i].text, name)) break;
        if (KeyName(lines_[i].text, name) && sj::Upper(name) == want) return static_cast<long>(i);
    }
    return -1;
}

std::string ProfileFile::get(std::string_view section, std::string_view key) const
{
    const long header = findSection(section);
    if (header < 0) return {};
    const long k = findKey(header, key);
    if (k < 0) return {};
    const std::string& t = lines_[static_cast<std::size_t>(k)].text;
    // KeyName accepts only lines with "=", so the find succeeds here.
    return t.substr(t.find('=') + 1);
}

void ProfileFile::set(std::string_view section, std::string_view key, std::string_view value)
{
    const std::string text = std::string(key) + "=" + OneLine(value);
    const long header = findSection(section);
    if (header >= 0) {
        const long k = findKey(header, key);
        if (k >= 0) {
            std::string& line = lines_[static_cast<std::size_t>(k)].text;
            // An equal value leaves the dirty mark alone, so it gives save nothing to write. A
            // different one replaces the whole text, with the key spelled as the caller gave it,
            // but keeps the line's own end.
            if (line.substr(line.find('=') + 1) != OneLine(value)) {
                line = text;
                dirty_ = true;
            }
            return;
        }
        dirty_ = true;
        // After the last non-empty line of the section, so that blank separator lines stay
        // in front of the next section.
        std::size_t at = static_cast<std::size_t>(header) + 1;
        for (std::size_t i = at; i < lines_.size(); ++i) {
            std::string_view name;
            if (SectionName(lines_[i].text, name)) break;
            if (!TrimBlanks(lines_[i].text).empty()) at = i + 1;
        }
        // Only the last line can lack an end, and a line added after it would run on from it:
        // setting y to 2 in "[A]\nx=1" must not give "x=1y=2".
        if (at == lines_.size() && !lines_.empty() && lines_.back().end.empty()) lines_.back().end = "\r\n";
        lines_.insert(lines_.begin() + static_cast<long>(at), Line{text, "\r\n"});
        return;
    }
    dirty_ = true;
    if (!lines_.empty()) {
        if (lines_.back().end.empty()) lines_.back().end = "\r\n";
        // One blank line sets the new section apart, unless the file already ends with a blank
        // one.
        if (!TrimBlanks(lines_.back().text).empty()) lines_.push_back(Line{"", "\r\n"});
    }
    lines_.push_back(Line{"[" + std::string(section) + "]", "\r\n"});
    lines_.push_back(Line{text, "\r\n"});
}

std::string ProfileFile::text() const
{
    std::string out;
    for (const Line& l : lines_) {
        out += l.text;
        out += l.end;
    }
    return out;
}

bool ProfileFile::save(std::string* error) const
{
    if (!dirty_) return true;
    // Reached only with changes to write: after a failed load the list is empty, and writing it
    // would lose the file's contents.
    if (!loadError_.empty()) {
        if (error) *error = loadError_;
        return false;
    }
    return WriteFileAtomic(file_, text(), error);
}

std::string ReadProfileString(const std::filesystem::path& file, std::string_view section, std::string_view key)
{
    return ProfileFile::Load(file).get(section, key);
}

bool WriteProfileString(const std::filesystem::path& file, std::string_view section, std::string_view key,
                        std::string_view value, std::string* error)
{
    ProfileFile p = ProfileFile::Load(file);
    p.set(section, key, value);
    return p.save(error);
}

}  // namespace trovel
