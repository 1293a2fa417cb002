#include "core/data/data_file.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "core/app/globals.h"
#include "core/data/data_lines.h"
#include "core/data/doc_table.h"
#include "core/data/limit_messages.h"
#include "core/net/network_table.h"
#include "core/platform/file_io.h"
#include "core/platform/folder_lock.h"
#include "core/platform/host.h"
#include "core/platform/paths.h"
#include "core/text/codec.h"
#include "core/text/lines.h"
#include "core/text/sjis.h"

namespace trovel {

namespace {

const std::string& NetName(int net)
{
    static const std::string none;
    return ValidNetIndex(net) ? NetworkTable[static_cast<std::size_t>(net)].name : none;
}

}  // namespace

bool IsSearchTagLine(std::string_view firstLine) { return sj::Trim(firstLine) == kSearchTag; }

bool LoadDocument(const std::string& path, int slot)
{
    DocSlot& d = DocTable[slot];
    const bool dataSlot = IsDataSlot(slot);
    d.lines.clear();
    d.marks.clear();
    d.netIndex = 0;
    d.msg1.clear();
    d.msg2.clear();
    if (dataSlot) {
        d.command.clear();
        d.newMarkCount = d.savedMarkCount = 0;
    }

    std::string error;
    FileStamp stamp;
    auto file = ReadWholeFileBytes(path, &error, &stamp);
    if (!file) {
        ReleaseSlot(slot);
        host().message(error);
        return false;
    }
    const long long fileLength = static_cast<long long>(file->size());

    // Every record is first a range of the file's bytes, which become the document's buffer
    // as they are; records with TABs are replaced by their expanded text afterwards.
    d.lines.adopt(std::move(*file));
    const std::string_view bytes = d.lines.buffer();
    d.lines.reserve(std::min<std::size_t>(kMaxRecords, bytes.size() / 32 + 1));
    if (dataSlot) d.marks.reserve(std::min<std::size_t>(kMaxRecords, bytes.size() / 32 + 1));

    // Progress follows the bytes of the lines read (line ends not counted).
    Progress progress;
    long long done = 0;
    int saved = 0;
    std::vector<int> withTabs;
    d.cutAtLimit = false;
    auto take = [&](std::string_view line, bool hasTab) {
        if (d.lineCount() >= kMaxRecords) {
            d.cutAtLimit = true;
            ShowLimitMessage(6);
            return false;
        }
        switch (ClassifyDataLine(line)) {
        case DataLineKind::Tag: break;
        case DataLineKind::NetName: d.netIndex = FindNetwork(sj::Trim(HeaderValue(line))); break;
        case DataLineKind::Command: d.command = sj::Upper(sj::Trim(HeaderValue(line))); break;
        case DataLineKind::Msg1: d.msg1 = std::string(HeaderValue(line)); break;
        case DataLineKind::Msg2: d.msg2 = std::string(HeaderValue(line)); break;
        case DataLineKind::Record: {
            // The search tag of a result file is no record either.
            if (!dataSlot && IsSearchTagLine(line)) break;
            std::string_view text = line;
            if (dataSlot) {
                const bool marked = !text.empty() && text.front() == '*';
                if (marked) {
                    text.remove_prefix(1);
                    ++saved;
                }
                d.marks.push_back(marked ? kSavedMark : kUnmarked);
            }
            if (hasTab) withTabs.push_back(d.lineCount());
            d.lines.pushRange(static_cast<std::size_t>(text.data() - bytes.data()), text.size());
            break;
        }
        }
        done += static_cast<long long>(line.size());
        progress.count(done, fileLength);
        return true;
    };
    ForEachLine<true>(bytes, take);
    for (int i : withTabs) {
        std::string record(d.lines[i]);
        ExpandTabs(record);
        d.lines.set(i, record);
    }
    if (dataSlot) {
        d.savedMarkCount = saved;
        DocTable.totals.savedMarkCount += saved;
        DocTable.totals.lineCount += d.lineCount();
    }
    progress.finish();
    d.path = path;
    d.onDisk = DiskCopy{path, stamp};
    return true;
}

void NormaliseOrder(int slot)
{
    DocSlot& d = DocTable[slot];
    const int n = d.lineCount();
    // The numbers of the first two records numbered above 0.
    int found[2] = {0, 0};
    int have = 0;
    for (int i = 0; i < n && have < 2; ++i) {
        const long long v = sj::RoundHalfEven(RecordNumber(d.lines[i]));
        if (v < -32768 || v > 32767) return;  // record numbers are 16-bit
        if (v > 0) found[have++] = static_cast<int>(v);
    }
    if (have < 2 || found[0] >= found[1]) return;
    d.lines.reverse();
    if (IsDataSlot(slot)) std::reverse(d.marks.begin(), d.marks.end());
}

void ResolveLinks(int slot)
{
    DocSlot& r = DocTable[slot];
    const auto n = static_cast<std::size_t>(r.lineCount());
    r.linkSlot.assign(n, 0);
    r.linkLine.assign(n, 0);
    if (n == 0) return;
    // The first record of each text over the open data slots in order, found once, instead of
    // a scan of every open record for every result line.
    std::unordered_map<std::string_view, std::pair<int, int>> first;
    for (int s = 1; s <= kMaxDataSlot; ++s) {
        const DocSlot& d = DocTable[s];
        if (!d.occupied()) continue;
        for (int i = 0; i < d.lineCount(); ++i) first.try_emplace(d.lines[i], s, i + 1);
    }
    for (std::size_t i = 0; i < n; ++i) {
        const auto it = first.find(sj::Mid(r.lines[static_cast<int>(i)], 17));
        if (it == first.end()) continue;
        r.linkSlot[i] = it->second.first;
        r.linkLine[i] = it->second.second;
    }
}

std::string BackupName(const std::string& path)
{
    // Only a "." of the file name counts: a "." in a folder name must not send the copy out of
    // the file's own folder.
    const std::string_view name = FileNamePart(path);
    const std::string_view last4 = Utf8Right(name, 4);
    const std::size_t dot = last4.find('.');
    std::string backup;
    if (dot != std::string_view::npos) {
        const std::size_t cut = path.size() - last4.size() + dot + 1;
        backup = path.substr(0, cut) + "bak";
    } else {
        backup = path + ".bak";
    }
    return backup == path ? std::string() : backup;
}

std::string DataCaption(int netIndex, const std::string& path)
{
    return NetName(netIndex) + " [" + sj::Upper(ToSjis(FileNamePart(path))) + "]";
}

std::string DocumentBytes(int slot, Progress* progress)
{
    const DocSlot& d = DocTable[slot];
    const bool dataSlot = IsDataSlot(slot);
    std::size_t size = 256 + d.command.size() + d.msg1.size() + d.msg2.size();
    for (int i = 0; i < d.lineCount(); ++i) size += d.lines[i].size() + 3;
    std::string out;
    out.reserve(size);
    auto line = [&out](std::string_view a, std::string_view b = {}) {
        out.append(a);
        out.append(b);
        out.append("\r\n");
    };
    if (!dataSlot) line(kSearchTag);
    line("NetName=", NetName(d.netIndex));
    if (dataSlot && !d.command.empty()) line("Command=", d.command);
    if (!d.msg1.empty()) line("Msg1=", d.msg1);
    if (!d.msg2.empty()) line("Msg2=", d.msg2);
    const int n = d.lineCount();
    for (int i = 0; i < n; ++i) {
        if (dataSlot && d.marks[static_cast<std::size_t>(i)] != kUnmarked) out.push_back('*');
        line(d.lines[i]);
        if (progress) progress->set(sj::Percent(i + 1, n));
    }
    return out;
}

namespace {

// True when the file at the slot's path is no longer the one the slot was read from or last
// written to. A file that is gone holds nothing to lose.
bool ChangedOnDisk(const DocSlot& d)
{
    if (!d.onDisk || d.onDisk->path != d.path) return false;
    const auto now = StampOf(d.path);
    return now && !(*now == d.onDisk->stamp);
}

}  // namespace

SaveResult TrySaveDocument(int slot, const SaveOptions& options)
{
    WaitCursor wait;
    ErrorTrap errors;
    DocSlot& d = DocTable[slot];
    const bool dataSlot = IsDataSlot(slot);
    FileStamp written;
    bool ok;
    {
        // Nothing else of ours writes into the folder while the file is checked and replaced.
        std::optional<FolderLock> ownLock;
        const bool lockHeld = options.folderLock && options.folderLock->covers(d.path);
        if (!lockHeld) ownLock.emplace(FolderOf(d.path));
        if (!options.replaceChanged && ChangedOnDisk(d)) return SaveResult::ChangedOnDisk;
        if (lockHeld || ownLock->held()) RemoveStaleTemporaries(FolderOf(d.path));

        if (BackFile == 1 && IsRegularFile(d.path)) {
            const std::string backup = BackupName(d.path);
            std::string error;
            if (!backup.empty() && !CopyWholeFile(d.path, backup, &error)) errors.note(error);
        }

        Progress progress;
        const std::string out = DocumentBytes(slot, &progress);

        std::string error;
        ok = WriteFileAtomic(d.path, out, &error, &written);
        progress.finish();
        if (!ok) errors.note(error);
    }
    // Messages come only once the lock is given up: nobody waits on a person.
    if (!ok) {
        // Failing once the new file was in place (flushing the folder), the file is ours.
        if (StampOf(d.path) == written) d.onDisk = DiskCopy{d.path, written};
        errors.report();
        return SaveResult::Failed;
    }
    d.onDisk = DiskCopy{d.path, written};

    const int n = d.lineCount();
    const bool turnMarks = dataSlot && SaveChange == 1;
    if (turnMarks) {
        for (int i = 1; i <= n; ++i)
            if (d.marks[static_cast<std::size_t>(i - 1)] == kNewMark) SetMark(slot, i, kSavedMark);
    }
    if (dataSlot) d.caption = DataCaption(d.netIndex, d.path);
    d.title = d.caption;
    host().viewTitleChanged(slot);
    if (turnMarks) {
        host().viewRedraw(slot);
        host().countersChanged();
    }
    errors.report();
    return SaveResult::Saved;
}

bool SaveDocument(int slot)
{
    const SaveResult r = TrySaveDocument(slot);
    if (r == SaveResult::ChangedOnDisk)
        host().message("「" + DocTable[slot].path +
                       "」\n開いた後に他のプログラムで変更されているため保存しませんでした。");
    return r == SaveResult::Saved;
}

}  // namespace trovel
