// The mark change dialog "マーク変更": the from-state, the to-state with its preview, and the
// scope, over the MarkChangeModel. Each state's option is drawn in the colour of its rows.
#pragma once

#include <QDialog>

#include "core/app/program_state.h"
#include "core/marks/mark_change.h"

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace trovel::gui {

class frmMark : public QDialog {
    Q_OBJECT
public:
    // Loads the dialog for the current window and places it over the main window.
    explicit frmMark(ProgramState& state, QWidget* parent = nullptr);
    // Shows the dialog modally.
    static void ShowModal(ProgramState& state, QWidget* parent);

    const MarkChangeModel& model() const { return model_; }
    QGroupBox* Frame1(int i) const { return frames_[i]; }
    QRadioButton* Option1(int state) const { return from_[state]; }
    QRadioButton* Option2(int state) const { return to_[state]; }
    QRadioButton* Option3(int scope) const { return scope_[scope]; }
    QPushButton* Command1() const { return ok_; }
    QPushButton* Command2() const { return cancel_; }

private:
    // Shows the model: captions with their counts, the chosen options and the enabling.
    void refresh();

    const Settings& settings_;
    MarkChangeModel model_;
    QGroupBox* frames_[3];
    QRadioButton* from_[3];
    QRadioButton* to_[3];
    QRadioButton* scope_[2];
    QPushButton* ok_;
    QPushButton* cancel_;
    bool refreshing_ = false;
};

}  // namespace trovel::gui
