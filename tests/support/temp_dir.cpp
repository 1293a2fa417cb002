/*
 * Gives each test a uniquely named folder on disk and points the program's environment at it. The
 * folder lives as long as its TempDir, and cleanup ignores errors because it runs in a destructor.
 */
#include "support/temp_dir.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace trovel::test {

TempDir::TempDir()
{
    std::string tmpl = (std::filesystem::temp_directory_path() / "trovel-test-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so tmpl holds the real name only after this
    // call.
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
}

TempDir::~TempDir()
{
    std::error_code ec;
    // Folders made read-only by a test must be writable again to be removed.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code pec;
        // Permissions are added before the increment descends into this folder.
        if (it->is_directory(pec))
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, pec);
    }
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

std::string TempDir::write(std::string_view name, std::string_view bytes) const
{
    const std::string p = file(name);
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return p;
}

std::string ReadBytes(const std::string& path)
{
    // A file that cannot be opened yields an empty string, not an error.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

ProgramHome::ProgramHome()
{
    setenv("TROVEL_HOME", dir_.path().c_str(), 1);
    unsetenv("TROVEL_WINDOWS_DIR");
    renew();
}

// The variable is process-wide, so lifetimes of two ProgramHome objects must not overlap.
ProgramHome::~ProgramHome() { unsetenv("TROVEL_HOME"); }

}  // namespace trovel::test
