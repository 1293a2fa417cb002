// A data file read for a batch search keeps only the records the search will find: the run over
// such documents finds the same records in the same order, while the bytes of the rest of the
// file are given back at once instead of being held until the search ends.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "core/data/data_file.h"
#include "core/search/match_record.h"

namespace trovel {

// Puts a data file's records in the order NormaliseOrder gives them and keeps those that
// `matcher` matches (with their marks). A file that was not read, a result file and a file
// without a known network are left as they are.
void KeepSearchedRecords(DocumentFile& doc, const RecordMatcher& matcher);

// What reading a data file for its kind and KeepSearchedRecords give together, read in pieces
// of at least `pieceSize` bytes through `piece` (whose memory is used again), so that the
// whole file is never held. Nothing when the file is to be read whole instead: it cannot be
// read or is no regular file, it is a result file, its network is unknown, a header line
// follows a record, or it changed its size while it was read. Pieces of 64 KB stay in the
// reading processor's cache, and each of the threads that read a folder faults in few pages
// for its piece.
std::optional<DocumentFile> ReadSearchedRecords(const std::string& path, const NetworkTable& nets,
                                                RecordMatcher& matcher, ByteBuffer& piece,
                                                std::size_t pieceSize = 64 * 1024);

}  // namespace trovel
