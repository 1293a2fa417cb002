/*
 * Runs TypeOverwrite and OverwriteSpanFor through tables of cases. U turns each UTF-8 text into
 * code points before the call, so carets, selections and results count characters and not bytes.
 * The first table checks whole edits, text and caret together. The second checks only which
 * stretch one typed character replaces, given the text's length, the caret and the selection.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/text/overwrite_edit.h"

using namespace trovel;

namespace {

// Texts in the cases are written as UTF-8; the edit works on code points.
std::u32string U(const std::string& utf8)
{
    // The lead byte gives the length n, and 0x3F >> (n - 1) keeps its payload bits; each later
    // byte adds six more. For 日, E6 97 A5, that is 6, then 0x197, then 0x65E5. The text must be
    // well-formed, as later bytes are read without a check.
    std::u32string out;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char b = static_cast<unsigned char>(utf8[i]);
        const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t c = n == 1 ? b : b & (0x3F >> (n - 1));
        for (int k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        out.push_back(c);
        i += n;
    }
    return out;
}

}  // namespace

// A selection goes to the first typed character, and each further one overwrites a single
// character. With "bcd" selected in "abcdef", typing "xy" puts x for "bcd" and y for "e", which
// gives "axyf" with the caret at 3.
TEST(OverwriteEdit, TypedTextReplacesTheCharactersAfterTheCaret)
{
    // The literal with the character beyond the basic plane is split before its "b", because a hex
    // escape takes in every hex digit that follows it.
    struct Case {
        const char* what;
        std::string text;
        int caret, selStart, selLength;
        std::string typed;
        std::string expected;
        int expectedCaret;
    } cases[] = {
        {"middle", "abc", 1, 1, 0, "x", "axc", 2},
        {"first character", "abc", 0, 0, 0, "x", "xbc", 1},
        {"last character", "abc", 2, 2, 0, "x", "abx", 3},
        {"end of the text appends", "abc", 3, 3, 0, "x", "abcx", 4},
        {"empty text", "", 0, 0, 0, "x", "x", 1},
        {"selection is replaced, nothing after it", "abcdef", 3, 1, 2, "x", "axdef", 2},
        {"backward selection", "abcdef", 1, 3, -2, "x", "axdef", 2},
        {"selection to the end", "abcdef", 6, 4, 2, "x", "abcdx", 5},
        {"whole text selected", "abc", 3, 0, 3, "x", "x", 1},
        {"multi-character commit", "abcdef", 1, 1, 0, "xyz", "axyzef", 4},
        {"commit running past the end", "abc", 2, 2, 0, "xyz", "abxyz", 5},
        {"commit after a selection", "abcdef", 4, 1, 3, "xy", "axyf", 3},
        {"full-width characters count as one", "日本語", 1, 1, 0, "x", "日x語", 2},
        {"full-width over half-width", "abc", 0, 0, 0, "表", "表bc", 1},
        {"a character beyond the basic plane is one",
         "a\xF0\xA0\x80\x8B"
         "b",
         1, 1, 0, "x", "axb", 2},
        {"caret beyond the end is clamped", "ab", 9, 9, 0, "x", "abx", 3},
        {"negative caret is clamped", "ab", -3, -3, 0, "x", "xb", 1},
        {"selection reaching beyond the end", "abc", 1, 1, 10, "x", "ax", 2},
        {"nothing typed", "abc", 1, 1, 0, "", "abc", 1},
    };
    for (const Case& c : cases) {
        const EditResult r = TypeOverwrite(U(c.text), c.caret, c.selStart, c.selLength, U(c.typed));
        EXPECT_EQ(r.text, U(c.expected)) << c.what;
        EXPECT_EQ(r.caret, c.expectedCaret) << c.what;
    }
}

// A negative length reaches back from selStart, so 4 and -3 give the span from 1 with length 3. A
// selection wholly outside the text is dropped, and the character after the caret is replaced
// instead.
TEST(OverwriteEdit, SpanOfOneTypedCharacter)
{
    struct Case {
        int length, caret, selStart, selLength;
        int start, spanLength;
    } cases[] = {
        {3, 1, 1, 0, 1, 1},   // the character after the caret
        {3, 3, 3, 0, 3, 0},   // at the end nothing is replaced
        {0, 0, 0, 0, 0, 0},   // empty text
        {5, 4, 1, 3, 1, 3},   // the selection, whatever the caret
        {5, 1, 4, -3, 1, 3},  // a backward selection
        {5, 2, 7, 2, 2, 1},   // a selection wholly outside the text counts as none
    };
    for (const Case& c : cases) {
        const OverwriteSpan s = OverwriteSpanFor(c.length, c.caret, c.selStart, c.selLength);
        EXPECT_EQ(s.start, c.start) << c.length << " " << c.caret << " " << c.selStart << " " << c.selLength;
        EXPECT_EQ(s.length, c.spanLength) << c.length << " " << c.caret << " " << c.selStart << " " << c.selLength;
    }
}
