// What the two data conversions share: the result of a run, the check of the output folder,
// and the writing of each new data file under a name that no file of the folder has yet.
#pragma once

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/byte_buffer.h"

namespace trovel {

class Host;

struct ConvertResult {
    long long fileCount = 0;           // as the closing message counts
    std::vector<std::string> written;  // the files created, full paths, in order
    std::vector<std::string> errors;   // the first error of each input that had one
    std::vector<std::string> skipped;  // inputs passed over without a question
    std::vector<std::string> refused;  // inputs whose content is of no supported network
};

// The refusal when the output folder is a folder the inputs are in.
inline const char* const kSameFolderMessage = "同じディレクトリには作成できません。";

// A folder's canonical absolute path ("" when it cannot be resolved).
std::string CanonicalFolder(const std::string& dir);
// The canonical folder an input is named in: a path that is a symbolic link counts by the
// folder that holds the link ("" when it cannot be resolved).
std::string HoldingFolder(const std::string& path);
// True when `outDir` is the folder one of the inputs is named in, compared exactly after both
// are made canonical.
bool WritesIntoInputFolder(const std::vector<std::string>& inputs, const std::string& outDir);

// Writes a new data file into `folder`: under the first of candidate(0), candidate(1), ... that
// no entry of the folder has (a dangling symbolic link counts as an entry), each made safe by
// SafeFileName. The bytes go to a temporary file that is renamed at the end, so a failed write
// leaves nothing under the name. Returns the path written, or nothing with the system's error
// text in *error.
std::optional<std::string> WriteNewOutput(const std::string& folder, const std::function<std::string(long)>& candidate,
                                          std::string_view data, std::string* error);

// A run of blanks, as one piece of a line.
struct Blanks {
    std::size_t count;
};

// The bytes of a data file being built, appended piece by piece; the buffer at least doubles
// when it grows.
class OutputText {
public:
    void reserve(std::size_t n) { bytes_.reserve(n); }
    // Empties the text; the memory stays for the next one.
    void clear() { bytes_.resize(0); }
    std::size_t size() const { return bytes_.size(); }
    operator std::string_view() const { return bytes_; }

    void append(std::string_view a) { put(a); }
    // A line followed by CR LF.
    void line(std::string_view a) { put(a, "\r\n"); }
    // Pieces (texts and Blanks) appended at once, with one check of the room left; the pieces
    // are spelled out at compile time, so that short ones are copied in place.
    template <class... Pieces> void put(const Pieces&... pieces)
    {
        const std::size_t at = bytes_.size();
        const std::size_t n = (SizeOf(pieces) + ...);
        if (at + n > bytes_.capacity()) bytes_.reserve(std::max(at + n, bytes_.capacity() * 2));
        bytes_.resize(at + n);
        char* p = bytes_.data() + at;
        (CopyTo(p, pieces), ...);
    }

private:
    ByteBuffer bytes_;

    static std::size_t SizeOf(std::string_view s) { return s.size(); }
    static std::size_t SizeOf(Blanks b) { return b.count; }
    static void CopyTo(char*& p, std::string_view s)
    {
        if (!s.empty()) std::memcpy(p, s.data(), s.size());
        p += s.size();
    }
    static void CopyTo(char*& p, Blanks b)
    {
        std::memset(p, ' ', b.count);
        p += b.count;
    }
};

// Reports the first error of one input: shown in a plain message box and kept in the result.
void ReportInputError(Host& host, ConvertResult& result, const std::string& error);

}  // namespace trovel
