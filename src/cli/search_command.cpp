// trovel-cli search [--home DIR] --kind data|id|date|size|refs|file [--and|--before|--at-most] [--raw]
//                   DATADIR TEXT...
//
// Opens the data files of DATADIR as the import does, runs the search of the criteria dialog to
// its end and writes every completed result set to stdout, in result-slot order, as a
// search-result file holds it (converted to UTF-8, or as Shift-JIS bytes with --raw).
#include <algorithm>
#include <cstdio>
#include <limits>
#include <system_error>
#include <thread>

#include "cli/batch_host.h"
#include "cli/commands.h"
#include "cli/utf8_output.h"
#include "core/data/data_file.h"
#include "core/data/doc_table.h"
#include "core/net/network_table.h"
#include "core/platform/worker_threads.h"
#include "core/search/search_criteria.h"
#include "core/search/search_run.h"
#include "core/search/searched_records.h"
#include "core/text/codec.h"

namespace trovel::cli {

namespace {

constexpr const char* kSearchUsage =
    "使い方: trovel-cli search [--home DIR] --kind data|id|date|size|refs|file [--and|--before|--at-most] [--raw]\n"
    "                          DATADIR TEXT...\n";

// The search's questions are answered as a person who wants the whole result would: the stop
// question that follows a message with Yes, and the question whether to keep the hits with
// Yes. Only the messages themselves reach stderr.
class SearchHost : public BatchHost {
public:
    Answer message(const std::string& text, Buttons buttons, Icon icon, int defaultButton,
                   const std::string& title) override
    {
        if (buttons == Buttons::YesNo || buttons == Buttons::YesNoCancel) return Answer::Yes;
        return BatchHost::message(text, buttons, icon, defaultButton, title);
    }
};

int Usage(const std::string& complaint)
{
    if (!complaint.empty()) std::fprintf(stderr, "trovel-cli search: %s\n", complaint.c_str());
    std::fputs(kSearchUsage, stderr);
    return 2;
}

int KindNamed(const std::string& name)
{
    static const char* const names[] = {"data", "id", "date", "size", "refs", "file"};
    for (int k = 0; k < 6; ++k)
        if (name == names[k]) return k + 1;
    return 0;
}

}  // namespace

int RunSearch(const std::vector<std::string>& args)
{
    std::string home, kindName, dataDir;
    bool second = false, raw = false, optionsEnded = false;
    std::string secondOption;
    std::vector<std::string> texts;
    bool haveDir = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (!optionsEnded && a.rfind("--", 0) == 0) {
            if (a == "--") {
                optionsEnded = true;
            } else if (a == "--home" || a == "--kind") {
                if (i + 1 >= args.size()) return Usage(a + " の後に値がありません。");
                (a == "--home" ? home : kindName) = args[++i];
            } else if (a == "--and" || a == "--before" || a == "--at-most") {
                second = true;
                secondOption = a;
            } else if (a == "--raw") {
                raw = true;
            } else {
                return Usage("不明なオプションです: " + a);
            }
        } else if (!haveDir) {
            dataDir = a;
            haveDir = true;
        } else {
            texts.push_back(a);
        }
    }
    if (kindName.empty()) return Usage("--kind がありません。");
    const int kind = KindNamed(kindName);
    if (kind == 0) return Usage("--kind は data, id, date, size, refs, file のどれかです: " + kindName);
    if (second) {
        const bool fits = (secondOption == "--and" && kind == kSearchData) ||
                          (secondOption == "--before" && kind == kSearchDate) ||
                          (secondOption == "--at-most" && (kind == kSearchSize || kind == kSearchRefs));
        if (!fits) return Usage(secondOption + " はこの --kind には使えません。");
    }
    if (!haveDir) return Usage("DATADIR がありません。");
    if (IsTextKind(kind) ? texts.size() > 5 : texts.size() != 1)
        return Usage(IsTextKind(kind) ? "TEXT は五つまでです。" : "TEXT は一つです。");
    for (const std::string& t : texts)
        if (!TryToSjis(t)) return Usage("Shift-JIS で表せない文字があります: " + t);

    // The dialog's OK with the texts in its boxes.
    NetSearchModel dialog(kind);
    std::array<std::string, 5> boxes;
    for (std::size_t i = 0; i < texts.size() && i < boxes.size(); ++i) boxes[i] = texts[i];
    const std::string entry = texts.empty() ? std::string() : texts.front();
    if (const auto complaint = dialog.accept(boxes, entry, entry, second ? 1 : 0)) {
        std::fprintf(stderr, "%s\n", complaint->c_str());
        return 1;
    }

    // The conversion's tables are made on a thread of their own while the files are read.
    std::jthread prepare;
    if (!raw) {
        try {
            prepare = std::jthread([] { PrepareToUtf8(); });
        } catch (const std::system_error&) {
            // Made as the output needs them.
        }
    }
    SearchHost batch;
    ProgramState state(BatchPaths(home));
    LoadBatchSettings(state);
    // Only the records that the search finds need to be held.
    const SearchRequest& request = *dialog.request();
    const RecordMatcher matcher(state.networks, request.code, request.texts, LastTextIndex(request));
    const auto readSearched = [&matcher, &nets = state.networks](const std::string& path, ByteBuffer& bytes) {
        RecordMatcher own = matcher;
        std::optional<DocumentFile> doc = ReadSearchedRecords(path, nets, own, bytes);
        if (doc) return doc;
        doc = ReadForItsKind(path, nets, bytes);
        if (doc) KeepSearchedRecords(*doc, matcher);
        return doc;
    };
    // The documents hold only the records found, so that every file may be read ahead at once:
    // a file that is slow to read then holds up none of the others.
    const OpenedFolder folder = OpenDataFolder(state, dataDir, readSearched, std::numeric_limits<std::size_t>::max());
    if (!folder.read) return 2;
    std::vector<int> sets;
    {
        // The documents hold only the records that match, unless a file had to be read again
        // when it was opened (it had changed): then the records are matched again, which a few
        // threads beside this one do ahead of the run, slot by slot (more would cost more to
        // start than they save).
        const int workers = folder.allByReader ? 0 : std::min(SpareProcessors(), 3);
        SearchRun run(state.docs, state.networks, state.sounds, request, workers, folder.allByReader);
        while (!run.closed()) run.tick();
        sets = run.results();
    }

    // Each set as saving it would write it, from memory.
    bool written = true;
    for (const int s : sets) {
        const std::string bytes = DocumentBytes(state.docs, s, state.networks);
        written =
            (raw ? std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() : WriteAsUtf8(bytes, stdout)) &&
            written;
    }
    // Files left unopened were not searched: the result is not the whole answer.
    return std::fflush(stdout) == 0 && written && folder.leftUnopened == 0 ? 0 : 2;
}

}  // namespace trovel::cli
