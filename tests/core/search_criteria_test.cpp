// The criteria dialog's model: frames and captions per kind, the narrow layout, and what OK
// writes or refuses.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "core/search/search_criteria.h"
#include "core/text/codec.h"

using namespace trovel;

// Runs the six kinds through one table. Kinds 3 to 5 take a single date or number and use the
// narrow layout; kinds 1, 2 and 6 take texts. Kinds 2 and 6 hide the condition frame, yet their
// option captions are still OR and AND.
TEST(NetSearchModelTest, FramesAndCaptionsPerKind)
{
    struct Case {
        int kind;
        const char* caption;
        bool texts, date, number, condition, narrow;
        const char* option0;
        const char* option1;
    } cases[] = {
        {1, "データ名検索", true, false, false, true, false, "OR(&O)", "AND(&A)"},
        {2, "ＩＤ検索", true, false, false, false, false, "OR(&O)", "AND(&A)"},
        {3, "日付検索", false, true, false, true, true, "以後(&U)", "以前(&D)"},
        {4, "サイズ検索", false, false, true, true, true, "以上(&U)", "以下(&D)"},
        {5, "参照数検索", false, false, true, true, true, "以上(&U)", "以下(&D)"},
        {6, "ファイル名検索", true, false, false, false, false, "OR(&O)", "AND(&A)"},
    };
    for (const Case& c : cases) {
        const NetSearchModel m(c.kind);
        EXPECT_EQ(m.caption(), c.caption);
        EXPECT_EQ(m.showTexts(), c.texts) << c.kind;
        EXPECT_EQ(m.showDate(), c.date) << c.kind;
        EXPECT_EQ(m.showNumber(), c.number) << c.kind;
        EXPECT_EQ(m.showCondition(), c.condition) << c.kind;
        EXPECT_EQ(m.narrow(), c.narrow) << c.kind;
        EXPECT_EQ(m.optionCaption(0), c.option0);
        EXPECT_EQ(m.optionCaption(1), c.option1);
        // The narrow layout: condition frame under the entry, buttons moved left, a narrower form.
        EXPECT_EQ(m.conditionFrame().left, c.narrow ? 240 : 2880) << c.kind;
        EXPECT_EQ(m.conditionFrame().top, c.narrow ? 1080 : 1320) << c.kind;
        EXPECT_EQ(m.okButton().left, c.narrow ? 1800 : 3000) << c.kind;
        EXPECT_EQ(m.cancelButton().left, c.narrow ? 1800 : 3000) << c.kind;
        EXPECT_EQ(m.formSize().width, c.narrow ? 3370 : 4455) << c.kind;
        EXPECT_EQ(m.formSize().height, c.narrow ? 2700 : 2655) << c.kind;
    }
    // Size and count share the number frame, so only its caption and the unit tell them apart.
    EXPECT_EQ(NetSearchModel(4).numberFrameCaption(), "サイズ(&S)");
    EXPECT_EQ(NetSearchModel(4).unitCaption(), "(K)B");
    EXPECT_EQ(NetSearchModel(5).numberFrameCaption(), "参照(&R)");
    EXPECT_EQ(NetSearchModel(5).unitCaption(), "回");
    // In the narrow layout the condition frame stands clear below the entry frame.
    const NetSearchModel date(3);
    // These compare the frames with each other, so they still catch an overlap when the expected
    // coordinates in the table are changed together with the layout.
    EXPECT_GE(date.conditionFrame().top, date.dateFrame().bottom());
    EXPECT_GE(date.okButton().left, date.dateFrame().right());
}

// Each row is one press of OK. The code is the kind plus 10 for the first option or 20 for the
// second: kind 3 with option 1 gives 23. Kinds 2 and 6 ignore the option and stay at 12 and 16.
// Empty boxes are squeezed out, so "abc" in box 2 and "漢字" in box 4 become texts 1 and 2.
TEST(NetSearchModelTest, OkWritesTheCodeAndTheTexts)
{
    struct Case {
        const char* what;
        int kind;
        std::array<std::string, 5> boxes;
        std::string date, number;
        int option;
        int code;                          // 0: refused
        // A refused row leaves these as null pointers, so they may be read only for rows with a
        // code.
        std::array<const char*, 5> texts;  // the request's texts (UTF-8)
        const char* message = nullptr;
    } cases[] = {
        {"boxes 2 and 4 are packed", 1, {"", "abc", "", "漢字", ""}, "", "", 0, 11, {"abc", "漢字", "", "", ""}},
        {"AND", 1, {"a", "b"}, "", "", 1, 21, {"a", "b", "", "", ""}},
        {"ID is always OR", 2, {"x"}, "", "", 1, 12, {"x", "", "", "", ""}},
        {"file name is always OR", 6, {"", "", "", "", "f"}, "", "", 1, 16, {"f", "", "", "", ""}},
        {"no string", 1, {}, "", "", 0, 0, {}, kNoSearchTextMessage},
        {"date", 3, {}, "96/03/31", "", 0, 13, {"96/03/31", "", "", "", ""}},
        {"date, on or before", 3, {}, "96/03/31", "", 1, 23, {"96/03/31", "", "", "", ""}},
        {"separators are not checked", 3, {}, "96-03-31", "", 0, 13, {"96-03-31", "", "", "", ""}},
        {"month 13", 3, {}, "96/13/01", "", 0, 0, {}, kBadDateMessage},
        {"month 0", 3, {}, "96/00/01", "", 0, 0, {}, kBadDateMessage},
        {"day 32", 3, {}, "96/01/32", "", 0, 0, {}, kBadDateMessage},
        {"day 0", 3, {}, "96/01/00", "", 0, 0, {}, kBadDateMessage},
        {"ten characters", 3, {}, "1996/03/31", "", 0, 0, {}, kBadDateMessage},
        {"empty date", 3, {}, "", "", 0, 0, {}, kBadDateMessage},
        {"size", 4, {}, "", "100", 0, 14, {"100", "", "", "", ""}},
        {"size, kept as typed", 4, {}, "", " 1.5KB", 1, 24, {" 1.5KB", "", "", "", ""}},
        {"count", 5, {}, "", "3", 1, 25, {"3", "", "", "", ""}},
        {"size 0", 4, {}, "", "0", 0, 0, {}, kBadNumberMessage},
        {"negative size", 4, {}, "", "-5", 0, 0, {}, kBadNumberMessage},
        {"letters only", 5, {}, "", "abc", 0, 0, {}, kBadNumberMessage},
        {"empty count", 5, {}, "", "", 0, 0, {}, kBadNumberMessage},
    };
    for (const Case& c : cases) {
        NetSearchModel m(c.kind);
        // accept returns the message to show when it refuses the entries, and nothing when it has
        // filled the request.
        const auto refused = m.accept(c.boxes, c.date, c.number, c.option);
        if (c.code == 0) {
            ASSERT_TRUE(refused.has_value()) << c.what;
            EXPECT_EQ(*refused, c.message) << c.what;
            // Nothing is handed on: the dialog stays open with the entries as they are.
            EXPECT_FALSE(m.request()) << c.what;
            // Leaves before the texts are compared, because a refused row has none to convert.
            continue;
        }
        EXPECT_FALSE(refused.has_value()) << c.what;
        // A fatal check, since the lines below dereference the request.
        ASSERT_TRUE(m.request()) << c.what;
        EXPECT_EQ(m.request()->code, c.code) << c.what;
        // All five texts are compared, so the unused ones must be empty. A number is checked but
        // not rewritten: " 1.5KB" is handed on with its blank and its unit.
        for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(m.request()->texts[i], Sj(c.texts[i])) << c.what << " " << i;
    }
}

// The test is made per code point. Half-width katakana pass as well as kanji, and ～ is listed
// because Shift-JIS conversion tables differ in how they map it. Hangul and emoji have no
// Shift-JIS form.
TEST(NetSearchModelTest, OnlyCharactersShiftJisHoldsCanBeTyped)
{
    EXPECT_TRUE(NetSearchModel::Searchable(U'a'));
    EXPECT_TRUE(NetSearchModel::Searchable(U'漢'));
    EXPECT_TRUE(NetSearchModel::Searchable(U'ｱ'));
    EXPECT_TRUE(NetSearchModel::Searchable(U'～'));
    EXPECT_FALSE(NetSearchModel::Searchable(U'한'));
    EXPECT_FALSE(NetSearchModel::Searchable(U'\U0001F600'));
}
