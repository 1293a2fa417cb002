// Switching the mark of one record: unmarked becomes a new mark, a new or saved mark becomes
// unmarked. In a result window the record it came from is switched, while the link is live.
#pragma once

#include "core/data/doc_table.h"

namespace trovel {

// Toggles the record shown in `row` (0..54) of the current slot's window.
void ToggleMark(DocTable& docs, int row);

// The document counts as changed (its title gets its "*"); its view is told unless it was
// changed already.
void MarkDocumentChanged(DocTable& docs, int slot);

}  // namespace trovel
