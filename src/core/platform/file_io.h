// Whole-file reading and writing with the system's error texts.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/platform/byte_buffer.h"

namespace trovel {

namespace fs = std::filesystem;

// "<file>: <system error text>", the form every file error is reported in.
std::string SystemErrorText(int errnum, const fs::path& file);

// The whole file, or nothing with the error text in *error.
std::optional<std::string> ReadWholeFile(const fs::path& file, std::string* error = nullptr);
// The same, into a buffer that is not cleared before the read.
std::optional<ByteBuffer> ReadWholeFileBytes(const fs::path& file, std::string* error = nullptr);

// The first line of a file (without its end), or nothing when it cannot be read. Reads only as
// much of the file as the line needs.
std::optional<std::string> ReadFirstLine(const fs::path& file);

// Replaces `file` by `data` atomically: the bytes go to a temporary file in the same folder,
// which is renamed over the old file only when everything was written. A failure leaves the
// old file untouched. The permissions of an existing file are kept; a symbolic link is
// followed, so the file it points to is replaced.
bool WriteFileAtomic(const fs::path& file, std::string_view data, std::string* error = nullptr);

// Copies a file, replacing an older copy.
bool CopyWholeFile(const fs::path& from, const fs::path& to, std::string* error = nullptr);

bool IsRegularFile(const fs::path& file);

}  // namespace trovel
