// libFuzzer target of the export of data files: the input (after its first 13 bytes) is a data
// or search-result file. Byte 0 chooses the format (0 tsv, 1 csv, 2 json; bit 2 asks for
// header lines); bytes 1..12 give the layout of network 6, named "F", as start and length of
// its six fields (each byte a signed number). After each input the output must be UTF-8, and
// must hold one line per record (CSV and JSON values never hold a line end).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/data/export_records.h"

namespace {

using namespace trovel;

bool IsUtf8(const std::string& s)
{
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const std::size_t n = c < 0x80             ? 1
                              : (c & 0xE0) == 0xC0 ? 2
                              : (c & 0xF0) == 0xE0 ? 3
                              : (c & 0xF8) == 0xF0 ? 4
                                                   : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 13) return 0;
    NetworkTable networks;
    Network& f = networks[6];
    f.name = "F";
    for (int k = 1; k <= kFieldCount; ++k) {
        f.start[static_cast<std::size_t>(k)] = static_cast<std::int8_t>(data[2 * k - 1]);
        f.length[static_cast<std::size_t>(k)] = static_cast<std::int8_t>(data[2 * k]);
    }
    ExportOptions options;
    options.format = static_cast<ExportFormat>((data[0] & 3) % 3);
    options.header = (data[0] & 4) != 0 && options.format != ExportFormat::Json;
    RecordExporter exporter(networks, options);
    ByteBuffer buffer;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 13), size - 13);
    const ExportedFile r = exporter.exportBytes(bytes, buffer);
    const std::string out(buffer);
    if (!IsUtf8(out)) {
        std::fprintf(stderr, "the export is not UTF-8\n");
        std::abort();
    }
    long long lines = 0;
    for (char c : out) lines += c == '\n';
    const long long expected = r.status == ExportedFile::Status::Written ? r.records + (options.header ? 1 : 0) : 0;
    if (lines != expected) {
        std::fprintf(stderr, "%lld lines for %lld records\n", lines, r.records);
        std::abort();
    }
    return 0;
}
