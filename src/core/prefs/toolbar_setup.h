// The dialog "ツールバーの設定" without widgets: a working copy of the toolbar layout, the list of
// the buttons on the toolbar (List1, position k showing entry k of the layout) and the list of
// the buttons left off it (List2), and what each button of the dialog does to them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/prefs/settings.h"
#include "core/prefs/toolbar_layout.h"

namespace trovel {

// How a separator shows in List1.
inline constexpr const char* kSeparatorCaption = "  ----------  ";

class ToolbarSetupModel {
public:
    struct Item {
        std::string caption;  // UTF-8, as the list shows it
        int entry;            // the layout value it stands for: a button number or 98
    };

    // `layout` is copied; `captions` are the buttons' captions by number (the recent-file
    // buttons under their current captions).
    ToolbarSetupModel(const ToolbarLayoutEntries& layout, std::vector<std::string> captions);

    const ToolbarLayoutEntries& working() const { return working_; }
    const std::vector<Item>& shown() const { return list1_; }   // List1
    const std::vector<Item>& hidden() const { return list2_; }  // List2
    // The selected positions, -1 for none.
    int shownSelection() const { return sel1_; }
    int hiddenSelection() const { return sel2_; }
    void selectShown(int i);
    void selectHidden(int i);
    // OK is enabled from the first change on.
    bool okEnabled() const { return okEnabled_; }

    // "→(&R)", double-click or Enter in List1: takes the selected item off the toolbar.
    void remove();
    // "←(&L)", double-click or Enter in List2: puts the selected item of List2 on the toolbar,
    // before the selected item of List1, or at its end when none is selected.
    void add();
    // "ｾﾊﾟﾚｰﾄ(&S)": a separator before the selected item of List1.
    void separator();
    // "↑(&U)", "↓(&D)": moves the selected item of List1 by one.
    void up();
    void down();

    // OK: the working copy becomes the toolbar layout and key "ToolBar" is written to QX.INI at
    // `iniPath`. The error text when the file could not be written (the layout has changed all
    // the same). The caller lays the toolbar out again.
    std::optional<std::string> accept(Settings& settings, const std::string& iniPath) const;

private:
    ToolbarLayoutEntries working_;
    std::vector<std::string> captions_;
    std::vector<Item> list1_, list2_;
    int sel1_ = -1, sel2_ = -1;
    bool okEnabled_ = false;

    bool isButton(int entry) const { return entry >= 0 && entry < static_cast<int>(captions_.size()); }
    // Entries k..59 move down by one (entry 60 is lost) and entry k becomes `entry`; the item
    // goes into List1 before position k.
    void insertAt(int k, int entry);
};

}  // namespace trovel
