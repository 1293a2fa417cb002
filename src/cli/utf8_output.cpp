#include "cli/utf8_output.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "core/platform/worker_threads.h"
#include "core/text/codec.h"

namespace trovel::cli {

namespace {

// `text` cut into pieces of at least `size` bytes (the last may be shorter), each but the last
// ending after an LF.
std::vector<std::string_view> PiecesOf(std::string_view text, std::size_t size)
{
    std::vector<std::string_view> pieces;
    while (text.size() > size) {
        const std::size_t lf = text.find('\n', size - 1);
        if (lf == std::string_view::npos) break;
        pieces.push_back(text.substr(0, lf + 1));
        text.remove_prefix(lf + 1);
    }
    if (!text.empty()) pieces.push_back(text);
    return pieces;
}

bool Write(const std::string& bytes, std::FILE* out)
{
    return std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
}

}  // namespace

bool WriteAsUtf8(std::string_view sjis, std::FILE* out)
{
    // Pieces of this size stay in the processor's cache, and their buffer is touched once.
    constexpr std::size_t kPiece = 64 * 1024;
    // Below this a part costs less than starting its thread.
    constexpr std::size_t kThreadPart = 256 * 1024;
    const auto cores = static_cast<std::size_t>(SpareProcessors()) + 1;
    const std::size_t threads = std::min<std::size_t>({sjis.size() / kThreadPart, cores, 8});
    bool written = true;
    if (threads < 2) {
        std::string utf8;
        for (const std::string_view piece : PiecesOf(sjis, kPiece)) {
            ToUtf8Into(piece, utf8);
            written = Write(utf8, out) && written;
        }
        return written;
    }
    // One part for each thread, all converted at once, then written in order.
    const std::vector<std::string_view> parts = PiecesOf(sjis, sjis.size() / threads);
    std::vector<std::string> utf8(parts.size());
    std::vector<char> failed(parts.size(), 0);
    RunOnThreads(parts.size(), threads, [&](std::size_t k) {
        try {
            ToUtf8Into(parts[k], utf8[k]);
        } catch (const std::exception&) {
            failed[k] = 1;  // converted again below, where a failure is reported
        }
    });
    for (std::size_t k = 0; k < parts.size(); ++k) {
        if (failed[k]) ToUtf8Into(parts[k], utf8[k]);
        written = Write(utf8[k], out) && written;
        std::string().swap(utf8[k]);
    }
    return written;
}

}  // namespace trovel::cli
