// The mark change dialog "マーク変更" without widgets: every mark of one state (the from-state)
// becomes another state (the to-state), in the current data window or in every data window.
//
// The dialog shows, for each state, its name and a count: the from-options count the marks of
// the scope as they are, the to-options preview the counts after the change.
#pragma once

#include <array>
#include <string>

#include "core/data/doc_table.h"
#include "core/prefs/sound_events.h"

namespace trovel {

enum class MarkScope { AllWindows = 0, ThisWindow = 1 };

// "未マーク", "既在マーク", "新規マーク".
const char* MarkStateName(Mark state);
// The caption of an option: state name, " (", count, "個)", e.g. "新規マーク (3個)".
std::string MarkOptionCaption(Mark state, long long count);

class MarkChangeModel {
public:
    using Counts = std::array<long long, 3>;  // indexed by Mark

    // Loads the dialog for the current slot: a data window starts with the scope "this
    // window", any other current window with "all windows", which is then the only scope. The
    // from-state is "既在マーク" (so the to-state is "未マーク").
    MarkChangeModel(DocTable& docs, const SoundPlayer& sounds);

    MarkScope scope() const { return scope_; }
    bool thisWindowEnabled() const { return thisWindowEnabled_; }
    // Ignored for "this window" while that option is disabled.
    void setScope(MarkScope scope);

    Mark from() const { return from_; }
    Mark to() const { return to_; }
    // Choosing a from-state also chooses the to-state: "既在マーク" after "未マーク", else
    // "未マーク"; the from-state itself cannot be the to-state.
    void setFrom(Mark state);
    // Ignored when the state is the from-state.
    void setTo(Mark state);
    bool toEnabled(Mark state) const { return state != from_; }

    // The numbers of unmarked, saved and new records in the scope.
    Counts fromCounts() const;
    // The preview: the from-counts with the from-state's count moved to the to-state.
    Counts toCounts() const;
    std::string fromCaption(Mark state) const;
    std::string toCaption(Mark state) const;

    // OK: every record of the scope in the from-state gets the to-state, the counters follow,
    // each changed window's title gets its "*", every window in scope and every result window
    // is redrawn, the counters of the status bar are refreshed and the sound MarkChange plays.
    // Returns the number of records changed. The dialog closes afterwards.
    long long accept();

private:
    DocTable& docs_;
    const SoundPlayer& sounds_;
    MarkScope scope_ = MarkScope::AllWindows;
    bool thisWindowEnabled_ = false;
    int slot_ = 0;  // the current slot when the dialog was loaded
    Mark from_ = kSavedMark;
    Mark to_ = kUnmarked;
};

}  // namespace trovel
