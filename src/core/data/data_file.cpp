#include "core/data/data_file.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <vector>

#include "core/data/data_lines.h"
#include "core/data/doc_table.h"
#include "core/data/limit_messages.h"
#include "core/data/read_ahead.h"
#include "core/net/network_table.h"
#include "core/platform/file_io.h"
#include "core/platform/folder_lock.h"
#include "core/platform/host.h"
#include "core/platform/paths.h"
#include "core/text/codec.h"
#include "core/text/lines.h"
#include "core/text/sjis.h"

namespace trovel {

bool IsSearchTagLine(std::string_view firstLine) { return sj::Trim(firstLine) == kSearchTag; }

void TakeHeaderLine(DocumentFile& doc, DataLineKind kind, std::string_view line, const NetworkTable& nets)
{
    switch (kind) {
    case DataLineKind::NetName: doc.netIndex = FindNetwork(nets, sj::Trim(HeaderValue(line))); break;
    case DataLineKind::Command: doc.command = sj::Upper(sj::Trim(HeaderValue(line))); break;
    case DataLineKind::Msg1: doc.msg1 = std::string(HeaderValue(line)); break;
    case DataLineKind::Msg2: doc.msg2 = std::string(HeaderValue(line)); break;
    case DataLineKind::Tag:
    case DataLineKind::Record: break;
    }
}

DocumentFile ReadDocumentFile(const std::string& path, bool dataSlot, const NetworkTable& nets)
{
    DocumentFile doc;
    doc.path = path;
    doc.dataSlot = dataSlot;
    auto file = ReadWholeFileBytes(path, &doc.error, &doc.stamp);
    if (!file) {
        doc.read = false;
        return doc;
    }
    SplitDocument(doc, std::move(*file), nets);
    return doc;
}

namespace {

// The first bytes of lines that are records whose range is all the split needs of them: none
// that a header line, the saved mark (data slots) or the search tag (result slots, also after
// blanks) begins with.
struct PlainStarts {
    std::array<bool, 256> plain;
    explicit PlainStarts(bool dataSlot)
    {
        plain.fill(true);
        for (const unsigned char c : std::string_view("[NnCcMm")) plain[c] = false;
        plain[static_cast<unsigned char>(dataSlot ? '*' : ' ')] = false;
    }
};

// The plain records taken in one run of the split, and what it takes them up to.
struct RecordRun {
    LineStore::Range* out;   // where the next record's range goes
    std::size_t room;        // records the run may take: before the limit, and into `out`
    long long done;          // bytes of the lines taken (line ends not counted)
    long long nextStep;      // where the progress shows its next percentage
};

// Takes the lines from lines.next on (moving it and lines.start on past them) while each is a
// record whose first byte is plain, up to `room` of them, and stops after the line at which
// the progress reaches its next step. A function of its own without calls, so that the walk's
// state stays in registers.
[[gnu::noinline]] void TakePlainRecords(LineRun& lines, RecordRun& run, const PlainStarts& starts)
{
    const char* const base = lines.base;
    const std::uint32_t* const ends = lines.ends;
    const std::size_t stretch = lines.stretch, count = lines.count;
    std::size_t next = lines.next, start = lines.start, room = run.room;
    LineStore::Range* out = run.out;
    long long done = run.done;
    const long long nextStep = run.nextStep;
    while (next < count && room > 0) {
        // A line end stands at e, so the line's first byte (or its end) is there to be read.
        if (!starts.plain[static_cast<unsigned char>(base[start])]) break;
        const std::size_t e = stretch + ends[next];
        const std::size_t stop = detail::LineStop(base, start, e);
        *out++ = {start, stop - start};
        --room;
        done += static_cast<long long>(stop - start);
        start = e + 1;
        ++next;
        if (done >= nextStep) break;
    }
    lines.next = next;
    lines.start = start;
    run.room = room;
    run.out = out;
    run.done = done;
}

}  // namespace

void SplitDocument(DocumentFile& doc, ByteBuffer&& file, const NetworkTable& nets)
{
    const bool dataSlot = doc.dataSlot;
    const long long fileLength = static_cast<long long>(file.size());

    // Every record is first a range of the file's bytes, which become the document's buffer
    // as they are; records with TABs are replaced by their expanded text afterwards.
    LineStore& lines = doc.lines;
    std::vector<std::uint8_t>& marks = doc.marks;
    lines.adopt(std::move(file));
    const std::string_view bytes = lines.buffer();
    lines.reserve(std::min<std::size_t>(kMaxRecords, bytes.size() / 32 + 1));

    // Progress follows the bytes of the lines read (line ends not counted).
    ProgressSteps steps(doc.progress);
    Progress progress(steps);
    std::vector<int> withTabs;
    // The records that begin with the saved mark, set into `marks` afterwards: a byte stored
    // for every record would make the compiler reload all the split's state after it.
    std::vector<int> marked;
    int records = 0;  // lines.size()
    RecordRun run{};
    // One line of any kind; false at the limit.
    auto take = [&](std::string_view line, bool hasTab) {
        if (records >= kMaxRecords) {
            doc.cutAtLimit = true;
            return false;
        }
        switch (const DataLineKind kind = ClassifyDataLine(line)) {
        case DataLineKind::Tag: break;
        case DataLineKind::NetName:
        case DataLineKind::Command:
        case DataLineKind::Msg1:
        case DataLineKind::Msg2: TakeHeaderLine(doc, kind, line, nets); break;
        case DataLineKind::Record: {
            // The search tag of a result file is no record either.
            if (!dataSlot && IsSearchTagLine(line)) break;
            std::string_view text = line;
            if (dataSlot && !text.empty() && text.front() == '*') {
                text.remove_prefix(1);
                marked.push_back(records);
            }
            if (hasTab) withTabs.push_back(records);
            lines.pushRange(static_cast<std::size_t>(text.data() - bytes.data()), text.size());
            ++records;
            break;
        }
        }
        run.done += static_cast<long long>(line.size());
        progress.count(run.done, fileLength);
        return true;
    };

    // The plain records of a stretch without TABs are taken in runs, the other lines by take.
    const PlainStarts starts(dataSlot);
    // The ranges of a run, added to the store after it; a run that fills them goes on in
    // another.
    constexpr std::size_t kRunRanges = 512;
    LineStore::Range ranges[kRunRanges];
    const auto takeRun = [&](LineRun& r) {
        run.out = ranges;
        run.room = std::min(static_cast<std::size_t>(kMaxRecords - records), kRunRanges);
        run.nextStep = progress.nextCount();
        TakePlainRecords(r, run, starts);
        const auto taken = static_cast<std::size_t>(run.out - ranges);
        lines.pushRanges(ranges, taken);
        records += static_cast<int>(taken);
        progress.count(run.done, fileLength);
        return taken == kRunRanges;
    };
    ForEachLine<true>(bytes, take, takeRun);
    if (dataSlot) {
        marks.assign(static_cast<std::size_t>(records), kUnmarked);
        for (int i : marked) marks[static_cast<std::size_t>(i)] = kSavedMark;
    }
    for (int i : withTabs) {
        std::string record(lines[i]);
        ExpandTabs(record);
        lines.set(i, record);
    }
}

bool LoadDocument(DocTable& docs, int slot, DocumentFile&& file, const SoundPlayer& sounds)
{
    DocSlot& d = docs[slot];
    d.netIndex = 0;
    d.msg1.clear();
    d.msg2.clear();
    if (IsDataSlot(slot)) d.command.clear();
    if (!file.read) {
        docs.release(slot);
        host().message(file.error);
        return false;
    }
    // The progress box as reading the file moved it, and the limit message where reading
    // stopped.
    Progress progress;
    for (const std::uint8_t p : file.progress) progress.set(p);
    d.cutAtLimit = file.cutAtLimit;
    if (file.cutAtLimit) ShowLimitMessage(sounds, 6);
    d.netIndex = file.netIndex;
    if (IsDataSlot(slot)) d.command = std::move(file.command);
    d.msg1 = std::move(file.msg1);
    d.msg2 = std::move(file.msg2);
    docs.setRecords(slot, std::move(file.lines), std::move(file.marks));
    progress.finish();
    d.path = file.path;
    d.onDisk = DiskCopy{file.path, file.stamp};
    return true;
}

namespace {

// The file as read ahead for the slot, when it was, else read now.
DocumentFile TakeOrRead(const std::string& path, int slot, const NetworkTable& nets, ReadAhead* ahead)
{
    std::optional<DocumentFile> early;
    if (ahead) early = ahead->take(path, IsDataSlot(slot));
    return early ? std::move(*early) : ReadDocumentFile(path, IsDataSlot(slot), nets);
}

}  // namespace

bool LoadDocument(DocTable& docs, int slot, const std::string& path, const NetworkTable& nets,
                  const SoundPlayer& sounds, ReadAhead* ahead)
{
    return LoadDocument(docs, slot, TakeOrRead(path, slot, nets, ahead), sounds);
}

LoadResult OpenDocument(DocTable& docs, int slot, const std::string& path, const NetworkTable& nets,
                        const SoundPlayer& sounds, const std::function<bool(int)>& chooseNetwork, ReadAhead* ahead)
{
    DocumentFile file = TakeOrRead(path, slot, nets, ahead);
    const bool ordered = file.ordered;
    if (!LoadDocument(docs, slot, std::move(file), sounds)) return LoadResult::Failed;
    DocSlot& d = docs[slot];
    docs.open(slot);
    d.captionName.clear();
    d.captionLabel = FileCaptionLabel(path);
    bool chosen = false;
    if (d.netIndex == 0) {
        chosen = chooseNetwork(slot);
        if (d.netIndex == 0) {
            docs.release(slot);
            return LoadResult::NoNetwork;
        }
    }
    if (IsDataSlot(slot)) {
        if (!ordered) NormaliseOrder(docs, slot);
        SetDataCaption(d, nets, path);
    } else {
        ResolveLinks(docs, slot);
        d.captionName = nets.name(d.netIndex);
        d.captionLabel = Sj("検索結果");
    }
    d.changed = chosen;
    d.topLine = 1;
    d.selRow = 0;
    return LoadResult::Opened;
}

void UpwardsCheck::see(std::string_view record)
{
    if (decided_) return;
    const long long v = sj::RoundHalfEven(RecordNumber(record));
    if (v < -32768 || v > 32767) {  // record numbers are 16-bit
        decided_ = true;
        return;
    }
    if (v > 0) found_[have_++] = static_cast<int>(v);
    if (have_ == 2) {
        decided_ = true;
        upwards_ = found_[0] < found_[1];
    }
}

bool RunsUpwards(const LineStore& lines)
{
    UpwardsCheck check;
    for (int i = 0; i < lines.size() && !check.decided(); ++i) check.see(lines[i]);
    return check.upwards();
}

void NormaliseOrder(DocTable& docs, int slot)
{
    if (RunsUpwards(docs[slot].lines())) docs.reverseRecords(slot);
}

void ResolveLinks(DocTable& docs, int slot)
{
    DocSlot& r = docs[slot];
    const auto n = static_cast<std::size_t>(r.lineCount());
    r.linkSlot.assign(n, 0);
    r.linkLine.assign(n, 0);
    if (n == 0) return;
    // The first record of each text over the open data slots in order, found once, instead of
    // a scan of every open record for every result line.
    std::unordered_map<std::string_view, std::pair<int, int>> first;
    for (int s = 1; s <= kMaxDataSlot; ++s) {
        const DocSlot& d = docs[s];
        if (!d.occupied()) continue;
        for (int i = 0; i < d.lineCount(); ++i) first.try_emplace(d.lines()[i], s, i + 1);
    }
    for (std::size_t i = 0; i < n; ++i) {
        const auto it = first.find(sj::Mid(r.lines()[static_cast<int>(i)], 17));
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

std::string FileCaptionLabel(const std::string& path) { return sj::Upper(ToSjis(FileNamePart(path))); }

void SetDataCaption(DocSlot& d, const NetworkTable& nets, const std::string& path)
{
    d.captionName = nets.name(d.netIndex);
    d.captionLabel = FileCaptionLabel(path);
}

namespace {

// The bytes of the slot as a file holds them, appended to out (a std::string or a PieceWriter).
template <class Out>
void WriteDocument(const DocTable& docs, int slot, const NetworkTable& nets, Out& out, Progress* progress)
{
    const DocSlot& d = docs[slot];
    const bool dataSlot = IsDataSlot(slot);
    auto line = [&out](std::string_view a, std::string_view b = {}) {
        out.append(a);
        out.append(b);
        out.append("\r\n");
    };
    if (!dataSlot) line(kSearchTag);
    line("NetName=", nets.name(d.netIndex));
    if (dataSlot && !d.command.empty()) line("Command=", d.command);
    if (!d.msg1.empty()) line("Msg1=", d.msg1);
    if (!d.msg2.empty()) line("Msg2=", d.msg2);
    const int n = d.lineCount();
    for (int i = 0; i < n; ++i) {
        if (dataSlot && d.marks()[static_cast<std::size_t>(i)] != kUnmarked) out.push_back('*');
        line(d.lines()[i]);
        if (progress) progress->set(sj::Percent(i + 1, n));
    }
}

}  // namespace

std::string DocumentBytes(const DocTable& docs, int slot, const NetworkTable& nets, Progress* progress)
{
    const DocSlot& d = docs[slot];
    std::size_t size = 256 + d.command.size() + d.msg1.size() + d.msg2.size();
    for (int i = 0; i < d.lineCount(); ++i) size += d.lines()[i].size() + 3;
    std::string out;
    out.reserve(size);
    WriteDocument(docs, slot, nets, out, progress);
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

namespace {

// The backup copy of the file, before it is replaced, when BackFile is 1.
void BackUp(const DocSlot& d, const Settings& settings, ErrorTrap& errors)
{
    if (settings.BackFile != 1 || !IsRegularFile(d.path)) return;
    const std::string backup = BackupName(d.path);
    std::string error;
    if (!backup.empty() && !CopyWholeFile(d.path, backup, &error)) errors.note(error);
}

// After the write: the slot follows the file written, or, when the write failed, the error is
// shown. Messages come only once the lock is given up: nobody waits on a person.
SaveResult FinishSave(DocTable& docs, int slot, const NetworkTable& nets, const Settings& settings, bool ok,
                      const FileStamp& written, ErrorTrap& errors)
{
    DocSlot& d = docs[slot];
    const bool dataSlot = IsDataSlot(slot);
    if (!ok) {
        // Failing once the new file was in place (flushing the folder), the file is ours.
        if (StampOf(d.path) == written) d.onDisk = DiskCopy{d.path, written};
        errors.report();
        return SaveResult::Failed;
    }
    d.onDisk = DiskCopy{d.path, written};

    const int n = d.lineCount();
    const bool turnMarks = dataSlot && settings.SaveChange == 1;
    if (turnMarks) {
        for (int i = 1; i <= n; ++i)
            if (d.marks()[static_cast<std::size_t>(i - 1)] == kNewMark) docs.setMark(slot, i, kSavedMark);
    }
    if (dataSlot) SetDataCaption(d, nets, d.path);
    d.changed = false;
    host().viewTitleChanged(slot);
    if (turnMarks) {
        host().viewRedraw(slot);
        host().countersChanged();
    }
    errors.report();
    return SaveResult::Saved;
}

}  // namespace

SaveResult TrySaveDocument(DocTable& docs, int slot, const NetworkTable& nets, const Settings& settings,
                           const SaveOptions& options)
{
    WaitCursor wait;
    ErrorTrap errors;
    DocSlot& d = docs[slot];
    FileStamp written;
    bool ok;
    {
        // Nothing else of ours writes into the folder while the file is checked and replaced.
        std::optional<FolderLock> ownLock;
        const bool lockHeld = options.folderLock && options.folderLock->covers(d.path);
        if (!lockHeld) ownLock.emplace(FolderOf(d.path));
        if (!options.replaceChanged && ChangedOnDisk(d)) return SaveResult::ChangedOnDisk;
        if (lockHeld || ownLock->held()) RemoveStaleTemporaries(FolderOf(d.path));
        BackUp(d, settings, errors);

        Progress progress;
        const std::string out = DocumentBytes(docs, slot, nets, &progress);

        std::string error;
        ok = WriteFileAtomic(d.path, out, &error, &written);
        progress.finish();
        if (!ok) errors.note(error);
    }
    return FinishSave(docs, slot, nets, settings, ok, written, errors);
}

std::vector<SaveResult> TrySaveDocuments(DocTable& docs, const std::vector<int>& slots, const NetworkTable& nets,
                                         const Settings& settings, const FolderLock& folderLock)
{
    WaitCursor wait;
    std::vector<SaveResult> results(slots.size(), SaveResult::Failed);
    std::vector<ErrorTrap> errors(slots.size());
    std::vector<std::size_t> inBatch(slots.size(), SIZE_MAX);
    std::vector<std::string> cleaned;  // folders rid of stale temporary files
    std::vector<std::size_t> toWrite;  // the slots[k] that go into the batch
    for (std::size_t k = 0; k < slots.size(); ++k) {
        const DocSlot& d = docs[slots[k]];
        // A file outside the locked folder is saved on its own, under its folder's lock.
        if (!folderLock.covers(d.path)) {
            results[k] = TrySaveDocument(docs, slots[k], nets, settings);
            continue;
        }
        if (ChangedOnDisk(d)) {
            results[k] = SaveResult::ChangedOnDisk;
            continue;
        }
        const std::string folder = FolderOf(d.path);
        if (std::find(cleaned.begin(), cleaned.end(), folder) == cleaned.end()) {
            RemoveStaleTemporaries(folder);
            cleaned.push_back(folder);
        }
        BackUp(d, settings, errors[k]);
        toWrite.push_back(k);
    }
    // The documents do not change meanwhile: each one's bytes are put together on the thread
    // that writes its file, piece by piece.
    AtomicWriteBatch batch;
    for (const std::size_t k : toWrite) {
        const int slot = slots[k];
        inBatch[k] = batch.add(
            docs[slot].path, [&docs, slot, &nets](PieceWriter& out) { WriteDocument(docs, slot, nets, out, nullptr); });
    }
    batch.commit();
    for (std::size_t k = 0; k < slots.size(); ++k) {
        const std::size_t i = inBatch[k];
        if (i == SIZE_MAX) continue;
        if (!batch.ok(i)) errors[k].note(batch.error(i));
        results[k] = FinishSave(docs, slots[k], nets, settings, batch.ok(i), batch.written(i), errors[k]);
    }
    return results;
}

bool SaveDocument(DocTable& docs, int slot, const NetworkTable& nets, const Settings& settings)
{
    const SaveResult r = TrySaveDocument(docs, slot, nets, settings);
    if (r == SaveResult::ChangedOnDisk)
        host().message("「" + docs[slot].path + "」\n開いた後に他のプログラムで変更されているため保存しませんでした。");
    return r == SaveResult::Saved;
}

}  // namespace trovel
