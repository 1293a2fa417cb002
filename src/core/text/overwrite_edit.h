// Typing in overwrite mode: a typed character replaces the character after the caret instead of
// being inserted. A selection is replaced by the typed character (it is deleted and the
// character inserted in its place); at the end of the text the character is appended. The caret
// goes behind the typed character. Several characters at once (a paste, a commit of the input
// method) are typed one after the other, each replacing one following character.
//
// Text is counted in Unicode code points, so that a character outside the basic plane is one
// character, as a person sees it.
#pragma once

#include <string>
#include <string_view>

namespace trovel {

// The part of the text that one typed character takes the place of: [start, start + length).
struct OverwriteSpan {
    int start = 0;
    int length = 0;
};

// What one character typed in overwrite mode replaces in a text of textLength characters, with
// the caret at `caret` and the selection [selStart, selStart + selLength) (selLength 0: none; a
// negative length selects backwards from selStart). Out-of-range positions are clamped into the
// text.
OverwriteSpan OverwriteSpanFor(int textLength, int caret, int selStart, int selLength);

struct EditResult {
    std::u32string text;
    int caret = 0;
};

// The text and caret after `typed` is typed in overwrite mode, as described above.
EditResult TypeOverwrite(std::u32string text, int caret, int selStart, int selLength, std::u32string_view typed);

}  // namespace trovel
