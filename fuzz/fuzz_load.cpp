// libFuzzer target of the splitting of a data file read into a slot: bit 0 of the input's first
// byte chooses a data slot (1) or a search-result slot (0), the rest is the file. After each
// input the document must hold what the rules give line by line: each line a header, the
// search tag or a record, the "*" of a data slot's record a mark, TABs expanded, at most 10000
// records, and the percentages of the progress those of the lines' bytes; otherwise it aborts.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/data/data_file.h"
#include "core/data/data_lines.h"
#include "core/text/lines.h"

namespace {

using namespace trovel;

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) return 0;
    const NetworkTable nets;
    const bool dataSlot = (data[0] & 1) != 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    DocumentFile doc;
    doc.dataSlot = dataSlot;
    ByteBuffer file;
    file.append(bytes.data(), bytes.size());
    SplitDocument(doc, std::move(file), nets);

    int records = 0;
    bool cut = false;
    std::vector<std::uint8_t> progress;
    {
        ProgressSteps steps(progress);
        Progress shown(steps);
        long long done = 0;
        for (const std::string_view line : SplitLines(bytes)) {
            if (records >= kMaxRecords) {
                cut = true;
                break;
            }
            done += static_cast<long long>(line.size());
            shown.count(done, static_cast<long long>(bytes.size()));
            if (ClassifyDataLine(line) != DataLineKind::Record || (!dataSlot && IsSearchTagLine(line))) continue;
            if (records >= doc.lines.size()) Fail("a record is missing");
            std::string text(line);
            const bool marked = dataSlot && !text.empty() && text.front() == '*';
            if (marked) text.erase(0, 1);
            ExpandTabs(text);
            if (doc.lines[records] != text) Fail("a record differs from its line");
            if (dataSlot && (doc.marks[static_cast<std::size_t>(records)] != kUnmarked) != marked)
                Fail("a mark differs from its line");
            ++records;
        }
    }
    if (records != doc.lines.size()) Fail("the record count differs");
    if (cut != doc.cutAtLimit) Fail("the cut at the limit differs");
    if (doc.marks.size() != (dataSlot ? static_cast<std::size_t>(records) : 0u)) Fail("the marks do not fit");
    if (doc.progress != progress) Fail("the progress differs");
    return 0;
}
