/*
 * Turns one line of text into the files it names, and names back into such a line. Parsing splits
 * the text and classes it as empty, single, pattern or folder plus names; SplitChosenFiles makes
 * paths of that, reading the folder for a pattern. Formatting quotes elements in the way the
 * splitter undoes, so blanks and quotes survive the round trip. Nothing is kept between calls, but
 * results depend on which files exist.
 */
#include "core/platform/filespec.h"

#include <algorithm>
#include <filesystem>

#include "core/platform/file_io.h"
#include "core/platform/paths.h"

namespace trovel {

namespace fs = std::filesystem;

namespace {

// Splits at blanks, honouring double quotes ("" inside quotes is one quote).
std::vector<std::string> SplitElements(std::string_view spec)
{
    std::vector<std::string> out;
    std::size_t i = 0;
    const std::size_t n = spec.size();
    while (i < n) {
        while (i < n && spec[i] == ' ') ++i;
        if (i >= n) break;
        std::string element;
        bool quoted = false;
        // Quotes only switch the mode, so /d "a b" "" gives /d, then a b, then an empty element. A
        // quote left open runs to the end of the text.
        while (i < n && (quoted || spec[i] != ' ')) {
            const char c = spec[i];
            if (c == '"') {
                // Tested before the toggle, or the first of the two would end the quoted part.
                if (quoted && i + 1 < n && spec[i + 1] == '"') {
                    element += '"';
                    i += 2;
                    continue;
                }
                quoted = !quoted;
                ++i;
                continue;
            }
            element += c;
            ++i;
        }
        out.push_back(std::move(element));
    }
    return out;
}

// "*" always makes a pattern; "?" only in a name that no existing file has, so that a file whose
// name holds a "?" still opens as itself.
bool IsPattern(const std::string& s, const std::function<bool(const std::string&)>& exists)
{
    if (s.find('*') != std::string::npos) return true;
    return s.find('?') != std::string::npos && !(exists && exists(s));
}

// Folds ASCII letters only; the bytes of other UTF-8 characters compare exactly.
char Fold(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

}  // namespace

FileSpec ParseFileSpec(std::string_view spec, const std::function<bool(const std::string&)>& exists)
{
    FileSpec out;
    if (spec.find_first_not_of(' ') == std::string_view::npos) return out;
    const bool hasQuote = spec.find('"') != std::string_view::npos;
    // An unquoted path with blanks, such as /d/my file, is taken whole when it exists; splitting
    // it would give folder /d/my and name file.
    if (!hasQuote && spec.find(' ') != std::string_view::npos && exists && exists(std::string(spec))) {
        out.kind = FileSpec::Kind::Single;
        out.path = std::string(spec);
        return out;
    }
    std::vector<std::string> elements = SplitElements(spec);
    if (elements.empty()) return out;
    if (elements.size() == 1) {
        out.path = std::move(elements.front());
        out.kind = IsPattern(out.path, exists) ? FileSpec::Kind::Pattern : FileSpec::Kind::Single;
        return out;
    }
    out.kind = FileSpec::Kind::Multiple;
    out.dir = std::move(elements.front());
    out.names.assign(std::make_move_iterator(elements.begin() + 1), std::make_move_iterator(elements.end()));
    return out;
}

std::string QuoteSpecElement(std::string_view element)
{
    // An empty element has to be written as "", or the splitter would find nothing there.
    if (!element.empty() && element.find_first_of(" \"") == std::string_view::npos) return std::string(element);
    std::string out = "\"";
    for (char c : element) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

std::string FormatFileSpec(const std::string& path) { return QuoteSpecElement(path); }

std::string FormatFileSpec(const std::string& dir, const std::vector<std::string>& names)
{
    // One name is joined to its folder, because a single element parses as a path while two come
    // back as folder and names.
    if (names.size() == 1) return FormatFileSpec(WithSlash(dir) + names.front());
    std::string out = QuoteSpecElement(dir);
    for (const std::string& n : names) {
        out += ' ';
        out += QuoteSpecElement(n);
    }
    return out;
}

bool MatchWildcard(std::string_view pattern, std::string_view name)
{
    // Iterative match with back-tracking to the last "*".
    std::size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || Fold(pattern[p]) == Fold(name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = n;
        } else if (star != std::string_view::npos) {
            // On a mismatch the last star takes one more character and the rest of the pattern
            // starts again. With *ab and aab, the first try fails at the second a, mark goes from
            // 0 to 1, and ab then matches the end.
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

std::vector<std::string> ExpandPattern(const std::string& pattern)
{
    std::vector<std::string> out;
    const std::string dir = DirectoryPart(pattern);
    const std::string_view mask = FileNamePart(pattern);
    std::error_code ec;
    const fs::path base = dir.empty() ? fs::path(".") : fs::path(dir);
    for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
        // Kept apart from ec, so that an entry whose type cannot be read is skipped without ending
        // the loop.
        std::error_code fec;
        if (!it->is_regular_file(fec)) continue;
        const std::string name = it->path().filename().string();
        if (MatchWildcard(mask, name) && !IsTemporaryName(name))
            out.push_back(dir.empty() ? name : WithSlash(dir) + name);
    }
    // Directory iteration has no defined order; sorting makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

ChosenFiles SplitChosenFiles(std::string_view spec)
{
    const FileSpec parsed = ParseFileSpec(spec, [](const std::string& p) { return IsRegularFile(p); });
    ChosenFiles out;
    if (parsed.kind == FileSpec::Kind::Multiple) {
        out.folder = parsed.dir;
        // A name that is already a full path stands as it is, outside the folder.
        for (const std::string& n : parsed.names) out.paths.push_back(IsFullPath(n) ? n : WithSlash(out.folder) + n);
    } else if (parsed.kind == FileSpec::Kind::Pattern) {
        out.folder = DirectoryPart(parsed.path);
        out.paths = ExpandPattern(parsed.path);
    } else if (parsed.kind != FileSpec::Kind::Empty) {
        out.folder = DirectoryPart(parsed.path);
        out.paths.push_back(parsed.path);
    }
    while (out.folder.size() > 1 && out.folder.back() == '/') out.folder.pop_back();
    // Only the reported folder loses its trailing slashes, and a lone "/" stays; the paths were
    // built before.
    return out;
}

}  // namespace trovel
