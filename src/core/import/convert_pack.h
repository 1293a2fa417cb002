// The PACK13000 conversion: a PACK13000 file holds the listings of many libraries of one forum
// or SIG (NIFTY-Serve, PC-VAN or 東京BBS content); it is split into one data file per library.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/import/convert_output.h"

namespace trovel {

class Host;

enum class PackKind { None, Nifty, Pcvan, People, Tokyo };

// The kind one line (trimmed of blanks) shows, None when it shows none. Of the tests that
// match, the later one in this order wins: begins with "＜" and holds "＞" (NIFTY-Serve), holds
// "/#" (PC-VAN), begins with "===" and ends with ".LIB" (People), holds "Sig-Address" or
// "Direct-Jump" (東京BBS), then the heading lines of NIFTY-Serve, People and 東京BBS.
PackKind ClassifyPackLine(std::string_view trimmed);

// The kind of a file: that of its first line that shows one. None with *error set when the file
// cannot be read.
PackKind ClassifyPack(const std::string& path, std::string* error);

// The base name of the outputs of a file: its name up to and including the first "." (the name
// and "." when it has none).
std::string PackBaseName(const std::string& name);

// The message for a file of People or of unknown content.
inline const char* const kPackRefused =
    "「NIFTY,PC-VAN,東京BBS」以外、変更できません。\nメモ帳などで作成してください。";

// Converts the files in order into new data files of `outDir`. fileCount counts the files
// created; the first error of an input is shown when the input is done.
ConvertResult ConvertPackFiles(const std::vector<std::string>& inputs, const std::string& outDir, Host& host);

}  // namespace trovel
