#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/text/char_offsets.h"
#include "core/text/codec.h"
#include "core/text/columns.h"
#include "core/text/sjis.h"

using namespace trovel;

namespace {

// ヂ is 83 61: its trail byte is the letter 'a'. 表 is 95 5C: its trail byte is '\'.
const std::string kDi = Sj("ヂ");
const std::string kHyo = Sj("表");

std::string Repeat(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

}  // namespace

TEST(SjisText, CharactersCountDoubleBytesAsOne)
{
    struct Case {
        std::string text;
        int len;
    } cases[] = {
        {"", 0},
        {"abc", 3},
        {Sj("表示abc"), 5},
        {Sj("ｻｲｽﾞ"), 4},                    // half-width katakana: one byte each
        {"ab\x95", 3},                      // a lead byte at the end counts as one
        {Sj("　　 ファイル名"), 8},         // full-width blanks
        {std::string(40, 'x') + kHyo, 41},  // past the eight-byte fast path
    };
    for (const Case& c : cases) EXPECT_EQ(sj::Len(c.text), c.len) << ToUtf8(c.text);
    // The lead bytes are exactly 81..9F and E0..FC.
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(sj::IsLead(static_cast<unsigned char>(b)), (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) << b;
}

TEST(SjisText, FastCountingAgreesWithAWalkOneCharacterAtATime)
{
    // Texts of runs of single bytes and double-byte characters (trail bytes of every kind,
    // lead bytes at the end included), against counting each character alone.
    unsigned seed = 11;
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    const unsigned char leads[] = {0x81, 0x88, 0x95, 0x9F, 0xE0, 0xEA, 0xFC};
    const unsigned char others[] = {'a', ' ', '1', 0x80, 0xA0, 0xB1, 0xDF, 0xFD, 0x7F, 0x00};
    for (int round = 0; round < 400; ++round) {
        std::string t;
        const unsigned size = next() % 300;
        while (t.size() < size) {
            const unsigned run = next() % 20 + 1;
            const bool doubles = next() % 2 == 0;
            for (unsigned k = 0; k < run; ++k) {
                if (doubles) {
                    t += static_cast<char>(leads[next() % 7]);
                    t += static_cast<char>(next() % 3 == 0 ? leads[next() % 7] : 0x40 + next() % 0xBD);
                } else {
                    t += static_cast<char>(others[next() % 10]);
                }
            }
        }
        if (next() % 4 == 0) t += static_cast<char>(0x95);  // a lead byte ends the text
        std::vector<std::size_t> starts;                    // where each character begins
        for (std::size_t i = 0; i < t.size(); i += sj::CharBytes(t, i)) starts.push_back(i);
        const int len = static_cast<int>(starts.size());
        ASSERT_EQ(sj::Len(t), len) << "round " << round;
        for (int c = 0; c <= len + 1; ++c) {
            const std::size_t expected = c < len ? starts[static_cast<std::size_t>(c)] : t.size();
            ASSERT_EQ(sj::ByteOffset(t, c), expected) << "round " << round << " chars " << c;
            ASSERT_EQ(sj::LongerThan(t, c), len > c) << "round " << round << " chars " << c;
        }
        // The part of single-byte characters ends at the first lead byte.
        std::size_t firstLead = 0;
        while (firstLead < t.size() && !sj::IsLead(static_cast<unsigned char>(t[firstLead]))) ++firstLead;
        for (std::size_t limit : {std::size_t{0}, std::size_t{5}, std::size_t{35}, std::size_t{51}, t.size() + 1})
            ASSERT_EQ(sj::SingleBytePrefix(t, limit), std::min(limit, firstLead)) << "round " << round;
        // The same from one bitmap of the text's lead bytes, for the part from every offset.
        std::vector<std::uint64_t> leads;
        sj::LeadBitmap(t, leads);
        for (std::size_t at = 0; at <= t.size(); ++at)
            for (std::size_t limit : {std::size_t{8}, std::size_t{64}})
                ASSERT_EQ(sj::SingleBytePrefixAt(leads.data(), at, t.size() - at, limit),
                          sj::SingleBytePrefix(std::string_view(t).substr(at), limit))
                    << "round " << round << " at " << at;
        // The text cut into lines of up to 150 bytes, each followed by the next at once or after
        // a line end: the characters of each line from the trail bitmap of them all.
        std::vector<std::pair<std::size_t, std::size_t>> cuts;  // offset, length
        std::string text;
        for (std::size_t at = 0; at < t.size();) {
            const std::size_t length = std::min<std::size_t>(next() % 150, t.size() - at);
            cuts.emplace_back(text.size(), length);
            text += t.substr(at, length);
            at += length;
            if (next() % 2 == 0) text += "\r\n";
        }
        std::vector<std::uint64_t> trails, lineStarts;
        sj::LeadBitmap(text, trails);
        lineStarts.assign(trails.size(), 0);
        for (const auto& [at, length] : cuts) lineStarts[at / 64] |= std::uint64_t{1} << (at % 64);
        sj::TrailBitmap(trails, lineStarts);
        std::vector<std::uint32_t> before(trails.size());
        sj::CountBitsBefore(trails, before);
        for (const auto& [at, length] : cuts)
            ASSERT_EQ(length - (sj::BitsBefore(trails.data(), before.data(), at + length) -
                                sj::BitsBefore(trails.data(), before.data(), at)),
                      static_cast<std::size_t>(sj::Len(std::string_view(text).substr(at, length))))
                << "round " << round << " at " << at << " length " << length;
        // A single column read alone, whatever part of the line is known to be single bytes.
        for (std::size_t limit : {std::size_t{0}, std::size_t{3}, std::size_t{64}})
            for (int column = 1; column <= len + 2; ++column) {
                const std::string_view one = sj::Mid(t, column, 1);
                ASSERT_EQ(SingleAt(t, sj::SingleBytePrefix(t, limit), column), one.size() == 1 ? one[0] : '\0')
                    << "round " << round << " column " << column;
            }
        // Fixed columns read from the offsets, the single-byte way or not, as Mid cuts them.
        CharOffsets<12> cols;
        ASSERT_EQ(cols.read(t), len >= 12) << "round " << round;
        if (len >= 12) {
            for (int from = 1; from <= 12; ++from) {
                const std::string_view one = sj::Mid(t, from, 1);
                ASSERT_EQ(cols.single(from), one.size() == 1 ? one[0] : '\0') << "round " << round;
                ASSERT_EQ(cols.mid(from, 12), sj::Mid(t, from, 13 - from)) << "round " << round;
                ASSERT_EQ(cols.from(from), sj::Mid(t, from)) << "round " << round;
            }
        }
    }
}

TEST(SjisText, CuttingWorksInCharacters)
{
    const std::string s = Sj("番号  ID 表示");
    EXPECT_EQ(sj::Mid(s, 1, 2), Sj("番号"));
    EXPECT_EQ(sj::Mid(s, 5, 2), "ID");
    EXPECT_EQ(sj::Mid(s, 8), Sj("表示"));
    EXPECT_EQ(sj::Mid(s, 9, 5), Sj("示"));
    EXPECT_EQ(sj::Mid(s, 20, 3), "");
    EXPECT_EQ(sj::Mid(s, 0, 1), Sj("番"));
    EXPECT_EQ(sj::Left(s, 3), Sj("番号 "));
    EXPECT_EQ(sj::Right(s, 2), Sj("表示"));
    EXPECT_EQ(sj::Right(s, 100), s);
    EXPECT_EQ(sj::Left(s, 0), "");
    EXPECT_EQ(sj::Mid("ab\x95", 3, 1), "\x95");
}

TEST(SjisText, NegativeLengthsCutNothing)
{
    // A length below 0 is empty wherever a text is cut, as a length of 0 is; a length beyond
    // the end stops at the end. Mid without a length runs to the end.
    const std::string ascii = "abcdef";
    const std::string mixed = Sj("番号  ID 表示");
    struct Case {
        const std::string& text;
        int start, length;
        std::string mid;
    } mids[] = {
        {ascii, 2, -1, ""},      {ascii, 2, -5, ""}, {ascii, 2, 0, ""},       {ascii, 2, 3, "bcd"},
        {ascii, 4, 100, "def"},  {ascii, 7, 1, ""},  {ascii, 0, -1, ""},      {mixed, 2, -1, ""},
        {mixed, 8, -2, ""},      {mixed, 8, 0, ""},  {mixed, 8, 1, Sj("表")}, {mixed, 8, 9, Sj("表示")},
        {mixed, 1, 1000, mixed}, {mixed, 10, 1, ""},
    };
    for (const Case& c : mids) {
        const std::string what = ToUtf8(c.text) + " " + std::to_string(c.start) + "," + std::to_string(c.length);
        EXPECT_EQ(sj::Mid(c.text, c.start, c.length), c.mid) << what;
        EXPECT_EQ(Columns(c.text).mid(c.start, c.length), c.mid) << what;
    }
    EXPECT_EQ(sj::Mid(mixed, 8), Sj("表示"));
    EXPECT_EQ(Columns(ascii).from(3), "cdef");

    struct Ends {
        int length;
        std::string left, right;
    } ends[] = {
        {-3, "", ""}, {-1, "", ""}, {0, "", ""}, {2, Sj("番号"), Sj("表示")}, {9, mixed, mixed}, {50, mixed, mixed},
    };
    for (const Ends& e : ends) {
        EXPECT_EQ(sj::Left(mixed, e.length), e.left) << e.length;
        EXPECT_EQ(sj::Right(mixed, e.length), e.right) << e.length;
        EXPECT_EQ(Columns(mixed).left(e.length), e.left) << e.length;
    }

    // Fixed columns from..to: a range that ends before it starts is empty.
    const std::string six = Sj("表a示bcd");
    CharOffsets<6> c;
    ASSERT_TRUE(c.read(six));
    EXPECT_EQ(c.mid(2, 3), Sj("a示"));
    EXPECT_EQ(c.mid(3, 3), Sj("示"));
    EXPECT_EQ(c.mid(3, 2), "");
    EXPECT_EQ(c.mid(6, 1), "");
}

TEST(SjisText, SearchFindsOnlyWholeCharacters)
{
    const std::string s = kHyo + "\\" + kDi + "a";
    // The '\' inside 表 and the 'a' inside ヂ are not matches.
    EXPECT_EQ(sj::InStr(s, "\\"), 2);
    EXPECT_EQ(sj::InStr(s, "a"), 4);
    EXPECT_EQ(sj::InStrRev(s, "a"), 4);
    EXPECT_EQ(sj::InStr(kHyo, "\\"), 0);
    EXPECT_EQ(sj::InStr(kDi + kDi, "a"), 0);
    EXPECT_EQ(sj::InStr(Sj("表示表示"), Sj("表"), 2), 3);
    EXPECT_EQ(sj::InStrRev(Sj("表示表示"), Sj("表")), 3);
    EXPECT_EQ(sj::InStr("abc", "", 2), 2);
    EXPECT_EQ(sj::InStr("abc", "x"), 0);
    EXPECT_EQ(sj::InStrRev("abc", "x"), 0);
}

TEST(SjisText, UpperCasingNeverTouchesTrailBytes)
{
    EXPECT_EQ(sj::Upper(kDi + "ab" + kHyo + "z"), kDi + "AB" + kHyo + "Z");
    EXPECT_EQ(sj::Lower(Sj("ＡBｃ")), Sj("Ａbｃ"));  // full-width letters stay as they are
    EXPECT_TRUE(sj::EqualsNoCase("NetName", "NETNAME"));
    EXPECT_FALSE(sj::EqualsNoCase(kDi, "\x83"
                                       "A"));
    EXPECT_TRUE(sj::StartsWithNoCase("netname=x", "NETNAME="));
    EXPECT_FALSE(sj::StartsWithNoCase(kHyo + "x", "\x95"));  // would cut 表 in half
}

TEST(SjisText, TrimmingRemovesBlanksOnly)
{
    EXPECT_EQ(sj::Trim("  a b  "), "a b");
    EXPECT_EQ(sj::Trim("   "), "");
    EXPECT_EQ(sj::TrimLeft("  a "), "a ");
    EXPECT_EQ(sj::TrimRight(" a  "), " a");
    EXPECT_EQ(sj::Trim(Sj("　a　")), Sj("　a　"));  // a full-width blank is not a blank
    EXPECT_EQ(sj::Trim("\ta\t"), "\ta\t");
}

TEST(SjisText, NumberOfIgnoresBlanksAnywhere)
{
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"1 2", 12}, {"  -3.5x", -3.5}, {"abc", 0},    {"", 0},    {"0050", 50},      {"+7", 7},  {"1.2.3", 1.2},
        {"- 5", -5}, {".5", 0.5},       {"12abc", 12}, {"--3", 0}, {" 4 0 0 K", 400}, {"\t9", 9},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(sj::NumberOf(c.text), c.value) << c.text;
    EXPECT_EQ(sj::WholeNumberOf("2.5"), 2);  // ties to even
    EXPECT_EQ(sj::WholeNumberOf("3.5"), 4);
    EXPECT_EQ(sj::WholeNumberOf("99999999999999999999"), 2147483647);
    EXPECT_EQ(sj::WholeNumberOf(std::string(100000, '9')), 2147483647);
}

TEST(SjisText, ShortFieldsReadAsNumberOfReadsThem)
{
    // The quick readings of listing fields against NumberOf of the same characters.
    const std::string pieces[] = {" ", "0", "7", "9", "-", "+", ".", "a", "\t", Sj("表"), Sj("１"), "\xB1", kDi};
    unsigned seed = 5;
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int round = 0; round < 3000; ++round) {
        std::string t;
        for (unsigned k = next() % 7; k > 0; --k) t += pieces[next() % std::size(pieces)];
        ASSERT_DOUBLE_EQ(sj::NumberOfField(t), sj::NumberOf(t)) << t;
        for (int n : {3, 4})
            ASSERT_DOUBLE_EQ(sj::NumberOfFirst(t, static_cast<std::size_t>(n)), sj::NumberOf(sj::Left(t, n))) << t;
    }
    // Texts of eight bytes or more, mostly blanks and digits, whose first bytes are read as one
    // word: blanks before, between and after digits, bytes from 80 on and other characters.
    const std::string common[] = {" ", " ", "0", "3", "9", "9", "-", ".", "a", ":", Sj("表"), "\xB1", "\x80", "\xFF"};
    for (int round = 0; round < 20000; ++round) {
        std::string t;
        const std::size_t size = 8 + next() % 4;
        while (t.size() < size) t += common[next() % std::size(common)];
        for (std::size_t n = 1; n <= 8; ++n)
            ASSERT_DOUBLE_EQ(sj::NumberOfFirst(t, n), sj::NumberOfField(std::string_view(t).substr(0, n)))
                << t << " first " << n;
    }
}

TEST(SjisText, LeadingValueStopsAtTheFirstOtherCharacter)
{
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"1 2", 1},      {" 12 ", 12}, {"- 5", 0}, {"-5", -5}, {"96/03/31", 96},
        {"  1.5K", 1.5}, {"x1", 0},    {"", 0},    {"+3", 3},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(sj::LeadingValue(c.text), c.value) << c.text;
}

TEST(SjisText, PercentRoundsHalfToEven)
{
    EXPECT_EQ(sj::Percent(1, 8), 12);   // 12.5
    EXPECT_EQ(sj::Percent(3, 8), 38);   // 37.5
    EXPECT_EQ(sj::Percent(5, 200), 2);  // 2.5
    EXPECT_EQ(sj::Percent(7, 200), 4);  // 3.5
    EXPECT_EQ(sj::Percent(1, 3), 33);
    EXPECT_EQ(sj::Percent(2, 3), 67);
    EXPECT_EQ(sj::Percent(5, 0), 0);
    EXPECT_EQ(sj::Percent(10, 10), 100);
    EXPECT_EQ(sj::RoundHalfEven(-2.5), -2);
    EXPECT_EQ(sj::PadNumber(7, 5), "    7");
    EXPECT_EQ(sj::PadNumber(1234567, 5), "1234567");
}

TEST(Codec, ConvertsBothWaysAndShowsInvalidBytesAsReplacement)
{
    const std::string heading = Sj("No.==  Date==== Time== = Id======  Title=====［[W]WRITE [RET]READ [?]HELP］");
    EXPECT_EQ(sj::Len(heading), 73);
    EXPECT_EQ(ToUtf8(heading), "No.==  Date==== Time== = Id======  Title=====［[W]WRITE [RET]READ [?]HELP］");
    EXPECT_EQ(Sj("ｻｲｽﾞ"), "\xBB\xB2\xBD\xDE");
    EXPECT_EQ(Sj("　"), "\x81\x40");

    const std::string replacement = "\xEF\xBF\xBD";
    EXPECT_EQ(ToUtf8("a\xFF"
                     "b"),
              "a" + replacement + "b");
    EXPECT_EQ(ToUtf8("a\x95"), "a" + replacement);  // a lead byte cut off at the end
    // A lead byte followed by a byte that cannot be a trail byte loses only itself.
    EXPECT_EQ(ToUtf8("\x81"
                     "\x20"
                     "x"),
              replacement + " x");
    EXPECT_EQ(ToUtf8(std::string("a\0b", 3)), std::string("a\0b", 3));

    EXPECT_FALSE(TryToSjis("\xF0\x9F\x98\x80").has_value());  // an emoji has no CP932 form
    EXPECT_FALSE(TryToSjis("\xC3").has_value());              // not UTF-8
    EXPECT_EQ(ToSjis("a\xF0\x9F\x98\x80"
                     "b"),
              "a?b");
    EXPECT_EQ(TryToSjis("/home/u/dat"), "/home/u/dat");
}

TEST(Codec, ExportConversionGoesCharacterByCharacter)
{
    const std::string r = "\xEF\xBF\xBD";
    struct Case {
        std::string sjis;
        Utf8Escape escape;
        std::string utf8;
        int replaced;
    };
    const std::vector<Case> cases = {
        {"", Utf8Escape::None, "", 0},
        {Sj("ﾃｷｽﾄ ｴﾃﾞｨﾀ"), Utf8Escape::None, "ﾃｷｽﾄ ｴﾃﾞｨﾀ", 0},
        {Sj("表示プログラム") + "\\", Utf8Escape::None, "表示プログラム\\", 0},
        {"ab\x88", Utf8Escape::None, "ab" + r, 1},    // a lead byte at the end
        {"\x85\x40x", Utf8Escape::None, r + "x", 1},  // a pair that code page 932 does not map
        {"\x81 x", Utf8Escape::None, r + "x", 1},     // a lead byte takes the byte after it
        {"a\xFD"
         "b",
         Utf8Escape::None, "a" + r + "b", 1},  // a single byte without a character
        {std::string("\"a\\b\x01\0", 6) + Sj("表"), Utf8Escape::Json, "\\\"a\\\\b\\u0001\\u0000表", 0},
        {"a\"b\"" + Sj("ソ"), Utf8Escape::Csv, "a\"\"b\"\"ソ", 0},
        // A long text through the vector scan, with a run of special bytes in it.
        {std::string(37, 'x') + Sj("ソ") + std::string(15, '"') + "\x88", Utf8Escape::Json,
         std::string(37, 'x') + "ソ" + Repeat("\\\"", 15) + r, 1},
    };
    for (const Case& c : cases) {
        std::string out = "keep";
        EXPECT_EQ(AppendUtf8(c.sjis, out, c.escape), c.replaced) << c.utf8;
        EXPECT_EQ(out, "keep" + c.utf8);
    }

    // Every character that code page 932 maps comes out as the copy to the clipboard gives it.
    int pairs = 0;
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (!sj::IsLead(static_cast<unsigned char>(lead))) continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            const std::string pair = {static_cast<char>(lead), static_cast<char>(trail)};
            const std::string copied = ToUtf8(pair);
            if (Utf8Len(copied) != 1 || copied == r) continue;
            std::string out;
            ASSERT_EQ(AppendUtf8(pair, out), 0) << lead << " " << trail;
            ASSERT_EQ(out, copied) << lead << " " << trail;
            ++pairs;
        }
    }
    EXPECT_GT(pairs, 7000);
    for (int b = 0xA1; b <= 0xDF; ++b) {
        const std::string single(1, static_cast<char>(b));
        std::string out;
        AppendUtf8(single, out);
        EXPECT_EQ(out, ToUtf8(single));
    }
}

TEST(Codec, ExportConversionTellsWhereCharactersWent)
{
    // "ab", "表", "c", "ｱ": characters 0..4, then positions at and beyond the end.
    const std::string s = "ab" + Sj("表") + "c" + Sj("ｱ");
    const std::size_t cuts[] = {0, 2, 3, 4, 5, 9};
    std::size_t at[6] = {};
    std::string out = "xy";
    AppendUtf8(s, out, Utf8Escape::None, cuts, at, 6);
    EXPECT_EQ(out, "xyab表cｱ");
    EXPECT_EQ(std::vector<std::size_t>(at, at + 6), (std::vector<std::size_t>{2, 4, 7, 8, 11, 11}));

    // Fields cut from the converted text are the converted fields, over every column of a text
    // long enough for the vector scan, with a lone lead byte at its end.
    const std::string line = "  12 ABC" + Sj("通信ソフト") + std::string(20, 'x') + "\"" + Sj("ﾃｷｽﾄ") + "\x88";
    const int len = sj::Len(line);
    for (int from = 0; from <= len + 1; ++from) {
        for (int to = from; to <= len + 1; ++to) {
            const std::size_t c[] = {static_cast<std::size_t>(from), static_cast<std::size_t>(to)};
            std::size_t o[2];
            std::string whole;
            AppendUtf8(line, whole, Utf8Escape::Json, c, o, 2);
            std::string field;
            AppendUtf8(sj::Mid(line, from + 1, to - from), field, Utf8Escape::Json);
            ASSERT_EQ(whole.substr(o[0], o[1] - o[0]), field) << from << " " << to;
        }
    }
}

TEST(Codec, TableConversionGivesWhatIconvGivesForEveryInput)
{
    std::string failures;
    auto check = [&](const std::string& in) {
        if (ToUtf8(in) != detail::IconvToUtf8(in) && failures.size() < 400) {
            for (const unsigned char c : in) failures += " " + std::to_string(c);
            failures += ";";
        }
    };
    for (int a = 0; a < 256; ++a) {
        check(std::string(1, static_cast<char>(a)));
        for (int b = 0; b < 256; ++b) check({static_cast<char>(a), static_cast<char>(b)});
    }
    // Random texts, most bytes high, so that lead bytes meet every kind of neighbour, ASCII
    // runs long enough for the 16-byte copy among them.
    std::mt19937 random(19);
    for (int k = 0; k < 20000; ++k) {
        std::string in(random() % 48, '\0');
        for (char& c : in) {
            const unsigned r = random();
            c = static_cast<char>(r % 4 == 0 ? 0x20 + (r >> 8) % 0x60 : (r >> 8) % 256);
        }
        if (k % 5 == 0) in.insert(random() % (in.size() + 1), std::string(20, 'x'));
        check(in);
    }
    // Long texts, whose room is counted in blocks of 4080 bytes: half-width katakana, which
    // grow the most (one byte to three), and random bytes.
    for (const std::size_t n : {4079u, 4080u, 4081u, 8161u, 70000u}) {
        check(std::string(n, '\xB1'));
        std::string in(n, '\0');
        for (char& c : in) c = static_cast<char>(random() % 256);
        check(in);
    }
    EXPECT_EQ(failures, "");
}
