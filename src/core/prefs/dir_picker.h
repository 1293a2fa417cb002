// The directory picker "出力先ﾃﾞｨﾚｸﾄﾘ": a directory list and a drive list over the process's
// current directory. Browsing really changes the process's current directory (chdir), and that
// change outlives the picker, also when it is cancelled. The caller reads picked() afterwards:
// "" means cancelled.
//
// Drives are volumes, named by their mount path; "/" is always one. The drive of a directory is
// the longest mount path that contains it.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace trovel {

// The last directory the process used on each drive (mount path to directory), kept for the
// whole run as a drive letter's current directory was: choosing the drive again returns there.
using DriveDirectories = std::map<std::string, std::string>;

// One line of the directory list: the chain of directories from "/" down to the current one
// (each one level further in), then the sub-directories of the current directory.
struct DirListEntry {
    std::string path;   // full path, no final "/" except for the root
    std::string name;   // what the line shows: "/" for the root, else the last path element
    int level = 0;      // indentation level, 0 for the root
    bool open = false;  // the root, an ancestor or the current directory (drawn as an open folder)
};

class DirPicker {
public:
    // Loads the picker: the list shows the process's current directory. `drives` are the mount
    // paths of the ready volumes; "/" is added when missing. The picker notes in `lastDirs` the
    // directory it enters on each drive.
    explicit DirPicker(DriveDirectories& lastDirs, std::vector<std::string> drives = {"/"});

    const std::string& current() const { return current_; }
    const std::vector<DirListEntry>& entries() const { return entries_; }
    // The index of the current directory in entries().
    int currentIndex() const { return currentIndex_; }

    // The highlighted line; loading and every change of directory highlight the current one.
    int highlighted() const { return highlighted_; }
    void highlight(int index);

    // Makes the directory of a line the current directory and the process's current directory.
    // A directory that cannot be listed or entered shows the system's error text in a plain
    // message box and the current directory stays. Returns true when the line's directory is
    // the current one afterwards.
    bool open(int index);
    // Enter in the directory list: confirms (as ok()) when the highlighted line is the current
    // directory and returns true; otherwise opens the highlighted line and returns false.
    bool enter();

    const std::vector<std::string>& drives() const { return drives_; }
    // The drive of the current directory.
    std::string drive() const;
    // Switches to a drive: to the last directory the process used on it when that still opens,
    // else to its root. On failure the system's error text is shown, the directory stays and
    // drive() stays the drive of that directory. Returns true on success.
    bool chooseDrive(const std::string& mountPath);

    // OK: the current directory is the one picked.
    void ok();
    // Cancel: nothing is picked.
    void cancel();
    // The picker's result: "" until the user confirms, then the chosen directory exactly as the
    // directory list shows it (no final "/" except for the root "/"; the case is kept).
    const std::string& picked() const { return picked_; }

private:
    DriveDirectories& lastDirs_;
    std::vector<std::string> drives_;
    std::string current_;
    std::vector<std::string> subdirs_;  // names of the current directory's sub-directories
    std::vector<DirListEntry> entries_;
    std::string picked_;
    int currentIndex_ = 0;
    int highlighted_ = 0;

    // Lists and enters a directory; false (nothing changed) with the error text in *error.
    bool enterDirectory(const std::string& path, std::string* error);
    void rebuild();
};

// The drive (longest containing mount path) of an absolute directory; "/" when none other
// contains it.
std::string VolumeOf(const std::string& dir, const std::vector<std::string>& mounts);

// The order of names in the program's folder lists: letters compared without regard to case,
// ties broken by the exact bytes so that the order is total.
bool NameBefore(const std::string& a, const std::string& b);

// The sub-directories of a directory as the list shows them: names not beginning with ".",
// symbolic links to directories included, sorted by name (letters without regard to case).
// False with the system's error text in *error when the directory cannot be listed.
bool ListSubdirectories(const std::string& dir, std::vector<std::string>* names, std::string* error);

}  // namespace trovel
