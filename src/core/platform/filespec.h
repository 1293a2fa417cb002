// File specifications: the text that the open dialog returns, the command line carries and a
// recent-file entry holds.
//
//   /home/u/dat/lib3.dat            one file
//   /home/u/dat/*.dat               a pattern ("*" matches any run, "?" one character, without
//                                   regard to ASCII case); a name with "?" but no "*" that an
//                                   existing file has is that file
//   /home/u/dat a.dat b.dat         a directory followed by file names
//   "/home/u/my dat" "a b.dat" c.dat
//
// Elements are separated by blanks; an element that contains a blank or a double quote is
// written in double quotes, a quote inside doubled. A specification without quotes that names
// an existing file is that one file even if it contains blanks.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace trovel {

struct FileSpec {
    enum class Kind { Empty, Single, Pattern, Multiple };
    Kind kind = Kind::Empty;
    std::string path;                // Single and Pattern: the path or pattern
    std::string dir;                 // Multiple: the directory
    std::vector<std::string> names;  // Multiple: the names, in order
};

// Splits a specification. `exists` tells whether a path names an existing file (for the rule
// on unquoted specifications with blanks).
FileSpec ParseFileSpec(std::string_view spec, const std::function<bool(const std::string&)>& exists);

// The files an open dialog chose (full paths, in the dialog's order; a pattern typed there
// gives the files it matches) and the folder they were chosen in, without its final "/" except
// for the root.
struct ChosenFiles {
    std::string folder;
    std::vector<std::string> paths;
};
ChosenFiles SplitChosenFiles(std::string_view spec);

// The file-specification text of one path, and of a directory with several names.
std::string FormatFileSpec(const std::string& path);
std::string FormatFileSpec(const std::string& dir, const std::vector<std::string>& names);

// One element, quoted when it needs to be.
std::string QuoteSpecElement(std::string_view element);

// Wildcard match of a file name, "*" and "?", ASCII letters compared without regard to case.
bool MatchWildcard(std::string_view pattern, std::string_view name);

// The regular files of the pattern's directory whose names match its last element, sorted by
// name (byte order), as full paths. Temporary files of a save are passed over.
std::vector<std::string> ExpandPattern(const std::string& pattern);

}  // namespace trovel
