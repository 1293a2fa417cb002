/*
 * Checks how a listing is merged into the records of a slot. A test fills a slot with slot(),
 * which also makes it the target of the run, feeds entries through merge(), and reads the outcome
 * back with texts() and the counters of the run. Net 1 is merged in sequence, where the listing is
 * compared with neighbouring records; nets 4 and 5 look up each entry by its number. The seeded
 * tests hold the lookup against a plain list of numbers that follows the rule literally.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "core/app/program_state.h"
#include "core/data/doc_table.h"
#include "core/import/merge.h"
#include "core/text/codec.h"
#include "core/text/sjis.h"
#include "core/net/network_table.h"
#include "support/listing.h"
#include "support/open_slot.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

using namespace trovel;
using trovel::test::NiftyEntry;
using trovel::test::TokyoEntry;
using trovel::test::YuiEntry;

namespace {

struct Rec {
    std::string text;
    Mark mark = kUnmarked;
};

// Member order matters, because members are initialised in the order of declaration: run calls
// newRun(), which needs docs, state and runs_ to exist already. The optional keeps its value in
// place, so the reference run names the newest run after each newRun().
class Merge : public ::testing::Test {
protected:
    trovel::test::ProgramHome home;
    trovel::ProgramState& state = home.state();
    trovel::DocTable& docs = state.docs;
    trovel::Settings& settings = state.settings;
    trovel::test::ScriptedHost ui;
    std::optional<ImportRun> runs_;
    // The run of the test; newRun() starts another one in its place.
    ImportRun& run = newRun();

    // Replacing the run drops its counters and its target slot, so slot() has to be called again
    // before the next merge.
    ImportRun& newRun() { return runs_.emplace(docs, state.networks, state.sounds, state.paths); }

    // Appends the records exactly as given, without sorting, so a test can also build an unordered
    // slot. When several slots are filled, the last one is left as the target.
    void slot(int net, const std::vector<Rec>& records, int s = 1)
    {
        DocSlot& d = trovel::test::OpenSlot(docs, s, "x", net);
        d.command = "CMD";
        for (const Rec& r : records) docs.appendRecord(s, r.text, r.mark);
        run.targetSlot = s;
    }
    // MergeEntry only notes which records are to go; ApplyRemovals takes them out. Line counts are
    // therefore final only after the whole block, and counters add up over several calls on the
    // same run.
    void merge(int net, const std::vector<std::string>& block)
    {
        for (const std::string& e : block) MergeEntry(run, e, MergeParamsOf(net));
        ApplyRemovals(run);
    }
    std::vector<std::string> texts(int s = 1)
    {
        std::vector<std::string> out;
        for (int i = 0; i < docs[s].lineCount(); ++i) out.emplace_back(docs[s].lines()[i]);
        return out;
    }
};

// The third argument depends on n alone, so two entries with the same n and id differ in nothing
// but the reference count. That lets a case test a refresh by itself.
std::string N(int n, const char* id = "ABC01234", int refs = 10) { return NiftyEntry(n, id, 1000 + n, refs); }

}  // namespace

// In the first case 121 goes in above 120. Then 120 lies between the listed 121 and 119, and 118
// between 119 and 117, so both are deleted: one added, two deleted. Records outside the listed
// span are left alone, since the listing says nothing about them.
TEST_F(Merge, SequenceModeCases)
{
    using V = std::vector<std::string>;
    struct Case {
        const char* what;
        V records, block, result;
        // A replaced record counts twice, as one updated and one deleted, while a refreshed one
        // counts only as updated.
        long long added, updated, deleted;
    } cases[] = {
        {"unlisted records between listed ones go",
         {N(120), N(119), N(118), N(117)},
         {N(121), N(119), N(117)},
         {N(121), N(119), N(117)},
         1,
         0,
         2},
        {"records above the first listed entry stay",
         {N(120), N(119)},
         {N(118), N(117)},
         {N(120), N(119), N(118), N(117)},
         2,
         0,
         0},
        {"a grown reference count refreshes",
         {N(5, "ABC01234", 12)},
         {N(5, "ABC01234", 15)},
         {N(5, "ABC01234", 15)},
         0,
         1,
         0},
        {"a smaller count changes nothing",
         {N(5, "ABC01234", 15)},
         {N(5, "ABC01234", 12)},
         {N(5, "ABC01234", 15)},
         0,
         0,
         0},
        {"a reused number replaces the record", {N(5, "ABC01234")}, {N(5, "XYZ98765")}, {N(5, "XYZ98765")}, 0, 1, 1},
        {"a library listed twice is compared again",
         {N(3), N(2), N(1)},
         {N(3), N(2), N(1), N(3), N(2), N(1)},
         {N(3), N(2), N(1)},
         0,
         0,
         0},
        {"records below the last listed entry stay",
         {N(9), N(8), N(7), N(6)},
         {N(9), N(8)},
         {N(9), N(8), N(7), N(6)},
         0,
         0,
         0},
        {"an empty slot takes the whole block", {}, {N(3), N(2), N(1)}, {N(3), N(2), N(1)}, 3, 0, 0},
    };
    for (const Case& c : cases) {
        // Each case needs an empty table and zeroed counters, otherwise the numbers of the case
        // before would be added in.
        home.renew();
        newRun();
        std::vector<Rec> recs;
        for (const std::string& r : c.records) recs.push_back({r});
        slot(1, recs);
        merge(1, c.block);
        EXPECT_EQ(texts(), c.result) << c.what;
        EXPECT_EQ(run.addedCount, c.added) << c.what;
        EXPECT_EQ(run.updatedCount, c.updated) << c.what;
        EXPECT_EQ(run.deletedCount, c.deleted) << c.what;
        // Slot 1 is the only open slot, so the totals over the whole table must equal its own line
        // count.
        EXPECT_EQ(docs.totals().lineCount, docs[1].lineCount()) << c.what;
        // A merge that finds nothing new must leave the slot untouched, as in the case of the
        // smaller reference count.
        const bool changed = c.added + c.updated + c.deleted > 0;
        EXPECT_EQ(run.touched[1], changed) << c.what;
    }
}

// The first block refreshes 5, which keeps its saved mark, and replaces 4, whose new mark goes
// with the old record. The second block lists 5 and 2, so 4 and 3 go as well. That makes two
// updates (5 and 4) and three deletions (old 4, new 4, and 3).
TEST_F(Merge, MarksStayOnRefreshAndGoToTheDeletionListOnReplace)
{
    const std::string list = home.dir().file("del.dat");
    run.deletionListPath = list;
    // The date ends up in the header line, which is expected once although both merges send a
    // record to the list.
    run.deletionListDate = "1996/05/03";
    slot(1, {{N(5, "ABC01234", 12), kSavedMark}, {N(4, "ABC01234", 12), kNewMark}, {N(3), kSavedMark}});
    merge(1, {N(5, "ABC01234", 15), N(4, "XYZ98765", 12)});
    // Restarting keeps the counters: the sums checked at the end cover both blocks.
    RestartMerge(run);
    merge(1, {N(5, "ABC01234", 15), N(2)});  // 4 (now unmarked) and 3 (marked) lie between and go
    EXPECT_EQ(texts(), (std::vector<std::string>{N(5, "ABC01234", 15), N(2)}));
    EXPECT_EQ(docs[1].marks()[0], kSavedMark);  // refreshed, mark kept
    EXPECT_EQ(docs[1].newMarkCount(), 0);
    EXPECT_EQ(docs[1].savedMarkCount(), 1);
    EXPECT_EQ(docs.totals().savedMarkCount, 1);
    EXPECT_EQ(docs.totals().newMarkCount, 0);
    // The replaced marked record and the removed marked one, not the unmarked one.
    EXPECT_EQ(trovel::test::ReadBytes(list), "[QX Kill DATA 1996/05/03]\r\nNIFTY-Serve CMD " + N(4, "ABC01234", 12) +
                                                 "\r\nNIFTY-Serve CMD " + N(3) + "\r\n");
    EXPECT_EQ(run.updatedCount, 2);
    EXPECT_EQ(run.deletedCount, 3);
}

// Entry 29 is placed between 30 and 28. In the next block the flagged 28 removes its record, the
// flagged 27 has no record and is added as it stands, and 30 comes with a last value of 5 instead
// of 1 and is refreshed. So 29 and 27 are the two additions.
TEST_F(Merge, LookupModeForYuiNet)
{
    slot(4, {{YuiEntry(30, "A30.LZH", 10, 1)}, {YuiEntry(28, "A28.LZH", 10, 1)}});
    merge(4, {YuiEntry(29, "A29.LZH", 10, 1)});
    EXPECT_EQ(texts(), (std::vector<std::string>{YuiEntry(30, "A30.LZH", 10, 1), YuiEntry(29, "A29.LZH", 10, 1),
                                                 YuiEntry(28, "A28.LZH", 10, 1)}));
    merge(4,
          {YuiEntry(28, "A28.LZH", 10, 1, true), YuiEntry(27, "A27.LZH", 10, 1, true), YuiEntry(30, "A30.LZH", 10, 5)});
    EXPECT_EQ(texts(), (std::vector<std::string>{YuiEntry(30, "A30.LZH", 10, 5), YuiEntry(29, "A29.LZH", 10, 1),
                                                 YuiEntry(27, "A27.LZH", 10, 1, true)}));
    EXPECT_EQ(run.addedCount, 2);
    EXPECT_EQ(run.deletedCount, 1);
    EXPECT_EQ(run.updatedCount, 1);
    // "050" and "50" are the same number.
    merge(4, {YuiEntry(50, "A50.LZH", 10, 1)});
    EXPECT_EQ(texts().front(), YuiEntry(50, "A50.LZH", 10, 1));
}

// Differs from net 4 in two ways: a flagged entry without a record is dropped instead of added,
// and an equal number never rewrites the line.
TEST_F(Merge, LookupModeForTokyoBbsNeverRefreshes)
{
    slot(5, {{TokyoEntry(13)}, {TokyoEntry(11)}});
    merge(5, {TokyoEntry(12, true)});             // flagged, no record 12: nothing
    merge(5, {TokyoEntry(13, false, "違う題")});  // equal number: nothing, even if the line differs
    EXPECT_EQ(texts(), (std::vector<std::string>{TokyoEntry(13), TokyoEntry(11)}));
    // 12 is placed before 11 and 11 is then removed, so 13, 11 becomes 13, 12.
    merge(5, {TokyoEntry(12), TokyoEntry(11, true)});
    EXPECT_EQ(texts(), (std::vector<std::string>{TokyoEntry(13), TokyoEntry(12)}));
    EXPECT_EQ(docs.totals().lineCount, 2);
}

// Guards against a search that relies on descending order. Halving 5, 9, 4, 3 for the number 7
// would meet 4, then 9, and place it after the 9, whereas the rule stops at the 5.
TEST_F(Merge, LookupFindsThePlaceAlsoInAnUnorderedSlot)
{
    // Records out of order: the first record whose number is not greater is the place.
    slot(4, {{YuiEntry(5, "A.LZH", 1, 1)}, {YuiEntry(9, "B.LZH", 1, 1)}, {YuiEntry(3, "C.LZH", 1, 1)}});
    merge(4, {YuiEntry(4, "D.LZH", 1, 1)});
    EXPECT_EQ(texts(), (std::vector<std::string>{YuiEntry(5, "A.LZH", 1, 1), YuiEntry(9, "B.LZH", 1, 1),
                                                 YuiEntry(4, "D.LZH", 1, 1), YuiEntry(3, "C.LZH", 1, 1)}));
    merge(4, {YuiEntry(7, "E.LZH", 1, 1)});  // 7 is not smaller than 5: it goes first
    EXPECT_EQ(texts().front(), YuiEntry(7, "E.LZH", 1, 1));
}

TEST_F(Merge, ASlotNeverExceedsTenThousandRecords)
{
    std::vector<Rec> recs;
    // The first record gets number 0 (10000 % 1000), so the entries 999 and 998 find no equal
    // number at the top and would have to be inserted as new records, which the full slot refuses.
    for (int i = kMaxRecords; i >= 1; --i) recs.push_back({YuiEntry(i % 1000, "A.LZH", 1, 1)});
    slot(4, recs);
    merge(4, {YuiEntry(999, "NEW.LZH", 1, 1, false, "x", "NEW00001")});
    EXPECT_EQ(docs[1].lineCount(), kMaxRecords);
    merge(4, {YuiEntry(998, "NEW.LZH", 1, 1, false, "x", "NEW00002")});
    ASSERT_EQ(ui.messages.size(), 1u);  // once per slot and run
    EXPECT_EQ(ui.messages[0].text, "10000行を超えましたこれ以上開けません。");
}

TEST_F(Merge, LookupPlacesEveryEntryAsASearchFromTheTopWould)
{
    // Listings that go down the numbers with gaps and repeats, jump back up and flag entries
    // as deleted, against the rule itself: the first record whose number is not greater.
    std::vector<int> model;
    std::vector<Rec> records;
    for (int n = 60; n >= 1; n -= 3) {
        model.push_back(n);
        records.push_back({TokyoEntry(n)});
    }
    slot(5, records);
    unsigned seed = 7;
    // A fixed seed gives the same sequence in each run, so a failure can be repeated. The shift
    // keeps the upper bits, as the low bits of such a generator repeat quickly.
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    int n = 70;
    // In blocks of up to eight entries: the records a block removes are taken out at its end,
    // while the later entries of the block are placed among them.
    for (int i = 0; i < 400;) {
        std::vector<std::string> block;
        for (unsigned k = next() % 8 + 1; k > 0 && i < 400; --k, ++i) {
            const unsigned r = next() % 20;
            // One entry in twenty jumps to a number from 1 to 70. The others go down by 0, 1 or 2
            // but not below 1, and a step of 0 repeats the number.
            n = r == 0 ? static_cast<int>(next() % 70) + 1 : std::max(1, n - static_cast<int>(r % 3));
            const bool flagged = next() % 5 == 0;
            block.push_back(TokyoEntry(n, flagged));
            const auto at = std::find_if(model.begin(), model.end(), [&](int v) { return !(n < v); });
            const bool equal = at != model.end() && *at == n;
            // With 60, 57 in the model, an unflagged 58 stops at 57 and goes in before it. A
            // flagged entry without an equal number and an unflagged one with an equal number
            // change nothing.
            if (flagged && equal) model.erase(at);
            else if (!flagged && !equal) model.insert(at, n);
        }
        merge(5, block);
        // Counts are compared after each block, so a difference shows up close to the entry that
        // caused it; the order is compared once at the end.
        ASSERT_EQ(docs[1].lineCount(), static_cast<int>(model.size())) << "entry " << i;
        ASSERT_EQ(docs.totals().lineCount, static_cast<int>(model.size())) << "entry " << i;
    }
    std::vector<std::string> expected;
    for (int v : model) expected.push_back(TokyoEntry(v));
    EXPECT_EQ(texts(), expected);
}

TEST(MergeNumbers, EntryNumbersAreThoseOfTheRecordRules)
{
    // Heads of "･" runs, digits, blanks, other characters and double-byte ones, short and long:
    // the quick readings of the entry number agree with the records' own rules.
    const std::string pieces[] = {"\xA5", "\xA5", "\xA5", "0", "4", "9", "9", " ", "-", ".", "a", Sj("表"), "\xB1"};
    unsigned seed = 7;
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int round = 0; round < 20000; ++round) {
        std::string l;
        // A double-byte piece can pass the wanted size by one byte, so the lines are 0 to 12 bytes
        // long and include the empty one.
        const std::size_t size = next() % 12;
        while (l.size() < size) l += pieces[next() % std::size(pieces)];
        ASSERT_DOUBLE_EQ(EntryNumber(l, NumberRule::DotFilled), RecordNumber(l)) << l;
        ASSERT_DOUBLE_EQ(EntryNumber(l, NumberRule::FirstFour), sj::NumberOf(sj::Left(l, 4))) << l;
        ASSERT_DOUBLE_EQ(EntryNumber(l, NumberRule::FirstThree), sj::NumberOf(sj::Left(l, 3))) << l;
    }
}

TEST_F(Merge, LookupKeepsTheRightPlacesWhenTheListingGoesBackAndForthBetweenSlots)
{
    // Two libraries listed in turn, the removals of one still pending when the other comes:
    // each slot ends as the rule gives for its own entries.
    std::vector<int> model[3];
    // Index 0 of model stays empty so that the index is the slot number. Slot 1 starts with 41, 37
    // down to 1 and slot 2 with 42, 38 down to 2.
    for (int s = 1; s <= 2; ++s) {
        std::vector<Rec> records;
        for (int n = 40 + s; n >= 1; n -= 4) {
            model[s].push_back(n);
            records.push_back({TokyoEntry(n)});
        }
        slot(5, records, s);
    }
    unsigned seed = 11;
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int i = 0; i < 300; ++i) {
        const int s = next() % 3 == 0 ? 1 : 2;
        // The target changes in the middle of the run on purpose, with no ApplyRemovals in
        // between. Calling merge() here would clear the pending removals after each entry and miss
        // the situation under test.
        run.targetSlot = s;
        const int n = static_cast<int>(next() % 50) + 1;
        const bool flagged = next() % 4 == 0;
        MergeEntry(run, TokyoEntry(n, flagged), MergeParamsOf(5));
        std::vector<int>& m = model[s];
        const auto at = std::find_if(m.begin(), m.end(), [&](int v) { return !(n < v); });
        const bool equal = at != m.end() && *at == n;
        if (flagged && equal) m.erase(at);
        else if (!flagged && !equal) m.insert(at, n);
    }
    // A single call has to take out the pending records of both slots, not just those of the
    // current target.
    ApplyRemovals(run);
    for (int s = 1; s <= 2; ++s) {
        std::vector<std::string> expected;
        for (int v : model[s]) expected.push_back(TokyoEntry(v));
        EXPECT_EQ(texts(s), expected) << "slot " << s;
    }
}
