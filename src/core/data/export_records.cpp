#include "core/data/export_records.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "core/data/data_file.h"
#include "core/data/data_lines.h"
#include "core/data/doc_table.h"
#include "core/platform/file_io.h"
#include "core/text/codec.h"
#include "core/text/lines.h"
#include "core/text/sjis.h"

namespace trovel {

namespace {

constexpr const char* kFieldNames[kFieldCount + 1] = {"", "data_name", "id", "date", "size", "references", "file_name"};

// A result line: 16 characters of library command, then the record it came from.
constexpr int kCommandChars = 16;

// One line of the file that is a record: where it stands in the bytes, and how it was found.
struct RecordLine {
    std::size_t offset, size;
    bool marked;  // a data file's record that was written with "*" (which is not part of it)
    bool tabs;
};

struct Column {
    enum class Kind { Command, Number, Field, Record, Mark } kind = Kind::Field;
    std::size_t from = 0, to = 0;  // a field: the indexes of its first and its end boundary
    std::string prefix;            // what goes in front of the value: a separator, or the JSON key
};

// The character positions where the fields of a layout begin and end, and where they went in
// the converted form of a record.
class Boundaries {
public:
    // Notes a field of the characters start..start+length-1 (start from 1). Once every field
    // is noted, finish() sorts the boundaries and index() finds each of them.
    void add(int start, int length)
    {
        chars_.push_back(First(start));
        chars_.push_back(End(start, length));
    }
    // The boundaries of a field, as character positions from 0 (start >= 1, length >= 0; the
    // layout of a network of the user's may hold any number).
    static std::size_t First(int start) { return static_cast<std::size_t>(start) - 1; }
    static std::size_t End(int start, int length) { return First(start) + static_cast<std::size_t>(length); }
    void finish()
    {
        std::sort(chars_.begin(), chars_.end());
        chars_.erase(std::unique(chars_.begin(), chars_.end()), chars_.end());
        converted_.assign(chars_.size(), 0);
    }
    std::size_t index(std::size_t charPos) const
    {
        const auto it = std::lower_bound(chars_.begin(), chars_.end(), charPos);
        return static_cast<std::size_t>(it - chars_.begin());
    }
    std::size_t size() const { return chars_.size(); }
    const std::size_t* chars() const { return chars_.data(); }
    // Where the boundaries went in the record's converted form; cut() is a field of it.
    std::size_t* converted() { return converted_.data(); }
    std::string_view cut(std::string_view converted, std::size_t from, std::size_t to) const
    {
        return converted.substr(converted_[from], converted_[to] - converted_[from]);
    }

private:
    std::vector<std::size_t> chars_, converted_;
};

// Whether a CSV field must stand in double quotes. Line ends cannot occur: records are lines.
bool NeedsCsvQuotes(std::string_view utf8)
{
    for (const char c : utf8)
        if (c == ',' || c == '"') return true;
    return false;
}

// Copies bytes to w and returns the end. Most values are short: those are copied inline, in
// two fixed-size moves that may overlap.
inline char* Copy(char* w, std::string_view bytes)
{
    const std::size_t n = bytes.size();
    const char* s = bytes.data();
    if (n >= 8 && n <= 16) {
        std::memcpy(w, s, 8);
        std::memcpy(w + n - 8, s + n - 8, 8);
    } else if (n >= 4 && n < 8) {
        std::memcpy(w, s, 4);
        std::memcpy(w + n - 4, s + n - 4, 4);
    } else if (n > 16) {
        std::memcpy(w, s, n);
    } else {
        for (std::size_t i = 0; i < n; ++i) w[i] = s[i];  // 0 to 3 bytes; an empty view may have no data
    }
    return w + n;
}

// Room for an entry number, and for the name of a mark.
constexpr std::size_t kNumberRoom = 32;
constexpr std::size_t kMarkRoom = 8;

// Writes a number as sj::NumberText does, whole numbers straight away.
char* PutNumber(char* w, double v)
{
    if (v > -1e15 && v < 1e15 && v == static_cast<double>(static_cast<long long>(v)))
        return std::to_chars(w, w + kNumberRoom, static_cast<long long>(v)).ptr;
    const std::string t = sj::NumberText(v);
    std::copy_n(t.data(), std::min(t.size(), kNumberRoom), w);
    return w + std::min(t.size(), kNumberRoom);
}

// Blanks at both ends removed. Converting keeps every blank, and no other character becomes a
// byte 0x20, so this is the trimmed text converted.
inline std::string_view TrimBlanks(std::string_view utf8)
{
    std::size_t from = 0, to = utf8.size();
    while (from < to && utf8[from] == ' ') ++from;
    while (to > from && utf8[to - 1] == ' ') --to;
    return utf8.substr(from, to - from);
}

}  // namespace

std::string_view MarkName(int mark)
{
    switch (mark) {
    case kSavedMark: return "saved";
    case kNewMark: return "new";
    default: return "";
    }
}

std::vector<std::string> ExportColumns(const NetworkTable& networks, int net, bool resultFile)
{
    std::vector<std::string> names;
    if (resultFile) names.emplace_back("command");
    names.emplace_back("number");
    if (ValidNetIndex(net)) {
        const Network& n = networks[static_cast<std::size_t>(net)];
        for (int f = 1; f <= kFieldCount; ++f)
            if (n.start[static_cast<std::size_t>(f)] > 0) names.emplace_back(kFieldNames[f]);
    }
    names.emplace_back("record");
    if (!resultFile) names.emplace_back("mark");
    return names;
}

RecordExporter::RecordExporter(const NetworkTable& networks, ExportOptions options)
    : networks_(networks), options_(options)
{ }

ExportedFile RecordExporter::exportFile(const std::string& path, ByteBuffer& out)
{
    std::string error;
    const auto bytes = ReadWholeFileBytes(path, &error);
    if (!bytes) {
        ExportedFile r;
        r.status = ExportedFile::Status::Unreadable;
        r.error = error;
        return r;
    }
    ExportedFile r = exportBytes(*bytes, out);
    if (r.status == ExportedFile::Status::UnknownNetwork)
        r.error = path + ": ネット名が登録されていないため書き出しません。";
    return r;
}

ExportedFile RecordExporter::exportBytes(std::string_view bytes, ByteBuffer& out)
{
    ExportedFile result;

    // The lines as the reader takes them: the first line tells a result file, header lines
    // count wherever they stand (a later one overrides an earlier one), tag lines are skipped.
    std::vector<RecordLine> records;
    records.reserve(bytes.size() / 64 + 1);
    bool first = true, resultFile = false;
    int net = 0;
    ForEachLine<true>(bytes, [&](std::string_view line, bool hasTab) {
        if (first) {
            first = false;
            resultFile = IsSearchTagLine(line);
        }
        switch (ClassifyDataLine(line)) {
        case DataLineKind::NetName: net = FindNetwork(networks_, sj::Trim(HeaderValue(line))); break;
        case DataLineKind::Tag:
        case DataLineKind::Command:
        case DataLineKind::Msg1:
        case DataLineKind::Msg2: break;
        case DataLineKind::Record: {
            if (resultFile && IsSearchTagLine(line)) break;
            const bool marked = !resultFile && !line.empty() && line.front() == '*';
            const std::size_t skip = marked ? 1 : 0;
            records.push_back(
                {static_cast<std::size_t>(line.data() - bytes.data()) + skip, line.size() - skip, marked, hasTab});
            break;
        }
        }
    });
    if (!ValidNetIndex(net)) {
        result.status = ExportedFile::Status::UnknownNetwork;
        return result;
    }

    // The columns of this file, and what stands in front of each value.
    const ExportFormat format = options_.format;
    const std::vector<std::string> names = ExportColumns(networks_, net, resultFile);
    const Network& network = networks_[net];
    auto fieldNumber = [](const std::string& name) {
        for (int f = 1; f <= kFieldCount; ++f)
            if (name == kFieldNames[f]) return f;
        return 0;
    };
    auto layout = [&network](int f) {
        return std::pair(network.start[static_cast<std::size_t>(f)],
                         std::max(0, network.length[static_cast<std::size_t>(f)]));
    };
    Boundaries bounds;
    for (const std::string& name : names)
        if (const int f = fieldNumber(name)) bounds.add(layout(f).first, layout(f).second);
    bounds.finish();
    std::vector<Column> columns;
    const char separator = format == ExportFormat::Csv ? ',' : '\t';
    for (std::size_t k = 0; k < names.size(); ++k) {
        Column c;
        const std::string& name = names[k];
        if (name == "command") c.kind = Column::Kind::Command;
        else if (name == "number") c.kind = Column::Kind::Number;
        else if (name == "record") c.kind = Column::Kind::Record;
        else if (name == "mark") c.kind = Column::Kind::Mark;
        if (const int f = fieldNumber(name)) {
            const auto [start, length] = layout(f);
            c.from = bounds.index(Boundaries::First(start));
            c.to = bounds.index(Boundaries::End(start, length));
        }
        if (format == ExportFormat::Json) c.prefix = (k == 0 ? "{\"" : ",\"") + name + "\":";
        else if (k > 0) c.prefix = std::string(1, separator);
        columns.push_back(std::move(c));
    }

    // Room for `more` bytes at the end of the output, grown by doubling; the bytes are written
    // through a pointer and then taken in by setting the size.
    auto room = [&out](std::size_t more) {
        if (out.size() + more > out.capacity()) out.reserve(std::max(out.size() + more, out.capacity() * 2));
    };
    char* w = nullptr;
    auto put = [&w](std::string_view bytes) { w = Copy(w, bytes); };

    if (options_.header && format != ExportFormat::Json && names != headerColumns_) {
        std::string header;
        for (std::size_t k = 0; k < names.size(); ++k) {
            if (k > 0) header += separator;
            header += names[k];
        }
        header += format == ExportFormat::Csv ? "\r\n" : "\n";
        out.append(header.data(), header.size());
        headerColumns_ = names;
    }

    const std::string_view lineEnd = format == ExportFormat::Csv ? "\r\n" : format == ExportFormat::Json ? "}\n" : "\n";
    const Utf8Escape escape = format == ExportFormat::Json  ? Utf8Escape::Json
                              : format == ExportFormat::Csv ? Utf8Escape::Csv
                                                            : Utf8Escape::None;
    std::size_t prefixBytes = lineEnd.size();
    for (const Column& c : columns) prefixBytes += c.prefix.size() + 2;  // and two quotes
    // A converted text as a value: in quotes for JSON, and for CSV when it holds a comma or a
    // double quote (whose doubling the conversion has done). recordQuotes tells whether the
    // record holds any, so that its fields need to be looked at.
    bool recordQuotes = false;
    auto value = [&](std::string_view utf8) {
        const bool quoted =
            format == ExportFormat::Json || (format == ExportFormat::Csv && recordQuotes && NeedsCsvQuotes(utf8));
        if (quoted) *w++ = '"';
        put(utf8);
        if (quoted) *w++ = '"';
    };

    room(bytes.size() * 3 + records.size() * 64);
    std::string expanded;
    ByteBuffer convertedBuffer, commandBuffer;
    for (const RecordLine& r : records) {
        std::string_view line = bytes.substr(r.offset, r.size);
        if (r.tabs) {
            expanded.assign(line);
            ExpandTabs(expanded);
            line = expanded;
        }
        std::string_view record = line, command;
        int replaced = 0;
        if (resultFile) {
            const std::string_view head = sj::Left(line, kCommandChars);
            record = line.substr(head.size());
            commandBuffer.resize(Utf8Room(head.size(), escape));
            const char* end = WriteUtf8(head, commandBuffer.data(), escape, nullptr, nullptr, 0, replaced);
            command = std::string_view(commandBuffer.data(), static_cast<std::size_t>(end - commandBuffer.data()));
        }
        // The record is converted once; its fields are cut from the converted form, at the
        // character columns of the layout, as sj::Mid cuts them.
        convertedBuffer.resize(Utf8Room(record.size(), escape));
        const char* end = WriteUtf8(record, convertedBuffer.data(), escape, bounds.chars(), bounds.converted(),
                                    bounds.size(), replaced);
        const std::string_view converted(convertedBuffer.data(),
                                         static_cast<std::size_t>(end - convertedBuffer.data()));
        result.replacements += replaced;
        recordQuotes = format == ExportFormat::Csv && (NeedsCsvQuotes(converted) || NeedsCsvQuotes(command));

        std::size_t most = prefixBytes + command.size() + converted.size() + kNumberRoom + kMarkRoom;
        for (const Column& c : columns)
            if (c.kind == Column::Kind::Field) most += bounds.cut(converted, c.from, c.to).size();
        room(most);
        w = out.data() + out.size();
        for (const Column& c : columns) {
            put(c.prefix);
            switch (c.kind) {
            case Column::Kind::Command: value(TrimBlanks(command)); break;
            case Column::Kind::Number: w = PutNumber(w, RecordNumber(record)); break;
            case Column::Kind::Field: value(TrimBlanks(bounds.cut(converted, c.from, c.to))); break;
            case Column::Kind::Record: value(converted); break;
            case Column::Kind::Mark: {
                const std::string_view mark = MarkName(r.marked ? kSavedMark : kUnmarked);
                if (format == ExportFormat::Json) value(mark);
                else put(mark);
                break;
            }
            }
        }
        put(lineEnd);
        out.resize(static_cast<std::size_t>(w - out.data()));
    }
    result.records = static_cast<long long>(records.size());
    return result;
}

}  // namespace trovel
