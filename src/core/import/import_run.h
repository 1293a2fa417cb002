// One run of the log import: the logs chosen together, the counters, the deletion list, the
// target slot of the parser and the merge cursor.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/app/program_state.h"
#include "core/platform/host.h"

namespace trovel {

// What a new data slot gets when the user accepts a library the log shows.
struct SlotProposal {
    std::string command;  // Shift-JIS
    std::string msg1, msg2;
    std::string fileName;  // Shift-JIS, as the parser builds it
};

struct ImportRun {
    ImportRun(DocTable& d, const NetworkTable& n, const SoundPlayer& s, const Paths& p)
        : docs(d), networks(n), sounds(s), paths(p)
    { }
    DocTable& docs;
    const NetworkTable& networks;
    const SoundPlayer& sounds;
    const Paths& paths;

    std::string logPath;      // the log being read
    std::string logFileName;  // its name without the folder
    int importNet = 0;
    long long addedCount = 0, updatedCount = 0, deletedCount = 0;
    long long refusedCount = 0;    // entries refused at the record limit
    int librariesWithoutSlot = 0;  // libraries passed over for want of a free slot
    int savedSlot = 0;             // the user's current window when the run began
    // The data slot that receives the entries of the library being read: 0 while no library
    // has been met or the user declined it. The run keeps it apart from the user's current
    // window, which only the finishing step changes.
    int targetSlot = 0;
    long long mergePos = 1;
    int inRun = 0;
    double lastNumber = 0;  // number of the entry merged just before, in sequence mode
    ErrorTrap errors;
    // The day's deletion list, appended to line by line; no list while the path is empty.
    std::string deletionListPath;
    std::string deletionListDate;
    std::vector<bool> limitShown = std::vector<bool>(51, false);  // message 6 once per slot
    std::vector<bool> touched = std::vector<bool>(51, false);     // data slots the run changed

    // The slot cache of the merge: record numbers of the current slot.
    int cachedSlot = 0;
    std::vector<double> numbers;
    bool numbersDescending = false;
    // The numbers of the slots merged into before, as they were left when the merge went on to
    // another slot (only the merge changes a slot's records during a run), so that a log that
    // goes back and forth between libraries does not read their records again each time.
    struct SlotNumbers {
        std::vector<double> numbers;
        bool descending = false;
    };
    std::vector<SlotNumbers> numbersLeft = std::vector<SlotNumbers>(51);
    // Records of the current slot the lookup merge has removed but not yet taken out (their
    // places from 0, ascending), so that a listing that removes many records moves the others
    // once.
    std::vector<int> removed;
};

// The import command: the log dialog, then the run over the chosen logs.
void ImportLogsCommand(ProgramState& state);

// What the import command does with the logs its dialog chose, given as the dialog's result
// (one path, or a folder followed by names): "LogDir" becomes their folder, then one run.
void ImportChosenLogs(ProgramState& state, const std::string& chosen);

struct ImportResult {
    long long added = 0, updated = 0, deleted = 0;
    std::string report;  // the closing report's text (UTF-8)
    // What the logs showed but the run could not take: entries refused because their file
    // holds 10000 records, and libraries passed over because every data slot was taken.
    long long refused = 0;
    int librariesWithoutSlot = 0;
};

// A run over logs chosen together (paths, in order): recognition, parsing, merging, the
// deletion list, the finishing of the slots, sound event 8 and the closing report (shown
// unless showReport is false; the caller then tells it its own way).
ImportResult RunImport(ProgramState& state, const std::vector<std::string>& logs, bool showReport = true);

// The network a log's banner lines name (1 NIFTY-Serve, 2 PC-VAN, 3 People, 4 ゆいNET,
// 5 東京BBS), or 0; the first line that equals a banner after trimming decides.
int DetectNetwork(const std::string& path, std::string* error = nullptr);

// Finds or creates the data slot of a library and makes it the run's target slot (0 when
// declined).
// matches(slot) decides whether an open slot is the library's; keyShown is the library as the
// messages name it.
void FindTargetSlot(ImportRun& run, int net, const std::string& keyShown, const std::function<bool(int)>& matches,
                    const SlotProposal& proposal);

// The first free data slot, 0 when all 50 are taken.
int FirstFreeDataSlot(const ImportRun& run);
// Makes a free slot the new document of a library the run found (Imported, never saved, with
// the proposed file name).
void PrepareNewSlot(ImportRun& run, int slot, int net, const SlotProposal& proposal);

// Before a record is removed or replaced: a marked record goes to the deletion list, and its
// mark is taken out of the counters.
void LogDeletion(ImportRun& run, int slot, int pos);

// A file name proposed from log content, made safe: "/", NUL and control characters become
// "_", and "", "." or ".." becomes "_".
std::string SafeFileName(const std::string& utf8);

// The text of the closing report.
std::string ImportReport(long long added, long long updated, long long deleted);

// The message for a log without a supported banner.
inline const char* const kUnsupportedLog =
    "「NIFTY,PC-VAN,ゆいNET,東京BBS」以外、変更できません。\nメモ帳などで作成してください。";

}  // namespace trovel
