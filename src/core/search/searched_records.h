// A data file read for a batch search keeps only the records the search will find: the run over
// such documents finds the same records in the same order, while the bytes of the rest of the
// file are given back at once instead of being held until the search ends.
#pragma once

#include "core/data/data_file.h"
#include "core/search/match_record.h"

namespace trovel {

// Puts a data file's records in the order NormaliseOrder gives them and keeps those that
// `matcher` matches (with their marks). A file that was not read, a result file and a file
// without a known network are left as they are.
void KeepSearchedRecords(DocumentFile& doc, const RecordMatcher& matcher);

}  // namespace trovel
