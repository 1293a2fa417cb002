/*
 * Keeps the process's current directory, the lines of a directory list and a per-drive memory in
 * step while the user browses. Moves through open and chooseDrive end in enterDirectory, which
 * lists the target, calls chdir and then replaces the members, so a failed move leaves the old
 * view whole. rebuild derives the lines from current_ and subdirs_ and has to run after either
 * changes. The per-drive map is held by reference and must outlive the picker.
 */
#include "core/prefs/dir_picker.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <unistd.h>

#include "core/platform/file_io.h"
#include "core/platform/host.h"

namespace trovel {

namespace {

// The size test stops the root from becoming empty: "/" stays "/", while "/a//" becomes "/a".
std::string StripFinalSlashes(std::string p)
{
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

std::string Child(const std::string& dir, const std::string& name)
{
    // The root already ends in a slash; joined like the others it would give "//usr" instead of
    // "/usr".
    return dir == "/" ? "/" + name : dir + "/" + name;
}

unsigned char FoldAscii(char c)
{
    // Where char is signed, bytes of UTF-8 names would compare as negative; the cast makes them
    // sort after the ASCII letters.
    const auto u = static_cast<unsigned char>(c);
    return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u - 'A' + 'a') : u;
}

// The process's current directory, or "" when it cannot be read (it was removed, for example).
std::string ProcessDirectory()
{
    std::error_code ec;
    const std::filesystem::path p = std::filesystem::current_path(ec);
    return ec ? std::string() : StripFinalSlashes(p.string());
}

}  // namespace

bool NameBefore(const std::string& a, const std::string& b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = FoldAscii(a[i]), y = FoldAscii(b[i]);
        if (x != y) return x < y;
    }
    // When one name is the start of the other, the shorter comes first. Names that differ in case
    // alone fall through to the bytes: "Doc" before "doc".
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

std::string VolumeOf(const std::string& dir, const std::vector<std::string>& mounts)
{
    std::string best = "/";
    for (const std::string& raw : mounts) {
        const std::string m = StripFinalSlashes(raw);
        if (m.empty() || m == "/" || m.size() <= best.size()) continue;
        // A common prefix is not enough: "/mnt/usb2" begins with "/mnt/usb" but lies outside it,
        // so the next character must be a slash.
        const bool inside =
            dir == m || (dir.size() > m.size() && dir.compare(0, m.size(), m) == 0 && dir[m.size()] == '/');
        if (inside) best = m;
    }
    return best;
}

bool ListSubdirectories(const std::string& dir, std::vector<std::string>* names, std::string* error)
{
    namespace fs = std::filesystem;
    names->clear();
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    // An error part-way also ends the loop, and the names gathered until then are dropped below,
    // so an incomplete list is not passed off as a full one.
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name.front() == '.') continue;
        // A code of its own lets an entry whose type cannot be read be skipped without ending the
        // whole listing.
        std::error_code dec;
        if (it->is_directory(dec)) names->push_back(name);  // follows symbolic links
    }
    if (ec) {
        names->clear();
        if (error) *error = SystemErrorText(ec.value(), dir);
        return false;
    }
    std::sort(names->begin(), names->end(), NameBefore);
    return true;
}

DirPicker::DirPicker(DriveDirectories& lastDirs, std::vector<std::string> drives) : lastDirs_(lastDirs)
{
    for (std::string& d : drives) {
        // Stripping comes before the duplicate check, so "/mnt/a/" and "/mnt/a" count as one
        // drive. Relative paths are left out because VolumeOf compares from the root.
        d = StripFinalSlashes(std::move(d));
        if (!d.empty() && d.front() == '/' && std::find(drives_.begin(), drives_.end(), d) == drives_.end())
            drives_.push_back(d);
    }
    if (std::find(drives_.begin(), drives_.end(), "/") == drives_.end()) drives_.insert(drives_.begin(), "/");

    std::string start = ProcessDirectory();
    if (start.empty()) {
        // The current directory is gone: start in the root, which then really is current.
        const std::string root(1, '/');
        // enterDirectory has already set the members, the drive memory and the lines, so nothing
        // remains to be done on success.
        if (enterDirectory(root, nullptr)) return;
        start = root;
    }
    current_ = std::move(start);
    // A current directory that cannot be listed is still shown, without sub-directories.
    ListSubdirectories(current_, &subdirs_, nullptr);
    lastDirs_[VolumeOf(current_, drives_)] = current_;
    rebuild();
}

void DirPicker::highlight(int index)
{
    if (index >= 0 && index < static_cast<int>(entries_.size())) highlighted_ = index;
}

bool DirPicker::enterDirectory(const std::string& path, std::string* error)
{
    std::vector<std::string> names;
    if (!ListSubdirectories(path, &names, error)) return false;
    // This is the last step that can fail, and no member has changed yet. A directory can be
    // readable and still refuse entry.
    if (::chdir(path.c_str()) != 0) {
        if (error) *error = SystemErrorText(errno, path);
        return false;
    }
    current_ = path;
    subdirs_ = std::move(names);
    lastDirs_[VolumeOf(current_, drives_)] = current_;
    rebuild();
    return true;
}

bool DirPicker::open(int index)
{
    if (index < 0 || index >= static_cast<int>(entries_.size())) return false;
    // A copy, because rebuild clears entries_ during the move and a reference into it would
    // dangle.
    const std::string path = entries_[static_cast<std::size_t>(index)].path;
    if (path == current_) {
        highlighted_ = currentIndex_;
        return true;
    }
    std::string error;
    if (enterDirectory(path, &error)) return true;
    host().message(error);
    return false;
}

bool DirPicker::enter()
{
    if (highlighted_ == currentIndex_) {
        ok();
        return true;
    }
    open(highlighted_);
    return false;
}

std::string DirPicker::drive() const { return VolumeOf(current_, drives_); }

bool DirPicker::chooseDrive(const std::string& mountPath)
{
    const std::string target = StripFinalSlashes(mountPath);
    // Choosing the drive already in use leaves the directory alone instead of jumping to the
    // drive's root.
    if (target == drive()) return true;
    std::vector<std::string> tries;
    const auto remembered = lastDirs_.find(target);
    // The remembered directory is checked against the present mounts: "/mnt/a/b", noted under
    // "/mnt/a", belongs to another drive once "/mnt/a/b" is itself a mount.
    if (remembered != lastDirs_.end() && remembered->second != target &&
        VolumeOf(remembered->second, drives_) == target)
        tries.push_back(remembered->second);
    // A remembered directory that has gone since gives way to the drive's root.
    tries.push_back(target);
    std::string error;
    for (const std::string& dir : tries)
        if (enterDirectory(dir, &error)) return true;
    // The text is that of the last attempt, the drive's root.
    host().message(error);
    return false;
}

void DirPicker::ok() { picked_ = current_; }

void DirPicker::cancel() { picked_.clear(); }

void DirPicker::rebuild()
{
    // For "/home/me" with the sub-directory "doc" the lines are "/", "home", "me" and "doc" at
    // levels 0 to 3, and currentIndex_ is 2.
    entries_.clear();
    entries_.push_back({"/", "/", 0, true});
    std::string path = "/";
    int level = 0;
    std::size_t pos = 1;
    while (pos < current_.size()) {
        std::size_t end = current_.find('/', pos);
        if (end == std::string::npos) end = current_.size();
        if (end > pos) {
            const std::string name = current_.substr(pos, end - pos);
            path = Child(path, name);
            entries_.push_back({path, name, ++level, true});
        }
        pos = end + 1;
    }
    // Taken before the sub-directories are appended, while the last line is still the current
    // directory.
    currentIndex_ = static_cast<int>(entries_.size()) - 1;
    for (const std::string& name : subdirs_) entries_.push_back({Child(current_, name), name, level + 1, false});
    highlighted_ = currentIndex_;
}

}  // namespace trovel
