// The texts of the status bar: the three counters and the help texts of its parts.
#pragma once

#include <string>

#include "core/app/toolbar_table.h"
#include "core/data/doc_table.h"

namespace trovel {

// "    0/    0": two numbers right-aligned in 5 characters (wider ones in full).
std::string CounterText(long long a, long long b);
inline const std::string kEmptyCounter = "    0/    0";

// The counters of the current slot: position (topLine + selRow / lineCount), saved marks and
// new marks (this slot / all data slots; "    ?/" + total for a result slot). With no window
// open, all three are "    0/    0".
std::string RowCounterText(const DocTable& docs);
std::string SavedMarkCounterText(const DocTable& docs);
std::string NewMarkCounterText(const DocTable& docs);

// Help texts shown in the status bar's help line.
inline const char* const kHelpOverHelpLine = "ここに説明が表示されます。";
inline const char* const kHelpOverRowCounter = "「ｷｬﾚｯﾄの位置/このﾌｫｰﾑの全ﾃﾞｰﾀ数」を表示";
inline const char* const kHelpOverSavedCounter = "既在ﾏｰｸ数「このﾌｫｰﾑ/全ﾌｫｰﾑ」を表示";
inline const char* const kHelpOverNewCounter = "新規ﾏｰｸ数「このﾌｫｰﾑ/全ﾌｫｰﾑ」を表示";
std::string HelpOverInsertIndicator(bool insertMode);
// The indicator's own text: "挿入" or "上書".
std::string InsertIndicatorText(bool insertMode);

// The help text shown when a top-level menu opens (0 File, 1 Edit, 2 Settings, 3 Options,
// 4 Window, 5 Help).
std::string MenuOpenHelp(const ToolButtonTable& buttons, int menu);

}  // namespace trovel
