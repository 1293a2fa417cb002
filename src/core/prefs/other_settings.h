// The dialog "その他の設定" without widgets: eleven on/off options that have no dialog of their
// own, edited as working copies and stored together on OK.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "core/prefs/settings.h"

namespace trovel {

constexpr int kOtherOptionCount = 11;

struct OtherOption {
    const char* text;  // the check box's text, UTF-8, with its access letter A..K
    const char* key;   // its key of section "Settei"
    int Settings::*member;
};

// The options in the order of the dialog's boxes (and of their keys when stored).
const std::array<OtherOption, kOtherOptionCount>& OtherOptions();

class OtherSettingsModel {
public:
    // Each box ticked when its setting is not 0.
    explicit OtherSettingsModel(const Settings& settings);

    bool checked(int index) const { return checked_[static_cast<std::size_t>(index)]; }
    // A box was clicked into the state `ticked`: OK is enabled from then on.
    void click(int index, bool ticked);
    bool okEnabled() const { return okEnabled_; }

    // OK: the eleven states become the settings (1 or 0) and their keys are written to QX.INI
    // at `iniPath` in the order of the boxes. The error text when the file could not be written
    // (the settings have changed all the same). The caller then starts the hand-over polling
    // when SecondStart is 0 and stops it otherwise.
    std::optional<std::string> accept(Settings& settings, const std::string& iniPath) const;

private:
    std::array<bool, kOtherOptionCount> checked_{};
    bool okEnabled_ = false;
};

}  // namespace trovel
