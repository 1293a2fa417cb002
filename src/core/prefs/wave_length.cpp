/*
 * Walks the chunk list of a RIFF file, collecting byte rate and data size in whichever order they
 * come, then divides. Chunk bodies other than the format fields are skipped by seeking, so no
 * sound data is loaded.
 */
#include "core/prefs/wave_length.h"

#include <algorithm>
#include <cstdint>
#include <fstream>

namespace trovel {

namespace {

std::uint32_t Little32(const unsigned char* p)
{
    // Each byte is widened before its shift: as a promoted int, a top byte of 0x80 or more would
    // reach the sign bit.
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

}  // namespace

std::optional<long long> WaveMilliseconds(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    in.seekg(0, std::ios::end);
    const std::streamoff fileSize = in.tellg();
    in.seekg(0);
    unsigned char head[12];
    // A failed tellg gives -1, which the size test also turns away.
    if (fileSize < 12 || !in.read(reinterpret_cast<char*>(head), sizeof head)) return std::nullopt;
    if (std::string(reinterpret_cast<char*>(head), 4) != "RIFF" ||
        std::string(reinterpret_cast<char*>(head) + 8, 4) != "WAVE")
        return std::nullopt;

    std::uint32_t byteRate = 0;
    // Optional, so that an empty data chunk (0 ms) differs from a missing one.
    std::optional<std::uint32_t> dataSize;
    std::streamoff pos = 12;
    // The chunks one after another, each padded to an even size.
    for (int chunks = 0; chunks < 1000 && pos + 8 <= fileSize; ++chunks) {
        unsigned char chunk[8];
        // Seeks absolutely, since reading the format fields leaves the stream inside a chunk.
        in.seekg(pos);
        if (!in.read(reinterpret_cast<char*>(chunk), 8)) break;
        const std::string id(reinterpret_cast<char*>(chunk), 4);
        const std::streamoff size = Little32(chunk + 4);
        const std::streamoff body = pos + 8;
        if (id == "fmt " && size >= 12) {
            // Format, channels and sample rate come before the byte rate.
            unsigned char format[12];
            if (!in.read(reinterpret_cast<char*>(format), sizeof format)) break;
            byteRate = Little32(format + 8);
        } else if (id == "data") {
            dataSize = static_cast<std::uint32_t>(std::min(size, fileSize - body));
        }
        if (byteRate != 0 && dataSize) break;
        // A body of 5 bytes advances by 6.
        pos = body + size + (size & 1);
    }
    if (byteRate == 0 || !dataSize) return std::nullopt;
    // Multiplies first, in 64 bits: 22050 bytes at 44100 per second give 500, not 0.
    return static_cast<long long>(*dataSize) * 1000 / byteRate;
}

}  // namespace trovel
