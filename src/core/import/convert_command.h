// The program's two data-conversion commands: the open dialog, the output folder, the
// conversion of every chosen file into it, the sound and the closing message. Open documents
// are never touched.
#pragma once

#include <string>

#include "core/import/convert_output.h"

namespace trovel {

class Host;

enum class ConvertKind { Yui, Pack };

// The closing message: the count followed by "個のファイルを変更しました。" (ゆいNET 999) or
// "個のファイルを作成しました。" (PACK13000).
std::string ConvertClosingMessage(ConvertKind kind, long long count);

// Runs one conversion command through `host`. The open dialog starts in `datDir`, which then
// becomes the folder the files were chosen in. `soundFile` is played at the end ("" for none).
// Cancelling the dialog or the folder picker ends the command quietly; an output folder that
// is the input folder is refused before anything is written.
ConvertResult RunConvertCommand(ConvertKind kind, Host& host, std::string& datDir, const std::string& soundFile);

}  // namespace trovel
