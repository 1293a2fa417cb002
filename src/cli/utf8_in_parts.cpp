#include "cli/utf8_in_parts.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "core/platform/worker_threads.h"
#include "core/text/codec.h"

namespace trovel::cli {

std::string ToUtf8InParts(std::string_view sjis)
{
    // Below this a part costs less than starting its thread.
    constexpr std::size_t kPart = 32 * 1024;
    const auto cores = static_cast<std::size_t>(SpareProcessors()) + 1;
    const std::size_t parts = std::min<std::size_t>({sjis.size() / kPart, cores, 8});
    if (parts < 2) return ToUtf8(sjis);

    // Each part ends after a line end (or at the end of the text).
    std::vector<std::string_view> pieces;
    std::size_t from = 0;
    for (std::size_t k = 1; k < parts && from < sjis.size(); ++k) {
        const std::size_t goal = std::max(from, sjis.size() * k / parts);
        const std::size_t lf = sjis.find('\n', goal);
        if (lf == std::string_view::npos) break;
        pieces.push_back(sjis.substr(from, lf + 1 - from));
        from = lf + 1;
    }
    pieces.push_back(sjis.substr(from));

    std::vector<std::string> out(pieces.size());
    std::vector<char> failed(pieces.size(), 0);
    RunOnThreads(pieces.size(), pieces.size(), [&](std::size_t k) {
        try {
            out[k] = ToUtf8(pieces[k]);
        } catch (const std::exception&) {
            failed[k] = 1;  // converted again below, where a failure is reported
        }
    });
    for (std::size_t k = 0; k < pieces.size(); ++k)
        if (failed[k]) out[k] = ToUtf8(pieces[k]);
    std::size_t size = 0;
    for (const std::string& s : out) size += s.size();
    std::string whole;
    whole.reserve(size);
    for (const std::string& s : out) whole += s;
    return whole;
}

}  // namespace trovel::cli
