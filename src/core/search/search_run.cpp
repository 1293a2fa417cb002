/*
 * Runs a search over the data slots in small steps, driven by repeated calls of tick(). The
 * constructor finds the first searchable slot and may hand the matching to SlotMatches. Each
 * step() moves the cursor, ScanSlot and ScanLine, over one record or a stretch without hits, and
 * recordHit() copies a match into the result set of its network. StopFlag at 1 makes the next
 * tick() of an open run ask whether to stop. FinishResults or DiscardResults then settles the
 * result slots.
 */
#include "core/search/search_run.h"

#include <algorithm>
#include <exception>

#include "core/data/doc_table.h"
#include "core/net/network_table.h"
#include "core/platform/host.h"
#include "core/prefs/sound_events.h"
#include "core/search/search_criteria.h"
#include "core/text/codec.h"
#include "core/text/sjis.h"

namespace trovel {

namespace {

std::string MethodText(int code) { return Sj("検索方法:  ") + Sj(SearchKindName(KindOf(code))); }

// The condition as the window and the result's second header line show it.
std::string ConditionText(const SearchRequest& request)
{
    const int code = request.code;
    std::string text = Sj("検索条件:  ") + request.texts[0];
    const int kind = KindOf(code);
    if (IsTextKind(kind)) {
        // Code 11 with the texts "a" and "b" reads "a or b" after the label, code 21 "a and b".
        const char* joiner = code < 20 ? " or " : " and ";
        for (int i = 1; i <= LastTextIndex(request); ++i) text += joiner + request.texts[static_cast<std::size_t>(i)];
    } else if (kind == kSearchDate) {
        text += Sj(code < 20 ? " 以後" : " 以前");
    } else {
        text += Sj(code < 20 ? " 以上" : " 以下");
    }
    return text;
}

}  // namespace

std::string CommandColumn(std::string_view command)
{
    // Cutting first keeps 16 - Len from going negative, which the cast would turn into a huge
    // count. "ls" gets 14 spaces.
    std::string out(sj::Left(command, 16));
    out.append(static_cast<std::size_t>(16 - sj::Len(out)), ' ');
    return out;
}

// matcher_ is built from lastTextIndex_, and members are initialised in the order the class
// declares them, so lastTextIndex_ has to be declared before matcher_.
SearchRun::SearchRun(DocTable& docs, const NetworkTable& nets, const SoundPlayer& sounds, const SearchRequest& request,
                     int workers, bool recordsMatched)
    : docs_(docs), nets_(nets), sounds_(sounds), field_(KindOf(request.code)), method_(MethodText(request.code)),
      condition_(ConditionText(request)), lastTextIndex_(LastTextIndex(request)),
      matcher_(nets, request.code, request.texts, lastTextIndex_), recordsMatched_(recordsMatched)
{
    WaitCursor wait;
    try {
        // The member itself is the loop variable: it stays on the first searchable slot, or one
        // past kMaxDataSlot when there is none, which step() reports. Occupied slots passed on the
        // way count as processed, since countPassed() measures against the totals of docs_.
        for (ScanSlot = 1; ScanSlot <= kMaxDataSlot; ++ScanSlot) {
            if (eligible(ScanSlot)) break;
            const DocSlot& d = docs_[ScanSlot];
            if (d.occupied()) ProcessedLines += d.lineCount();
        }
        if (ScanSlot <= kMaxDataSlot) enterSlot();
        if (ScanSlot <= kMaxDataSlot && !recordsMatched_) {
            std::vector<int> searched;
            for (int s = ScanSlot; s <= kMaxDataSlot; ++s)
                if (eligible(s) && docs_[s].lineCount() > 0) searched.push_back(s);
            // A negative count asks for a number chosen from how many slots there are to search.
            if (workers < 0) workers = SearchWorkers(static_cast<int>(searched.size()));
            matches_ = std::make_unique<SlotMatches>(docs_, matcher_, std::move(searched), workers);
        }
    } catch (const std::exception& e) {
        // If building SlotMatches throws, the run still exists: matches_ stays empty and step()
        // tests each record with matcher_.
        host().message(e.what());
    }
}

std::string SearchRun::hitText() const { return Sj("該当データ数:  ") + std::to_string(HitCount); }

bool SearchRun::eligible(int slot) const
{
    const DocSlot& d = docs_[slot];
    // The order matters: the index is checked before FieldStart gets to use it.
    return d.occupied() && ValidNetIndex(d.netIndex) && FieldStart(nets_, d.netIndex, field_) > 0;
}

void SearchRun::enterSlot()
{
    const DocSlot& d = docs_[ScanSlot];
    slotNet_ = d.netIndex;
    command16_ = CommandColumn(d.command);
    // Null makes step() ask for the hits of the new slot, and nextHit_ is then set from them.
    slotHits_ = nullptr;
    nextHit_ = 0;
}

void SearchRun::close()
{
    matches_.reset();
    closed_ = true;
}

void SearchRun::tick(const TickBudget& budget)
{
    if (closed_) return;
    lastTickLines_ = 0;
    // Tested between steps, so after the answer No the run goes on with the next record.
    if (StopFlag == 1) {
        sounds_.playEvent(kSoundSearchStop);
        if (host().message(kStopQuestion, Buttons::YesNo, Icon::Question) == Answer::No) {
            StopFlag = 0;
        } else {
            matches_.reset();
            if (HitCount > 0 && host().message(kKeepResultsQuestion, Buttons::YesNo, Icon::Question) == Answer::Yes)
                results_ = FinishResults(docs_, nets_, method_, condition_);
            else DiscardResults(docs_);
            close();
            return;
        }
    }
    const auto deadline = std::chrono::steady_clock::now() + budget.time;
    long long sinceClock = 0;
    for (;;) {
        const long long before = lastTickLines_;
        // step() gets what is left of the line budget, so passing over a long stretch without hits
        // cannot exceed maxLines.
        if (!step(budget.maxLines - lastTickLines_) || lastTickLines_ >= budget.maxLines) break;
        // The clock is read after the first line and then every 128 lines or so.
        sinceClock += lastTickLines_ - before;
        if (before == 0 || sinceClock >= 128) {
            sinceClock = 0;
            if (std::chrono::steady_clock::now() >= deadline) break;
        }
    }
}

void SearchRun::countPassed(long long records)
{
    ProcessedLines += records;
    lastTickLines_ += records;
    // The total is read afresh on each call, and the cap keeps the display within 100 even if it
    // is below the records already counted.
    const int p = sj::Percent(ProcessedLines, docs_.totals().lineCount);
    percent_ = p > 100 ? 100 : p;
}

bool SearchRun::step(long long room)
{
    if (ScanSlot > kMaxDataSlot) {
        // No open window has the searched column.
        host().message(kNoColumnMessage, Buttons::Ok, Icon::Critical);
        StopFlag = 1;
        return false;
    }
    // ScanLine holds the 1-based number of the record last dealt with, so it moves on first, and
    // the record is then lines()[ScanLine - 1].
    ++ScanLine;
    const DocSlot* d = &docs_[ScanSlot];
    while (ScanLine > d->lineCount()) {
        // On to the next slot that is searched; the records of the others are passed over.
        // (An empty slot that is searched is passed over by this loop too.)
        for (;;) {
            if (++ScanSlot > kMaxDataSlot) {
                matches_.reset();
                results_ = FinishResults(docs_, nets_, method_, condition_);
                sounds_.playEvent(kSoundSearchEnd);
                // close() follows at once, so this StopFlag does not bring up the stop question: a
                // closed run returns from tick() before looking at it.
                StopFlag = 1;
                close();
                completed_ = true;
                return false;
            }
            if (eligible(ScanSlot)) break;
            const DocSlot& other = docs_[ScanSlot];
            if (other.occupied()) ProcessedLines += other.lineCount();
        }
        ScanLine = 1;
        enterSlot();
        d = &docs_[ScanSlot];
    }

    if (!slotHits_ && matches_) {
        // When this gives null, the record is tested directly and the next step asks again. Hits
        // are sorted 0-based indexes, so those already passed must be skipped: at ScanLine 6 with
        // hits 2, 5, 9 the search for 5 sets nextHit_ to 1.
        slotHits_ = matches_->of(ScanSlot);
        if (slotHits_)
            nextHit_ = static_cast<std::size_t>(std::lower_bound(slotHits_->begin(), slotHits_->end(), ScanLine - 1) -
                                                slotHits_->begin());
    }
    bool hit;
    if (slotHits_) {
        // The records before the next hit are passed over together.
        const std::vector<int>& hits = *slotHits_;
        const long long next = nextHit_ < hits.size() ? hits[nextHit_] + 1 : d->lineCount() + 1;
        if (next > ScanLine) {
            const long long last = std::min(next - 1, ScanLine - 1 + std::min<long long>(room, d->lineCount()));
            const long long passed = last - ScanLine + 1;
            ScanLine = static_cast<int>(last);
            countPassed(passed);
            return true;
        }
        ++nextHit_;
        hit = true;
    } else {
        // With recordsMatched_ set, every record of a searched slot is a hit, and the constructor
        // builds no SlotMatches.
        hit = recordsMatched_ || matcher_.matches(d->lines()[ScanLine - 1], slotNet_);
    }
    countPassed(1);
    if (hit) {
        recordHit();
        // recordHit() sets the flag when no result slot is free.
        if (StopFlag == 1) return false;
    }
    return true;
}

void SearchRun::recordHit()
{
    const auto isSet = [&](int s) { return docs_[s].state() == SlotState::Searching && docs_[s].netIndex == slotNet_; };
    // The set of the previous hit is tried first, then the other sets being filled, then a free
    // slot. Data slots of the same network therefore share one set.
    if (!isSet(ResultSlot)) {
        int found = 0;
        for (int s = kMinResultSlot; s <= -1 && found == 0; ++s)
            if (isSet(s)) found = s;
        for (int s = kMinResultSlot; s <= -1 && found == 0; ++s) {
            if (docs_[s].occupied()) continue;
            docs_.release(s);  // a free slot, emptied of anything left behind
            docs_.setState(s, SlotState::Searching);
            docs_[s].netIndex = slotNet_;
            found = s;
        }
        if (found == 0) {
            host().message(kNoFreeSlotMessage, Buttons::Ok, Icon::Critical);
            StopFlag = 1;
            return;
        }
        ResultSlot = found;
    }
    DocSlot& r = docs_[ResultSlot];
    // A full set drops further hits of its network without a word.
    if (r.lineCount() >= kMaxRecords) return;
    ++HitCount;
    hitText_.assign(command16_);
    hitText_ += docs_[ScanSlot].lines()[ScanLine - 1];
    docs_.appendRecord(ResultSlot, hitText_);
    // Both link lists grow along with the set's lines, so that each result line can be traced to
    // its data slot and 1-based line there.
    r.linkSlot.push_back(ScanSlot);
    r.linkLine.push_back(ScanLine);
}

// Finds the sets by the Searching state recordHit() gave them and returns the opened ones in
// ascending slot order, ready for OpenSearchResults.
std::vector<int> FinishResults(DocTable& docs, const NetworkTable& nets, const std::string& msg1,
                               const std::string& msg2)
{
    std::vector<int> sets;
    for (int s = kMinResultSlot; s <= -1; ++s) {
        DocSlot& d = docs[s];
        if (d.state() != SlotState::Searching) continue;
        if (!ValidNetIndex(d.netIndex)) {
            docs.release(s);
            continue;
        }
        docs.open(s);
        d.msg1 = msg1;
        d.msg2 = msg2;
        d.path.clear();
        d.captionName = nets[d.netIndex].name;
        d.captionLabel = Sj("検索結果");
        // A result has never been saved.
        d.changed = true;
        d.topLine = 1;
        d.selRow = 0;
        sets.push_back(s);
    }
    return sets;
}

// Result slots in any other state are left alone.
void DiscardResults(DocTable& docs)
{
    for (int s = kMinResultSlot; s <= -1; ++s)
        if (docs[s].state() == SlotState::Searching) docs.release(s);
}

}  // namespace trovel
