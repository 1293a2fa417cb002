/*
 * Works out the span one typed character displaces, then applies it for each typed character in
 * turn, the resulting caret feeding the next round.
 */
#include "core/text/overwrite_edit.h"

#include <algorithm>

namespace trovel {

OverwriteSpan OverwriteSpanFor(int textLength, int caret, int selStart, int selLength)
{
    const int length = std::max(textLength, 0);
    if (selLength < 0) {
        selStart += selLength;
        selLength = -selLength;
    }
    if (selLength > 0) {
        const int from = std::clamp(selStart, 0, length);
        const int to = std::clamp(selStart + selLength, from, length);
        // A selection wholly outside the text clamps to nothing, and the caret decides instead.
        if (to > from) return {from, to - from};
    }
    const int at = std::clamp(caret, 0, length);
    return {at, at < length ? 1 : 0};
}

EditResult TypeOverwrite(std::u32string text, int caret, int selStart, int selLength, std::u32string_view typed)
{
    for (const char32_t c : typed) {
        const OverwriteSpan span = OverwriteSpanFor(static_cast<int>(text.size()), caret, selStart, selLength);
        text.replace(static_cast<size_t>(span.start), static_cast<size_t>(span.length), 1, c);
        caret = span.start + 1;
        // Only the first character takes the selection: typing XY over the BC of ABCD gives AXY,
        // as Y then replaces D.
        selLength = 0;
    }
    if (typed.empty()) caret = std::clamp(caret, 0, static_cast<int>(text.size()));
    return {std::move(text), caret};
}

}  // namespace trovel
