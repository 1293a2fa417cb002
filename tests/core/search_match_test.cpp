// The matching rule of the search, over every search code, with the field boundaries and the
// Shift-JIS traps (trail bytes that look like ASCII), and checked against the rule written out
// character by character on random lines.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/data/line_store.h"
#include "core/net/network_table.h"
#include "core/search/match_record.h"
#include "core/search/search_criteria.h"
#include "core/text/codec.h"
#include "core/text/sjis.h"

using namespace trovel;

namespace {

// A NIFTY-Serve record: number 1-5, ID 7-14, date 16-23, size 25-31, count 33-36, file name
// 40-51 and the description from 52 (the data-name field is 40-79).
std::string Nifty(const char* id, const char* date, const char* size, const char* refs, const char* file,
                  const std::string& desc)
{
    char buf[128];
    // The widths add up to 51 columns, so the description starts at 52. They are minimum widths:
    // an argument longer than its field would push every later field to the right.
    std::snprintf(buf, sizeof buf, "  125 %-8s %-8s %7s %4s   %-12s", id, date, size, refs, file);
    // The description is added outside the buffer, so its length is not bound by the 128 bytes.
    return buf + desc;
}

// The cases below lean on these values: "abc0" is found in the ID, ".lzh" in the file name, and
// "abc" must not be found by a data-name search unless the description holds it.
std::string Plain(const std::string& desc) { return Nifty("ABC01234", "96/05/03", "12345", "12", "SMP3.LZH", desc); }

// A description that puts `text` at column `col` of the line (col >= 52).
std::string At(int col, const std::string& text)
{
    // Column 52 needs no dots and column 78 needs 26. A smaller column would turn negative and, as
    // an unsigned count, ask for an impossible length.
    return Plain(std::string(static_cast<std::size_t>(col - 52), '.') + text);
}

struct Case {
    const char* what;
    int code;
    // Entries that a row leaves out are null pointers, which Run takes as the end of the list.
    std::array<const char*, 5> texts;  // UTF-8
    std::string line;
    bool match;
    int net = kNifty;
};

class MatchRecordTest : public ::testing::Test {
protected:
    NetworkTable nets;

    // Converts the row's UTF-8 texts to Shift-JIS and asks MatchRecord. The line is passed as it
    // is, so each row must build it in Shift-JIS itself.
    bool Run(const Case& c) const
    {
        SearchRequest request{c.code, {}};
        for (std::size_t i = 0; i < 5; ++i) {
            // Stops at the first missing text, so the strings stand packed from the front and the
            // remaining ones stay empty.
            if (!c.texts[i]) break;
            request.texts[i] = Sj(c.texts[i]);
        }
        return MatchRecord(nets, request, c.line, c.net);
    }
};

}  // namespace

// Code 11 needs one of the strings in the data-name field and 21 needs all of them; 12 looks in
// the ID and 16 in the file name. Strings that cannot fit the field separate the two rules: under
// OR such a string is passed over, under AND it makes the record fail.
TEST_F(MatchRecordTest, TextCodes)
{
    // The second bytes of these characters are ASCII codes: ア is 83 41 with "A", ヂ is 83 61 with
    // "a", and 表 is 95 5C with the backslash. Upper-casing byte by byte would turn ヂ into ア. In
    // the same way ャ (83 83) followed by a backslash contains 83 5C, the bytes of ソ, across a
    // character boundary.
    const std::string a = Sj("ア"), dji = Sj("ヂ"), hyo = Sj("表");
    const Case cases[] = {
        {"abc finds ABC", 11, {"abc"}, Plain("XABCX"), true},
        {"abc finds aBc", 11, {"abc"}, Plain("xaBcx"), true},
        {"ABC finds abc", 11, {"ABC"}, Plain("abc"), true},
        {"a half-width string does not find full-width letters", 11, {"abc"}, Plain(Sj("ＡＢＣ")), false},
        {"full-width letters find only themselves", 11, {"ａｂｃ"}, Plain(Sj("ＡＢＣ")), false},
        {"full-width letters find themselves", 11, {"ＡＢＣ"}, Plain(Sj("xＡＢＣ")), true},
        {"Japanese text", 11, {"通信ソフト"}, Plain(Sj("最新の通信ソフトです")), true},
        {"the file name lies in the data-name field", 11, {"smp3.l"}, Plain("x"), true},
        {"the ID lies outside the data-name field", 11, {"ABC01234"}, Plain("x"), false},
        {"last two characters of the field", 11, {"yz"}, At(78, "yz"), true},
        {"one character past the field's end", 11, {"xyz"}, At(78, "xyz"), false},
        {"a double-byte character in the last column", 11, {"表"}, At(79, hyo), true},
        {"a double-byte character just past the field", 11, {"表"}, At(80, hyo), false},
        {"a string longer than the field", 11, {"0123456789012345678901234567890123456789x"}, Plain("x"), false},
        {"a line that ends inside the field", 11, {"abcd"}, Plain("abc"), false},
        {"the trail byte of 表 is no backslash", 11, {"\\"}, Plain(hyo), false},
        {"a backslash of its own", 11, {"\\"}, Plain(hyo + "\\"), true},
        {"the trail byte of ア is no A", 11, {"A"}, Plain(a), false},
        {"ア followed by X is not found as AX", 11, {"AX"}, Plain(a + "X"), false},
        {"a trail byte is not upper-cased in the line (ヂ is no ア)", 11, {"ア"}, Plain(dji), false},
        {"a trail byte is not upper-cased in the string (ヂx is no アX)", 11, {"ヂx"}, Plain(a + "X"), false},
        {"ヂx finds ヂX", 11, {"ヂx"}, Plain(dji + "X"), true},
        {"bytes across two characters are no match (ャ then \\ holds the bytes of ソ)",
         11,
         {"ソ"},
         Plain(Sj("ャ") + "\\"),
         false},
        {"ソ of its own", 11, {"ソ"}, Plain(Sj("ャソ")), true},
        {"OR: the second string", 11, {"nothing", "abc"}, Plain("abc"), true},
        {"OR: none", 11, {"nothing", "none"}, Plain("abc"), false},
        {"OR: a string longer than the field is ignored",
         11,
         {"0123456789012345678901234567890123456789x", "abc"},
         Plain("abc"),
         true},
        {"AND: all", 21, {"abc", "def", "ghi"}, Plain("ghi def abc"), true},
        {"AND: one missing", 21, {"abc", "def", "ghi"}, Plain("ghi abc"), false},
        {"AND: a string longer than the field",
         21,
         {"abc", "0123456789012345678901234567890123456789x"},
         Plain("abc"),
         false},
        {"ID", 12, {"abc0"}, Plain("x"), true},
        {"ID: whole field", 12, {"ABC01234"}, Plain("x"), true},
        {"ID: starts before the field", 12, {" ABC"}, Plain("x"), false},
        {"ID: ends after the field", 12, {"1234 "}, Plain("x"), false},
        {"ID: a network without an ID column",
         12,
         {"abc"},
         std::string(30, ' ') + "ABC ABC ABC ABC ABC ABC",
         false,
         kPeople},
        {"file name", 16, {".lzh"}, Plain("x"), true},
        {"file name: not in the description", 16, {"abc"}, Plain("abc"), false},
    };
    for (const Case& c : cases) EXPECT_EQ(Run(c), c.match) << c.what;
}

// Fields are given in columns, so a matcher that used them as byte offsets would look in the wrong
// place as soon as a double-byte character comes first.
TEST_F(MatchRecordTest, ColumnsCountCharactersNotBytes)
{
    // Double-byte characters in front of the field shift its bytes, not its columns.
    const std::string line = Sj("ＡＢ") + Plain("abc").substr(2);  // two characters, four bytes
    // Makes sure that the two characters took the place of the two blanks. The ID then still
    // starts at column 7, although it is now the ninth byte.
    ASSERT_EQ(sj::Len(line), sj::Len(Plain("abc")));
    EXPECT_TRUE(Run({"ID after double-byte characters", 12, {"ABC01234"}, line, true}));
    EXPECT_TRUE(Run({"description after double-byte characters", 11, {"abc"}, line, true}));
    // A string that starts one character before the field.
    const std::string before = std::string(38, ' ') + "Zabc";  // Z at column 39
    // The match has to start inside the field: "zabc" begins at column 39 and is refused, while
    // "abc" begins at 40.
    EXPECT_FALSE(Run({"before the field", 11, {"zabc"}, before, false}));
    EXPECT_TRUE(Run({"at the field's start", 11, {"abc"}, before, true}));
}

// Code 13 accepts the given day and later ones, 23 the given day and earlier ones. The year weighs
// more than the month, so 95/12/31 comes before 96/01/01. Years are compared as two digits, which
// puts 01/01/01 before 96/01/01.
TEST_F(MatchRecordTest, DateCodes)
{
    const Case cases[] = {
        {"same day, on or after", 13, {"96/03/31"}, Nifty("A", "96/03/31", "1", "1", "F", ""), true},
        {"same day, on or before", 23, {"96/03/31"}, Nifty("A", "96/03/31", "1", "1", "F", ""), true},
        {"next day, on or after", 13, {"96/03/31"}, Nifty("A", "96/04/01", "1", "1", "F", ""), true},
        {"next day, on or before", 23, {"96/03/31"}, Nifty("A", "96/04/01", "1", "1", "F", ""), false},
        {"day before, on or after", 13, {"96/03/31"}, Nifty("A", "96/03/30", "1", "1", "F", ""), false},
        {"earlier year, later month", 13, {"96/01/01"}, Nifty("A", "95/12/31", "1", "1", "F", ""), false},
        {"earlier year, on or before", 23, {"96/01/01"}, Nifty("A", "95/12/31", "1", "1", "F", ""), true},
        {"separators are not read", 13, {"96-03-31"}, Nifty("A", "96/03/31", "1", "1", "F", ""), true},
        {"two-digit years, no century", 13, {"96/01/01"}, Nifty("A", "01/01/01", "1", "1", "F", ""), false},
        {"a network without a date column never matches",
         13,
         {"96/01/01"},
         Nifty("A", "99/01/01", "1", "1", "F", ""),
         false,
         6},
    };
    for (const Case& c : cases) EXPECT_EQ(Run(c), c.match) << c.what;
}

// Codes 14 and 15 mean at least, 24 and 25 at most, and equal values pass both ways. Reading stops
// where the number ends: "1 234" counts as 1 and "7KB" as 7. Fractions are not rounded, so an
// entry of 1.5 refuses a size of 1 and accepts 2 under code 14.
TEST_F(MatchRecordTest, SizeAndCountCodes)
{
    const Case cases[] = {
        {"size equal, at least", 14, {"12345"}, Nifty("A", "96/03/31", "12345", "7", "F", ""), true},
        {"size equal, at most", 24, {"12345"}, Nifty("A", "96/03/31", "12345", "7", "F", ""), true},
        {"size bigger, at most", 24, {"12344"}, Nifty("A", "96/03/31", "12345", "7", "F", ""), false},
        {"size smaller, at least", 14, {"1000"}, Nifty("A", "96/03/31", "512", "7", "F", ""), false},
        {"size smaller, at most", 24, {"1000"}, Nifty("A", "96/03/31", "512", "7", "F", ""), true},
        {"a fraction compares as it is", 14, {"1.5"}, Nifty("A", "96/03/31", "1", "7", "F", ""), false},
        {"a fraction compares as it is", 14, {"1.5"}, Nifty("A", "96/03/31", "2", "7", "F", ""), true},
        {"the number ends at a blank", 24, {"5"}, Nifty("A", "96/03/31", "1 234", "7", "F", ""), true},
        {"count at least", 15, {"7"}, Nifty("A", "96/03/31", "1", "7", "F", ""), true},
        {"count at least, fewer", 15, {"8"}, Nifty("A", "96/03/31", "1", "7", "F", ""), false},
        {"count at most", 25, {"8"}, Nifty("A", "96/03/31", "1", "7", "F", ""), true},
        {"the entry's text after its number is ignored", 15, {"7KB"}, Nifty("A", "96/03/31", "1", "7", "F", ""), true},
        {"a network without a size column", 14, {"1"}, std::string(40, '9'), false, kPeople},
        {"a network without a count column", 15, {"1"}, std::string(80, '9'), false, kTokyo},
    };
    for (const Case& c : cases) EXPECT_EQ(Run(c), c.match) << c.what;
}

// The line does hold "abc" in the field, so only the network number can be the reason for no
// match.
TEST_F(MatchRecordTest, AnInvalidNetworkNeverMatches)
{
    EXPECT_FALSE(Run({"network 0", 11, {"abc"}, Plain("abc"), false, 0}));
    EXPECT_FALSE(Run({"network 11", 11, {"abc"}, Plain("abc"), false, 11}));
}

namespace {

// The rule as written, character by character: s occurs when for some column p of the field
// the text at p of Len(s) characters equals s once both are upper-cased.
bool Occurs(const std::string& s, const std::string& line, int start, int len)
{
    const int n = sj::Len(s);
    // A string with more characters than the field can never fit, and the loop below relies on
    // this being ruled out.
    if (len - n < 0) return false;
    // The last start is the one where the string still ends inside the field. With start 40,
    // length 40 and two characters, p runs from 40 to 78.
    for (int p = start; p <= start + len - n; ++p)
        if (sj::Upper(sj::Mid(line, p, n)) == sj::Upper(s)) return true;
    return false;
}

}  // namespace

// Compares RecordMatcher with the plain but slow Occurs on 40000 random lines, for both AND and
// OR. Occurs works only through the character functions of sj, so a shortcut in the matcher that
// slips on a byte boundary shows up as a difference.
TEST_F(MatchRecordTest, AgreesWithTheRuleCharacterByCharacter)
{
    // Pieces chosen for the traps: letters of both cases, trail bytes that are letters or a
    // backslash, half-width katakana, and lead bytes that may end up alone at the end.
    const std::string pieces[] = {"a",      "A",      "b",      "x",      "X",    " ",    "\\",  Sj("ア"),
                                  Sj("ヂ"), Sj("表"), Sj("ソ"), Sj("Ｂ"), "\xB1", "\x83", "\x95"};
    // The seed is fixed and the numbers are reduced with %, not through a library distribution, so
    // each run sees the same cases and a failure can be repeated.
    std::mt19937 rng(1234);
    auto pick = [&](int maxPieces) {
        std::string s;
        // Gives 1 to maxPieces pieces, so a string is never empty here. A lone lead byte may join
        // with the piece after it: "\x83" followed by "A" becomes ア.
        const int n = static_cast<int>(rng() % static_cast<unsigned>(maxPieces)) + 1;
        for (int i = 0; i < n; ++i) s += pieces[rng() % std::size(pieces)];
        return s;
    };
    // A reference into the fixture's own table, so the columns set in each round are the ones the
    // matcher sees.
    Network& net = nets[6];
    net.name = "TEST";
    int checked = 0, found = 0;
    for (int round = 0; round < 40000; ++round) {
        const int start = static_cast<int>(rng() % 6) + 1;
        // Lengths run from 0 to 7. In a field of length 0 nothing can match, because each string
        // has at least one character.
        const int len = static_cast<int>(rng() % 8);
        net.start[kFieldData] = start;
        net.length[kFieldData] = len;
        const std::string line = pick(14);
        // Only the first two strings are filled, and the expected result is worked out from these
        // two alone.
        std::array<std::string, 5> texts{pick(3), pick(3)};
        const bool all = rng() % 2 == 0;
        const bool expected = all ? Occurs(texts[0], line, start, len) && Occurs(texts[1], line, start, len)
                                  : Occurs(texts[0], line, start, len) || Occurs(texts[1], line, start, len);
        RecordMatcher m(nets, all ? 21 : 11, texts, 1);
        // Stops at the first disagreement and prints the whole case, which is enough to rebuild it
        // by hand.
        ASSERT_EQ(m.matches(line, 6), expected)
            << "line " << ToUtf8(line) << " texts " << ToUtf8(texts[0]) << " / " << ToUtf8(texts[1]) << " start "
            << start << " length " << len << (all ? " AND" : " OR");
        ++checked;
        found += expected;
    }
    // The random cases must exercise both outcomes.
    EXPECT_GT(found, checked / 20);
    EXPECT_LT(found, checked - checked / 20);
}

// Checks matchAll over a whole LineStore against matches called on each record in turn. A search
// that runs over the stored bytes in one go could report a hit across a line end, give the wrong
// record number after a reversal, or miss text that was added later.
TEST_F(MatchRecordTest, AWholeSlotMatchesAsItsRecordsOneByOne)
{
    // Records kept as a file's bytes (some marked, so their text starts after the "*"), then
    // reversed, edited and appended to, so that the records lie in both buffers in any order;
    // the strings include ones that stand across two records in the bytes, empty ones and ones
    // longer than the field.
    const std::string pieces[] = {"a", "A", "b", "x", " ", "\\", Sj("ア"), Sj("表"), Sj("ソ"), "\xB1", "\x83"};
    std::mt19937 rng(99);
    auto pick = [&](int maxPieces) {
        std::string s;
        // Unlike the pick of the test before, this one can give no pieces at all, so empty records
        // and empty search strings occur.
        const int n = static_cast<int>(rng() % static_cast<unsigned>(maxPieces + 1));
        for (int i = 0; i < n; ++i) s += pieces[rng() % std::size(pieces)];
        return s;
    };
    Network& net = nets[6];
    net.name = "TEST";
    int hits = 0, records = 0;
    for (int round = 0; round < 300; ++round) {
        net.start[kFieldData] = static_cast<int>(rng() % 4) + 1;
        net.length[kFieldData] = static_cast<int>(rng() % 8);
        std::string bytes;
        std::vector<std::pair<std::size_t, std::size_t>> ranges;
        for (int i = 0; i < 40; ++i) {
            const bool marked = rng() % 4 == 0;
            if (marked) bytes += '*';
            const std::string text = pick(8);
            // Taken after the "*" and before the text is added, so the range starts at the text
            // itself and covers neither the mark nor the line end.
            ranges.emplace_back(bytes.size(), text.size());
            bytes += text + (rng() % 3 == 0 ? "\n" : "\r\n");
        }
        ByteBuffer file;
        file.append(bytes.data(), bytes.size());
        LineStore lines;
        // The ranges are offsets into the adopted bytes, so adopt has to come before pushRange.
        // The buffer is moved from and not used again.
        lines.adopt(std::move(file));
        for (const auto& [offset, length] : ranges) lines.pushRange(offset, length);
        if (rng() % 2 == 0) lines.reverse();
        // Each kind of edit mixes in text that was never part of the file's bytes. In the last one
        // the swap brings an appended record to the front and sends a record of the file to the
        // end.
        switch (rng() % 4) {
        case 0: break;
        case 1: lines.insert(5, pick(8)); break;
        case 2:
            lines.set(3, pick(8));
            lines.erase(7);
            break;
        case 3:
            for (int i = 0; i < 5; ++i) lines.push_back(pick(8));
            lines.swap(0, lines.size() - 1);
            break;
        }
        // Half of the rounds use AND, a quarter OR and a quarter the file-name code.
        const int code = rng() % 2 == 0 ? 21 : (rng() % 2 == 0 ? 11 : 16);
        if (code == 16) {
            // Code 16 looks at the file-name field, so that field gets the columns just drawn for
            // the data field.
            net.start[kFieldFileName] = net.start[kFieldData];
            net.length[kFieldFileName] = net.length[kFieldData];
        }
        std::array<std::string, 5> texts{pick(3), pick(3)};
        // One matcher serves both ways of searching, so they share the same strings and code and
        // can differ only in how they go through the lines.
        RecordMatcher m(nets, code, texts, 1);
        std::vector<int> expected;
        // Collects the record numbers in rising order. As the vectors are compared whole, matchAll
        // must give the same order, without gaps or duplicates.
        for (int i = 0; i < lines.size(); ++i)
            if (m.matches(lines[i], 6)) expected.push_back(i);
        std::vector<int> all;
        m.matchAll(lines, 6, all);
        ASSERT_EQ(all, expected) << "round " << round << " code " << code << " texts " << ToUtf8(texts[0]) << " / "
                                 << ToUtf8(texts[1]);
        hits += static_cast<int>(expected.size());
        // The number of records depends on the edit, from 39 after the erase to 45 after the
        // appends, so it is added up and not assumed.
        records += lines.size();
    }
    // Between 5 and 95 percent of the records must match, so that neither empty nor full result
    // lists make up nearly all of the comparison.
    EXPECT_GT(hits, records / 20);
    EXPECT_LT(hits, records - records / 20);
}
