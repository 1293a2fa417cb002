/*
 * Edits a working copy of the toolbar layout through two lists, the items on the bar and the
 * buttons left over. Item i of list1_ stands for entry i of working_, so each edit changes both in
 * the same way. Removing a button moves it to list2_ and adding one takes it from there, while
 * gaps exist only on the bar. Edits enable OK, and accept stores the working copy.
 */
#include "core/prefs/toolbar_setup.h"

#include <algorithm>

#include "core/platform/profile.h"

namespace trovel {

namespace {

// One less than the number of entries, which leaves room for the end mark.
constexpr int kMaxShown = 60;

}  // namespace

ToolbarSetupModel::ToolbarSetupModel(const ToolbarLayoutEntries& layout, std::vector<std::string> captions)
    : working_(layout), captions_(std::move(captions))
{
    // Indexed by button number, as captions_ is; buttons not marked by the loop go to list2_ in
    // number order.
    std::vector<bool> onBar(captions_.size(), false);
    for (int entry : working_) {
        if (entry == kLayoutEnd) break;
        if (isButton(entry)) {
            list1_.push_back({captions_[static_cast<std::size_t>(entry)], entry});
            onBar[static_cast<std::size_t>(entry)] = true;
        } else if (entry == kLayoutGap) {
            list1_.push_back({kSeparatorCaption, entry});
        } else {
            // A number that names no button (a hand-edited file) keeps its place, shown as the
            // number, so that each position still stands for its entry.
            list1_.push_back({std::to_string(entry), entry});
        }
    }
    for (std::size_t n = 0; n < captions_.size(); ++n)
        if (!onBar[n]) list2_.push_back({captions_[n], static_cast<int>(n)});
}

void ToolbarSetupModel::selectShown(int i) { sel1_ = i >= 0 && i < static_cast<int>(list1_.size()) ? i : -1; }

void ToolbarSetupModel::selectHidden(int i) { sel2_ = i >= 0 && i < static_cast<int>(list2_.size()) ? i : -1; }

void ToolbarSetupModel::remove()
{
    const int i = sel1_;
    // Positions from 59 on are not removed.
    if (i < 0 || i >= 59) return;
    // The end mark moves along: removing position 1 from 14,98,0,99 gives 14,0,99.
    for (int j = i; j < 60; ++j) working_[static_cast<std::size_t>(j)] = working_[static_cast<std::size_t>(j + 1)];
    // The freed last entry ends the layout, so that a layout without an end (all 61 entries
    // used) does not gain a button there.
    working_[60] = kLayoutEnd;
    const Item item = list1_[static_cast<std::size_t>(i)];
    // Gaps and numbers that name no button are dropped.
    if (isButton(item.entry)) {
        // Before List2's selected item, which stays selected; or at its end.
        if (sel2_ >= 0) list2_.insert(list2_.begin() + sel2_++, item);
        else list2_.push_back(item);
    }
    list1_.erase(list1_.begin() + i);
    // The item that moved up into the place is now selected, or none if the last one was removed.
    sel1_ = i < static_cast<int>(list1_.size()) ? i : -1;
    okEnabled_ = true;
}

void ToolbarSetupModel::insertAt(int k, int entry)
{
    // Runs from the top down so that no entry is overwritten before it is copied. Entry 60 is
    // lost, so callers must have fewer than 60 items shown; the end mark then moves to entry 60 at
    // most.
    for (int j = 59; j >= k; --j) working_[static_cast<std::size_t>(j + 1)] = working_[static_cast<std::size_t>(j)];
    working_[static_cast<std::size_t>(k)] = entry;
    list1_.insert(
        list1_.begin() + k,
        {entry == kLayoutGap ? std::string(kSeparatorCaption) : captions_[static_cast<std::size_t>(entry)], entry});
}

void ToolbarSetupModel::add()
{
    if (sel2_ < 0 || static_cast<int>(list1_.size()) >= kMaxShown) return;
    const int j = sel2_;
    const int button = list2_[static_cast<std::size_t>(j)].entry;
    if (sel1_ >= 0) {
        insertAt(sel1_, button);
        ++sel1_;  // the selected item moved down with the insertion and stays selected
    } else {
        // Without a selection the button goes to the end. m is at most 59 here, so the end mark
        // fits at m + 1.
        const int m = static_cast<int>(list1_.size());
        working_[static_cast<std::size_t>(m)] = button;
        working_[static_cast<std::size_t>(m + 1)] = kLayoutEnd;
        list1_.push_back({captions_[static_cast<std::size_t>(button)], button});
    }
    list2_.erase(list2_.begin() + j);
    sel2_ = j < static_cast<int>(list2_.size()) ? j : -1;
    okEnabled_ = true;
}

void ToolbarSetupModel::separator()
{
    // A gap goes above the selected item, so it needs a selection, unlike add.
    if (sel1_ < 0 || static_cast<int>(list1_.size()) >= kMaxShown) return;
    insertAt(sel1_, kLayoutGap);
    ++sel1_;
    okEnabled_ = true;
}

void ToolbarSetupModel::up()
{
    const int i = sel1_;
    if (i <= 0 || i >= 60) return;
    std::swap(working_[static_cast<std::size_t>(i - 1)], working_[static_cast<std::size_t>(i)]);
    std::swap(list1_[static_cast<std::size_t>(i - 1)], list1_[static_cast<std::size_t>(i)]);
    sel1_ = i - 1;
    okEnabled_ = true;
}

void ToolbarSetupModel::down()
{
    const int i = sel1_;
    // The last shown item stays put, as its lower neighbour in working_ is the end mark and a swap
    // would cut it off the bar.
    if (i < 0 || i >= 59 || i + 1 >= static_cast<int>(list1_.size())) return;
    std::swap(working_[static_cast<std::size_t>(i)], working_[static_cast<std::size_t>(i + 1)]);
    std::swap(list1_[static_cast<std::size_t>(i)], list1_[static_cast<std::size_t>(i + 1)]);
    sel1_ = i + 1;
    okEnabled_ = true;
}

std::optional<std::string> ToolbarSetupModel::accept(Settings& settings, const std::string& iniPath) const
{
    settings.ToolbarLayout = working_;
    ProfileFile ini = ProfileFile::Load(iniPath);
    // Only the "ToolBar" key is named for storing, though the whole settings object is passed.
    StoreSettingKeys(settings, ini, "Settei", {"ToolBar"});
    std::string error;
    if (!ini.save(&error)) return error;
    return std::nullopt;
}

}  // namespace trovel
