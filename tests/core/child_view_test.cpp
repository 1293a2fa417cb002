/*
 * Drives the model of a list window with keys, clicks, scrolling and mark toggles, and reads the
 * results back from the slots of a DocTable. ChildView moves topLine and selRow of its slot,
 * ToggleMark changes marks through the current slot, and the scripted host collects the redraw,
 * title and counter notices. topLine counts records from 1 and selRow counts window rows from 0,
 * so the selected record is topLine + selRow. Tests load records first, then set the visible rows,
 * then the position. The last test checks the mark counts of setRecords without the fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "core/app/program_state.h"
#include "core/data/child_view.h"
#include "core/data/doc_table.h"
#include "core/data/toggle_mark.h"
#include "core/text/codec.h"
#include "support/open_slot.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

using namespace trovel;

namespace {

// state, docs and settings are references into home, so home has to stay declared before them: it
// is built first and destroyed last.
class ChildViewModel : public ::testing::Test {
protected:
    trovel::test::ProgramHome home;
    trovel::ProgramState& state = home.state();
    trovel::DocTable& docs = state.docs;
    trovel::Settings& settings = state.settings;
    trovel::test::ScriptedHost ui;

    // Slot 1 holds `records` records "r1", "r2", ... and is the current slot.
    void records(int count, int slot = 1)
    {
        // Appends to what the slot already holds, so a second call on the same slot adds further
        // records unless the slot was released in between.
        for (int i = 1; i <= count; ++i) docs.appendRecord(slot, "r" + std::to_string(i));
        trovel::test::OpenSlot(docs, slot, "NIFTY-Serve [LIB3.DAT]", 1);
        docs.setCurrentSlot(slot);
    }
    // Writes the position straight into the slot, past the limits the view applies, so a test can
    // also start from a row that holds no record.
    void place(int top, int row)
    {
        docs[1].topLine = top;
        docs[1].selRow = row;
    }
    std::pair<int, int> where() const { return {docs[1].topLine, docs[1].selRow}; }
    // Compares whole notices, so "redraw 1" and "redraw -1" are counted apart.
    int count(const std::string& view) const
    {
        return static_cast<int>(std::count(ui.views.begin(), ui.views.end(), view));
    }
};

}  // namespace

TEST_F(ChildViewModel, KeysMoveTheSelectionAndScrollWithinTheRecords)
{
    // A row gives the records, the visible rows, the starting top and row, the key, then the
    // wanted top, row and redraw. In "Page Down stops at the last record", 8 + 4 = 12 passes
    // record 10, so the top becomes 10; row 1 would then be record 11, so the selection drops to
    // row 0.
    struct Case {
        const char* what;
        int records, visible, top, row;
        ChildKey key;
        int wantTop, wantRow;
        bool redraw;
    } cases[] = {
        {"Down on the last of 3 records", 3, 10, 1, 2, ChildKey::Down, 1, 2, false},
        {"Down selects the row below", 3, 10, 1, 0, ChildKey::Down, 1, 1, true},
        {"Down on the last visible row scrolls", 10, 4, 1, 3, ChildKey::Down, 2, 3, true},
        {"Down at the last record of a scrolled window", 10, 4, 7, 3, ChildKey::Down, 7, 3, false},
        {"Up selects the row above", 10, 4, 3, 2, ChildKey::Up, 3, 1, true},
        {"Up on row 0 scrolls", 10, 4, 3, 0, ChildKey::Up, 2, 0, true},
        {"Up on the first record", 10, 4, 1, 0, ChildKey::Up, 1, 0, false},
        {"End puts the last record in row 0", 10, 20, 1, 5, ChildKey::End, 10, 0, true},
        {"Home", 10, 4, 7, 2, ChildKey::Home, 1, 2, true},
        {"Page Down moves a screen", 10, 4, 1, 1, ChildKey::PageDown, 5, 1, true},
        {"Page Down stops at the last record", 10, 4, 8, 1, ChildKey::PageDown, 10, 0, true},
        {"Page Up moves a screen", 10, 4, 6, 1, ChildKey::PageUp, 2, 1, true},
        {"Page Up stops at the first record", 10, 4, 3, 1, ChildKey::PageUp, 1, 1, true},
        {"Down with a window of one row", 10, 1, 1, 0, ChildKey::Down, 2, 0, true},
        {"Down in an empty document", 0, 10, 1, 0, ChildKey::Down, 1, 0, false},
        {"End in an empty document", 0, 10, 1, 0, ChildKey::End, 1, 0, true},
    };
    for (const Case& c : cases) {
        // The cases share one table; without the release the records of the previous case would
        // stay and the record counts would be wrong.
        for (int s = 1; s <= 2; ++s) docs.release(s);
        records(c.records);
        ChildView v(docs, 1);
        v.setVisibleRows(c.visible);
        // Placed after setVisibleRows, because a smaller row count moves the selection up and
        // could change the starting row.
        place(c.top, c.row);
        const KeyResult r = v.key(c.key, false, false, false);
        EXPECT_EQ(where(), std::make_pair(c.wantTop, c.wantRow)) << c.what;
        EXPECT_EQ(r.redraw, c.redraw) << c.what;
        EXPECT_EQ(r.horizontal, 0) << c.what;
        EXPECT_FALSE(r.toggleInsert) << c.what;
    }
}

TEST_F(ChildViewModel, ShiftCtrlAndAltCombinationsMostlyDoNothing)
{
    records(10);
    ChildView v(docs, 1);
    v.setVisibleRows(4);
    const ChildKey all[] = {ChildKey::Up,         ChildKey::Down,      ChildKey::Left, ChildKey::Right,
                            ChildKey::PageUp,     ChildKey::PageDown,  ChildKey::Home, ChildKey::End,
                            ChildKey::Insert,     ChildKey::Space,     ChildKey::Tab,  ChildKey::M,
                            ChildKey::KeypadStar, ChildKey::ColonStar, ChildKey::Other};
    for (const ChildKey k : all) {
        // The order is shift, ctrl, alt: Ctrl, then Alt, then Shift+Ctrl, then Shift alone.
        for (const auto& [shift, ctrl, alt] : {std::tuple{false, true, false}, std::tuple{false, false, true},
                                               std::tuple{true, true, false}, std::tuple{true, false, false}}) {
            const bool shiftAlone = shift && !ctrl && !alt;
            // With Shift alone, Left and Right scroll by the large change and M and ":*" toggle.
            if (shiftAlone &&
                (k == ChildKey::Left || k == ChildKey::Right || k == ChildKey::M || k == ChildKey::ColonStar))
                continue;
            // Top 3 and row 2 select record 5 of 10, with room to move both ways, so a movement
            // key that ignored its modifier would show up as a changed position.
            place(3, 2);
            const KeyResult r = v.key(k, shift, ctrl, alt);
            EXPECT_EQ(where(), std::make_pair(3, 2)) << static_cast<int>(k) << shift << ctrl << alt;
            EXPECT_FALSE(r.redraw);
            EXPECT_EQ(r.horizontal, 0);
            EXPECT_FALSE(r.toggleInsert);
        }
    }
    EXPECT_EQ(docs[1].newMarkCount(), 0);
    EXPECT_FALSE(docs[1].changed);

    // horizontal is a distance to scroll, not a position: negative goes left, and Shift makes the
    // step ten times as long, from 120 to 1200.
    EXPECT_EQ(v.key(ChildKey::Left, false, false, false).horizontal, -120);
    EXPECT_EQ(v.key(ChildKey::Right, false, false, false).horizontal, 120);
    EXPECT_EQ(v.key(ChildKey::Left, true, false, false).horizontal, -1200);
    EXPECT_EQ(v.key(ChildKey::Right, true, false, false).horizontal, 1200);
    EXPECT_TRUE(v.key(ChildKey::Insert, false, false, false).toggleInsert);
}

TEST_F(ChildViewModel, MarkKeysToggleTheSelectedRecord)
{
    records(3);
    ChildView v(docs, 1);
    v.setVisibleRows(10);
    // Copies the mark bytes at each call, so a comparison sees the state after the latest key. In
    // these lists 2 is a new mark and 0 is none.
    auto marks = [&] { return std::vector<int>(docs[1].marks().begin(), docs[1].marks().end()); };

    place(1, 1);
    v.key(ChildKey::M, true, false, false);  // Shift+M: toggles, stays
    EXPECT_EQ(marks(), (std::vector<int>{0, 2, 0}));
    EXPECT_EQ(where(), std::make_pair(1, 1));
    v.key(ChildKey::ColonStar, true, false, false);
    EXPECT_EQ(marks(), (std::vector<int>{0, 0, 0}));

    place(1, 0);
    v.key(ChildKey::Space, false, false, false);  // toggles, then moves down
    EXPECT_EQ(marks(), (std::vector<int>{2, 0, 0}));
    EXPECT_EQ(where(), std::make_pair(1, 1));
    // Unlike Space, these keys leave the selection where it is. If one of the four did nothing,
    // the remaining three toggles would leave record 2 marked.
    for (const ChildKey k : {ChildKey::Tab, ChildKey::M, ChildKey::KeypadStar, ChildKey::ColonStar}) {
        v.key(k, false, false, false);
        EXPECT_EQ(where(), std::make_pair(1, 1));
    }
    EXPECT_EQ(marks(), (std::vector<int>{2, 0, 0}));  // four toggles of the same record

    place(1, 2);
    const KeyResult r = v.key(ChildKey::Space, false, false, false);  // the last record: no move
    // The selection cannot move, but the changed mark alone calls for a redraw.
    EXPECT_TRUE(r.redraw);
    EXPECT_EQ(marks(), (std::vector<int>{2, 0, 2}));
    EXPECT_EQ(where(), std::make_pair(1, 2));

    // Ctrl+M and Alt+Space do nothing, so record 3 keeps its mark and the counts below stay at 2.
    v.key(ChildKey::M, false, true, false);
    v.key(ChildKey::Space, false, false, true);
    EXPECT_EQ(marks(), (std::vector<int>{2, 0, 2}));
    EXPECT_EQ(docs[1].newMarkCount(), 2);
    EXPECT_EQ(docs.totals().newMarkCount, 2);
}

TEST_F(ChildViewModel, TheVisibleRowsAreTheScrollBarsPageAndLimitTheSelection)
{
    records(200);
    ChildView v(docs, 1);
    v.setVisibleRows(0);  // smaller than one row
    EXPECT_EQ(v.visibleRows(), 1);
    v.setVisibleRows(-5);
    EXPECT_EQ(v.visibleRows(), 1);
    place(1, 0);
    // The row count is at least 1, so a page still moves by one record, from top 1 to top 2.
    v.key(ChildKey::PageDown, false, false, false);
    EXPECT_EQ(where(), std::make_pair(2, 0));

    v.setVisibleRows(10);
    place(1, 8);
    v.setVisibleRows(3);  // the selection moves up to the last visible row
    EXPECT_EQ(where(), std::make_pair(1, 2));
    // Making the window taller again does not bring back row 8; the selection stays where the
    // smaller window put it.
    v.setVisibleRows(10);
    EXPECT_EQ(where(), std::make_pair(1, 2));

    // A window taller than the 55 rows pages by 55 and scrolls on Down from row 54.
    v.setVisibleRows(80);
    EXPECT_EQ(v.visibleRows(), kRowCount);
    place(1, 54);
    // Row 54 is the last of the 55 rows, so Down scrolls from top 1 to top 2; the page after it
    // gives 2 + 55 = 57.
    v.key(ChildKey::Down, false, false, false);
    EXPECT_EQ(where(), std::make_pair(2, 54));
    v.key(ChildKey::PageDown, false, false, false);
    EXPECT_EQ(where(), std::make_pair(57, 54));
    // The top may go as far as the last record, not just to the last full screen, which is what
    // lets End put that record in row 0.
    EXPECT_EQ(v.maxTop(), 200);
}

TEST_F(ChildViewModel, TheMouseSelectsOnlyRowsThatHoldARecord)
{
    records(3);
    ChildView v(docs, 1);
    v.setVisibleRows(10);
    EXPECT_FALSE(v.select(0));  // already selected
    EXPECT_TRUE(v.select(2));
    // With 3 records from top 1, row 3 would be record 4. Rows without a record return false and
    // leave the selection at row 2.
    EXPECT_FALSE(v.select(3));
    EXPECT_FALSE(v.select(-1));
    EXPECT_FALSE(v.select(55));
    EXPECT_EQ(where(), std::make_pair(1, 2));

    // Records that go away take the selection up with them.
    docs.release(1);
    records(1);
    place(1, 2);
    // Row 2 is past the single record, so the selection goes up to row 0, the last row that holds
    // one. With one record scrollTo also limits 99 to top 1.
    v.fixSelection();
    EXPECT_EQ(where(), std::make_pair(1, 0));
    v.scrollTo(99);
    EXPECT_EQ(where(), std::make_pair(1, 0));
}

TEST_F(ChildViewModel, ToggleMarkCyclesANewMarkAndRemovesASavedOne)
{
    records(3);
    docs.setMark(1, 3, kSavedMark);
    // With topLine 2, row 0 is record 2 and row 1 is record 3, the one with the saved mark.
    docs[1].topLine = 2;
    // Three steps switch record 2 between a new mark and none while the saved count stays 1. The
    // fourth removes the saved mark of record 3, and the fifth gives that record a new mark:
    // toggling does not bring a saved mark back.
    struct Step {
        int row;
        int mark;  // of the record in that row afterwards
        int newCount, savedCount;
    } steps[] = {{0, 2, 1, 1}, {0, 0, 0, 1}, {0, 2, 1, 1}, {1, 0, 1, 0}, {1, 2, 2, 0}};
    for (const Step& s : steps) {
        ToggleMark(docs, s.row);
        // marks() is indexed from 0: row 1 at topLine 2 reads index 2 + 1 - 1 = 2, which is record
        // 3.
        EXPECT_EQ(docs[1].marks()[static_cast<std::size_t>(docs[1].topLine + s.row - 1)], s.mark);
        EXPECT_EQ(docs[1].newMarkCount(), s.newCount);
        EXPECT_EQ(docs[1].savedMarkCount(), s.savedCount);
        EXPECT_EQ(docs.totals().newMarkCount, s.newCount);
        EXPECT_EQ(docs.totals().savedMarkCount, s.savedCount);
    }
    EXPECT_EQ(docs[1].title(), "*NIFTY-Serve [LIB3.DAT]");  // the "*" comes once
    EXPECT_EQ(count("title 1"), 1);
    // Each of the five steps sends one redraw and one counter update, while the title goes out
    // with the first change alone.
    EXPECT_EQ(count("redraw 1"), 5);
    EXPECT_EQ(count("counters"), 5);

    // A row below the last record changes nothing.
    ui.views.clear();
    // Row 2 at topLine 2 would be record 4 of 3.
    ToggleMark(docs, 2);
    EXPECT_EQ(docs[1].newMarkCount(), 2);
    EXPECT_TRUE(ui.views.empty());
}

TEST_F(ChildViewModel, ToggleMarkOnAnEmptyRowDoesNotMarkTheWindowChanged)
{
    records(2);
    ToggleMark(docs, 5);
    EXPECT_FALSE(docs[1].changed);
    // With current slot 0 there is no window to act on, and the totals must stay as they are.
    docs.setCurrentSlot(0);
    ToggleMark(docs, 0);  // no window
    EXPECT_EQ(docs.totals().newMarkCount, 0);
}

TEST_F(ChildViewModel, InAResultWindowOnlyALiveLinkTogglesTheSourceRecord)
{
    records(3);
    docs.appendRecord(2, "other");
    trovel::test::OpenSlot(docs, 2, "PC-VAN [P.DAT]");
    const std::string prefix = "FSAMPLE/3       ";  // 16 characters of library command
    for (const char* line : {"r2", "r3", "gone", "other"}) docs.appendRecord(-1, prefix + line);
    DocSlot& r = docs[-1];
    // The two lists run parallel to the result lines: entry i gives the source slot and the record
    // in it, counted from 1. Row 1 reads r3 and links to record 3 of slot 1, whose mark is at
    // index 2.
    r.linkSlot = {1, 1, 1, 2};
    r.linkLine = {2, 3, 1, 1};  // the third points at r1, which is no longer its text
    trovel::test::OpenSlot(docs, -1, "NIFTY-Serve " + Sj("[検索結果]"), 1);
    docs.setCurrentSlot(-1);

    // The mark goes to the source record. Both windows show that record and both are redrawn, but
    // the changed title belongs to the source window alone.
    ToggleMark(docs, 1);  // r3 in slot 1
    EXPECT_EQ(docs[1].marks()[2], kNewMark);
    EXPECT_EQ(docs[1].newMarkCount(), 1);
    EXPECT_EQ(docs.totals().newMarkCount, 1);
    EXPECT_EQ(docs[1].title(), "*NIFTY-Serve [LIB3.DAT]");
    EXPECT_EQ(docs[-1].title(), "NIFTY-Serve " + Sj("[検索結果]"));  // the result window stays unchanged
    EXPECT_EQ(count("redraw 1"), 1);
    EXPECT_EQ(count("redraw -1"), 1);
    EXPECT_EQ(count("title -1"), 0);

    ui.views.clear();
    // A link is live while the source record still equals the line after its 16 characters of
    // command. Row 2 reads "gone" and its link leads to "r1", so nothing is toggled.
    ToggleMark(docs, 2);  // a dead link
    ToggleMark(docs, 4);  // no line
    EXPECT_TRUE(ui.views.empty());
    EXPECT_EQ(docs[1].marks()[0], kUnmarked);

    // A link whose source window was closed is dead too.
    docs.release(2);
    // Row 3 links to record 1 of slot 2, whose text "other" matched until that slot was released.
    ToggleMark(docs, 3);
    EXPECT_TRUE(ui.views.empty());

    // A second toggle through the same live link takes the mark off the source record again.
    ToggleMark(docs, 1);
    EXPECT_EQ(docs[1].marks()[2], kUnmarked);
    EXPECT_EQ(docs.totals().newMarkCount, 0);
}

TEST_F(ChildViewModel, TheSheetIsWideEnoughForTheLongestLine)
{
    // One cell is 105 twips (7 pixels): the designed 15480 twips hold 145 cells and the margins.
    EXPECT_EQ(SheetWidth(0, 105), kSheetWidth);
    // 145 * 105 = 15225 twips still fit the designed width; 200 cells take 21000, so the sheet
    // grows to that plus a margin on either side.
    EXPECT_EQ(SheetWidth(145, 105), kSheetWidth);
    EXPECT_EQ(SheetWidth(200, 105), 2 * kSheetMargin + 200 * 105);

    records(2);
    // The heading takes part in the maximum: its 7 cells outdo the 2 cells of r1 and r2.
    EXPECT_EQ(LongestLineCells(docs[1], "heading"), 7);
    // A record of 53 half-width characters and a comment of 70 full-width ones takes 193 cells.
    std::string comment;
    for (int i = 0; i < 70; ++i) comment += "あ";
    docs.appendRecord(1, std::string(53, 'x') + Sj(comment));
    EXPECT_EQ(LongestLineCells(docs[1], "heading"), 193);
    // The slot's msg1 takes part too, and its 300 cells outdo the record of 193.
    docs[1].msg1 = std::string(300, 'm');
    EXPECT_EQ(LongestLineCells(docs[1], "heading"), 300);
}

// The mark counts of records set as a whole, over lengths around the counting steps of eight
// and sixteen and the sums of 255 steps, with bytes on either side of the mark values, and a
// slot of one mark only (every counter at its most).
TEST(SetRecordsCounts, CountEveryMarkOfAnyLength)
{
    using namespace trovel;
    // Compares the table's counts with a plain std::count over the same bytes. Each call has a
    // table of its own, so the totals hold the marks of this slot alone.
    const auto check = [](const std::vector<std::uint8_t>& marks) {
        LineStore lines;
        for (std::size_t i = 0; i < marks.size(); ++i) lines.push_back("r");
        const auto expected = [&](std::uint8_t v) {
            return static_cast<int>(std::count(marks.begin(), marks.end(), v));
        };
        DocTable docs;
        docs.setRecords(1, std::move(lines), marks);
        EXPECT_EQ(docs[1].newMarkCount(), expected(kNewMark)) << marks.size();
        EXPECT_EQ(docs[1].savedMarkCount(), expected(kSavedMark)) << marks.size();
        EXPECT_EQ(docs.totals().newMarkCount, expected(kNewMark)) << marks.size();
    };
    // 0x82 is the new mark with its top bit set and must not be counted as one.
    const std::uint8_t values[] = {kUnmarked, kSavedMark, kNewMark, kSavedMark, kNewMark, kNewMark, 0x81, 0x82};
    for (std::size_t n : {0u, 1u, 7u, 8u, 9u, 15u, 16u, 17u, 23u, 64u, 1001u, 4080u, 4096u, 4111u, 10000u}) {
        std::vector<std::uint8_t> marks(n);
        // 3 and 8 share no factor, so eight steps in a row visit all eight values, in the order 0,
        // 3, 6, 1, 4, 7, 2, 5. Adding i / 8 shifts the next group by one, so a value does not keep
        // the same place from group to group.
        for (std::size_t i = 0; i < n; ++i) marks[i] = values[(i * 3 + i / 8) % 8];
        check(marks);
    }
    check(std::vector<std::uint8_t>(10000, kNewMark));
}
