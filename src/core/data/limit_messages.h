// The three limit messages: 5 = 50 data windows, 6 = 10000 records, 7 = 25 result windows.
#pragma once

namespace trovel {

void ShowLimitMessage(int n);

}  // namespace trovel
