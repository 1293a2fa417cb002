// Writes generated library data files for the whole-process comparisons of bench/:
//   trovel_bench_libraries DIR [FILES [RECORDS]]
// makes DIR/LIB1.DAT .. DIR/LIB<FILES>.DAT (50 and 9999 unless given), each with its own
// records (see MakeSearchLibrary).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "generate.h"

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 4) {
        std::fputs("usage: trovel_bench_libraries DIR [FILES [RECORDS]]\n", stderr);
        return 2;
    }
    const std::string dir = argv[1];
    const int files = argc > 2 ? std::atoi(argv[2]) : 50;
    const int records = argc > 3 ? std::atoi(argv[3]) : 9999;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    for (int i = 1; i <= files; ++i) {
        const std::string bytes = trovel::bench::MakeSearchLibrary(records, static_cast<unsigned>(i));
        const std::string path = dir + "/LIB" + std::to_string(i) + ".DAT";
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
