/*
 * Keeps a conversion from replacing existing files. Folders are compared in canonical form before
 * a run, and each output then takes the first free name. A failed write goes back to the caller as
 * text, which ReportInputError can show and record.
 */
#include "core/import/convert_output.h"

#include <cerrno>
#include <filesystem>

#include "core/import/import_run.h"
#include "core/platform/file_io.h"
#include "core/platform/host.h"

namespace trovel {

namespace fs = std::filesystem;

std::string CanonicalFolder(const std::string& dir)
{
    if (dir.empty()) return {};
    std::error_code ec;
    const fs::path p = fs::canonical(dir, ec);
    return ec ? std::string() : p.string();
}

std::string HoldingFolder(const std::string& path)
{
    std::error_code ec;
    const fs::path abs = fs::absolute(path, ec);
    if (ec) return {};
    // Only the parent is resolved, so a link /a/x to /b/y yields /a.
    return CanonicalFolder(abs.parent_path().string());
}

bool WritesIntoInputFolder(const std::vector<std::string>& inputs, const std::string& outDir)
{
    const std::string out = CanonicalFolder(outDir);
    // Without this exit, an unresolvable input, also "", would count as a match.
    if (out.empty()) return false;
    for (const std::string& input : inputs)
        if (HoldingFolder(input) == out) return true;
    return false;
}

std::optional<std::string> WriteNewOutput(const std::string& folder, const std::function<std::string(long)>& candidate,
                                          std::string_view data, std::string* error)
{
    // With X.LST and X.1 taken, YuiOutputCandidate leads to X.2. The loop has no upper bound, so
    // candidate must keep giving new names.
    for (long k = 0;; ++k) {
        const fs::path path = fs::path(folder) / SafeFileName(candidate(k));
        std::error_code ec;
        const fs::file_status st = fs::symlink_status(path, ec);
        // A missing entry is the wanted case, even when it comes with an error code. Any other
        // error ends the search, as higher numbers could fail the same way forever.
        if (ec && ec != std::errc::no_such_file_or_directory) {
            if (error) *error = SystemErrorText(ec.value(), path);
            return std::nullopt;
        }
        if (st.type() != fs::file_type::not_found) continue;
        switch (CreateFileAtomic(path, data, error)) {
        case CreateResult::Created: return path.string();
        case CreateResult::Exists: continue;  // taken meanwhile by someone else
        case CreateResult::Failed: return std::nullopt;
        }
    }
}

void ReportInputError(Host& host, ConvertResult& result, const std::string& error)
{
    result.errors.push_back(error);
    host.message(error, Buttons::Ok, Icon::None);
}

}  // namespace trovel
