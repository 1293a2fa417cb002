// Data files and search-result files written out as UTF-8 records for other tools: one line of
// tab- or comma-separated fields, or one JSON object, per record.
//
// A record's fields are its entry number (read from its first five characters as the reader
// reads it), the fields of its network's column layout that the network has (each cut from
// the record by its columns and trimmed of blanks), the whole record without its mark, and
// the mark ("saved", "new" or ""). A line of a search-result file carries the library command
// it came from in front of its record, and no mark. The data file itself is only read.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/net/network_table.h"
#include "core/platform/byte_buffer.h"

namespace trovel {

enum class ExportFormat {
    Tsv,   // fields separated by TABs, LF line ends
    Csv,   // RFC 4180: commas, a field with a comma or a double quote in double quotes, CR LF
    Json,  // JSON Lines: one object per record, LF line ends
};

struct ExportOptions {
    ExportFormat format = ExportFormat::Tsv;
    // tsv and csv: a line of column names in front of the records of the first file, and again
    // in front of a file whose columns differ from those of the line written before.
    bool header = false;
};

// What exporting one file came to.
struct ExportedFile {
    enum class Status { Written, Unreadable, UnknownNetwork };
    Status status = Status::Written;
    std::string error;  // UTF-8, when the file was not written; names the file when it has a path
    long long records = 0;
    long long replacements = 0;  // characters written as U+FFFD
};

// The column names, in order, of a file of the network `net` of `networks`.
std::vector<std::string> ExportColumns(const NetworkTable& networks, int net, bool resultFile);

// Exports files one after another into one output. The network table is only read, and must
// outlive the exporter.
class RecordExporter {
public:
    RecordExporter(const NetworkTable& networks, ExportOptions options);

    // Appends the export of a data or search-result file, given by its bytes, to `out`. Nothing
    // is appended when the file's network is not in the table.
    ExportedFile exportBytes(std::string_view bytes, ByteBuffer& out);
    // The same for the file at `path`, read whole.
    ExportedFile exportFile(const std::string& path, ByteBuffer& out);

private:
    const NetworkTable& networks_;
    ExportOptions options_;
    std::vector<std::string> headerColumns_;  // the columns of the header line written last
};

// The name of a mark in the export.
std::string_view MarkName(int mark);

}  // namespace trovel
