/*
 * Prints a document copy by copy in timer ticks, each running step() until the budget is spent or
 * a copy ends. record_ and copy_ carry the position from tick to tick, and jobOpen_ tells whether
 * the output has a job to end or abort. A confirmed stop, the end of the last copy or an exception
 * sets closed_, after which ticks do nothing.
 */
#include "core/data/print_run.h"

#include <algorithm>
#include <exception>

#include "core/data/column_heading.h"
#include "core/prefs/sound_table.h"
#include "core/text/codec.h"
#include "core/text/sjis.h"

namespace trovel {

std::vector<std::string> PrintHeading(const DocTable& docs, const NetworkTable& nets, int slot)
{
    const DocSlot& d = docs[slot];
    std::vector<std::string> lines;
    lines.push_back(Sj("ネット名：") + nets.name(d.netIndex) + std::string(8, ' ') + Sj("ファイル名：") +
                    d.captionLabel);
    if (!d.msg1.empty()) lines.push_back(d.msg1);
    if (!d.msg2.empty()) lines.push_back(d.msg2);
    lines.push_back(ColumnHeading(docs, nets, slot));
    return lines;
}

PrintRun::PrintRun(const DocTable& docs, const NetworkTable& nets, const SoundPlayer& sounds, Host& host, int slot,
                   int copies, PrintOutput& out)
    : docs_(docs), nets_(nets), sounds_(sounds), host_(host), slot_(slot), copies_(std::max(1, copies)), out_(out)
{ }

std::string PrintRun::caption() const
{
    return "印刷中 - (" + std::to_string(copy_) + "部目/全" + std::to_string(copies_) + "部)";
}

void PrintRun::tick(const PrintBudget& budget)
{
    if (closed_) return;
    lastTickLines_ = 0;
    try {
        if (stopRequested_) {
            sounds_.playEvent(kSoundPrintStop);
            if (host_.message(kPrintStopQuestion, Buttons::YesNo, Icon::Critical) == Answer::Yes) {
                endJob();
                closed_ = true;
                return;
            }
            // After a No the request is forgotten and this same tick goes on printing.
            stopRequested_ = false;
        }
        const auto deadline = std::chrono::steady_clock::now() + budget.time;
        while (step()) {
            if (lastTickLines_ >= budget.maxLines || std::chrono::steady_clock::now() >= deadline) break;
        }
    } catch (const std::exception& e) {
        // When beginJob() itself threw, jobOpen_ is still false and there is no job to abort.
        if (jobOpen_) out_.abortJob();
        jobOpen_ = false;
        closed_ = true;
        host_.message(e.what());
    }
}

bool PrintRun::step()
{
    const DocSlot& d = docs_[slot_];
    const int count = d.lineCount();
    ++record_;
    // A document without records gets here at once, so no job is begun and endJob() does nothing.
    if (record_ > count) {
        endJob();
        if (copy_ < copies_) {
            ++copy_;
            // The next step() then sees record 1 and begins a new job with its own heading.
            record_ = 0;
        } else {
            closed_ = true;
            completed_ = true;
            sounds_.playEvent(kSoundPrintEnd);
        }
        return false;
    }
    if (record_ == 1) {
        out_.beginJob();
        jobOpen_ = true;
        for (const std::string& line : PrintHeading(docs_, nets_, slot_)) print(line);
    }
    print(d.lines()[record_ - 1]);
    // Progress runs over all copies: record 50 of 200 in copy 2 of 2 is 250 of 400, 62.5, shown as
    // 62.
    const int p =
        sj::Percent(static_cast<long long>(copy_ - 1) * count + record_, static_cast<long long>(count) * copies_);
    if (p != percent_) {
        percent_ = p;
        ++percentChanges_;
    }
    return true;
}

void PrintRun::print(std::string_view line)
{
    out_.printLine(line);
    ++lastTickLines_;
}

void PrintRun::endJob()
{
    if (!jobOpen_) return;
    // Cleared before the call, so that a throw from out_.endJob() does not lead tick() to abort
    // the job as well.
    jobOpen_ = false;
    out_.endJob();
}

}  // namespace trovel
