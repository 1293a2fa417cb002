// Switching the mark of one record: unmarked becomes a new mark, a new or saved mark becomes
// unmarked. In a result window the record it came from is switched, while the link is live.
#pragma once

namespace trovel {

// Toggles the record shown in `row` (0..54) of the current slot's window.
void ToggleMark(int row);

// Puts "*" in front of a document's window title unless it is there already (the document
// counts as changed) and tells its view.
void MarkDocumentChanged(int slot);

}  // namespace trovel
