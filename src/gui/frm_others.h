// The dialog "その他の設定": eleven option boxes in the frame "設定(&S)"; OK, enabled once a box
// was clicked, stores them.
#pragma once

#include <QDialog>
#include <array>

#include "core/app/program_state.h"
#include "core/prefs/other_settings.h"

class QCheckBox;
class QGroupBox;
class QPushButton;

namespace trovel::gui {

class frmOthers : public QDialog {
    Q_OBJECT
public:
    frmOthers(ProgramState& state, QWidget* parent);
    // Shows the dialog modally; true when the options were stored.
    static bool ShowModal(ProgramState& state, QWidget* parent);

    const OtherSettingsModel& model() const { return model_; }
    QCheckBox* Check1(int i) const { return check_[static_cast<std::size_t>(i)]; }
    QGroupBox* Frame1() const { return frame_; }
    QPushButton* Command1() const { return ok_; }

private:
    void Command1_Click();

    ProgramState& state_;
    OtherSettingsModel model_;
    QGroupBox* frame_;
    std::array<QCheckBox*, kOtherOptionCount> check_{};
    QPushButton* ok_;
};

}  // namespace trovel::gui
