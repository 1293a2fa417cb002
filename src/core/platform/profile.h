// Private-profile settings files (QX.INI, win.ini): sections in square brackets, "key=value"
// lines, Shift-JIS text.
//
// Sections and keys are found without regard to ASCII case; the value is everything after the
// first "=" exactly as it stands (leading blanks kept). A missing file, section or key reads as
// "". Writing replaces the key's line in place, or adds the key at the end of its section, or
// adds the section at the end of the file; every other line survives byte for byte, and the
// file is replaced atomically. New lines end in CR LF.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace trovel {

class ProfileFile {
public:
    // Reads the file; a missing or unreadable file gives an empty profile.
    static ProfileFile Load(const std::filesystem::path& file);

    std::string get(std::string_view section, std::string_view key) const;
    void set(std::string_view section, std::string_view key, std::string_view value);

    // Writes the profile back if anything was set; false with the error text on failure.
    bool save(std::string* error = nullptr) const;

    const std::filesystem::path& file() const { return file_; }
    std::string text() const;

private:
    struct Line {
        std::string text;  // without its end
        std::string end;   // "\r\n", "\r", "\n" or "" for a last line without an end
    };
    // Index of the section's header line, or -1.
    long findSection(std::string_view section) const;
    // Index of the key's line inside the section whose header is at `header`, or -1.
    long findKey(long header, std::string_view key) const;

    std::filesystem::path file_;
    std::vector<Line> lines_;
    std::string loadError_;  // set when an existing file could not be read
    bool dirty_ = false;
};

// One key read from, or written to, a profile file (the file read afresh each time).
std::string ReadProfileString(const std::filesystem::path& file, std::string_view section, std::string_view key);
bool WriteProfileString(const std::filesystem::path& file, std::string_view section, std::string_view key,
                        std::string_view value, std::string* error = nullptr);

}  // namespace trovel
