// libFuzzer target of the data conversions: the input (after its first byte) is written to a
// file and converted into an empty folder, as a ゆいNET 999 list (first byte even) or as a
// PACK13000 file (odd). After each input every file of the folder must be one the conversion
// reports, begin with "NetName=" and end with a line end, and no temporary file may be left.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "core/import/convert_pack.h"
#include "core/import/convert_yui.h"
#include "core/platform/host.h"

namespace {

using namespace trovel;
namespace fs = std::filesystem;

struct Setup {
    std::string dir, input, out;
    Host silent;
    Setup()
    {
        char tmpl[] = "/tmp/trovel-fuzz-convert-XXXXXX";
        if (!mkdtemp(tmpl)) std::abort();
        dir = tmpl;
        input = dir + "/F50.TXT";  // a name that gives the library number: no question
        out = dir + "/out";
        fs::create_directory(out);
    }
};

std::string Head(const std::string& path, std::size_t n)
{
    std::string s(n, '\0');
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) std::abort();
    s.resize(std::fread(s.data(), 1, n, f));
    std::fclose(f);
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Setup setup;
    if (size == 0) return 0;
    std::FILE* f = std::fopen(setup.input.c_str(), "wb");
    if (!f) std::abort();
    if (size > 1) std::fwrite(data + 1, 1, size - 1, f);
    std::fclose(f);

    const ConvertResult r = data[0] % 2 == 0 ? ConvertYuiFiles({setup.input}, setup.out, setup.silent, YuiOptions{})
                                             : ConvertPackFiles({setup.input}, setup.out, setup.silent);
    if (!r.errors.empty()) std::abort();
    std::size_t files = 0;
    for (const auto& e : fs::directory_iterator(setup.out)) {
        ++files;
        const std::string name = e.path().filename().string();
        if (name.empty() || name.front() == '.') std::abort();  // a temporary file left behind
        const std::uintmax_t bytes = fs::file_size(e.path());
        if (Head(e.path().string(), 8) != "NetName=" || bytes < 2) std::abort();
        std::FILE* g = std::fopen(e.path().c_str(), "rb");
        std::fseek(g, -2, SEEK_END);
        char end[2];
        if (std::fread(end, 1, 2, g) != 2 || end[0] != '\r' || end[1] != '\n') std::abort();
        std::fclose(g);
    }
    if (files != r.written.size()) std::abort();
    for (const auto& e : fs::directory_iterator(setup.out)) fs::remove(e.path());
    return 0;
}
