// The criteria dialog of the search, frmNetSearch: five strings, a date, or a size or count,
// with the condition, for a kind 1..6. OK hands on the search (its code the kind raised by 10
// or 20); Cancel, Escape and the close box hand on nothing.
#pragma once

#include <QDialog>
#include <optional>

#include "core/app/program_state.h"
#include "core/search/search_criteria.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace trovel::gui {

class OverwriteLineEdit;

class frmNetSearch : public QDialog {
    Q_OBJECT
public:
    // The boxes follow the insert mode of `session`.
    frmNetSearch(Session& session, int kind, QWidget* parent = nullptr);
    // Shows the dialog modally for a kind 1..6; the search when it was confirmed.
    static std::optional<SearchRequest> ShowModal(ProgramState& state, QWidget* parent, int kind);

    const NetSearchModel& model() const { return model_; }
    // Frame1 strings, Frame2 date, Frame3 size or count, Frame4 condition.
    QGroupBox* Frame(int n) const { return frames_[n - 1]; }
    OverwriteLineEdit* Text1(int i) const { return text1_[i]; }
    OverwriteLineEdit* Text2() const { return text2_; }
    OverwriteLineEdit* Text3() const { return text3_; }
    QLabel* Label1() const { return label1_; }
    QRadioButton* Option1(int i) const { return option1_[i]; }
    QPushButton* Command1() const { return command1_; }
    QPushButton* Command2() const { return command2_; }

    // The OK button.
    void Command1_Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void build(Session& session);

    NetSearchModel model_;
    QGroupBox* frames_[4] = {};
    OverwriteLineEdit* text1_[5] = {};
    OverwriteLineEdit* text2_ = nullptr;
    OverwriteLineEdit* text3_ = nullptr;
    QLabel* label1_ = nullptr;
    QRadioButton* option1_[2] = {};
    QPushButton* command1_ = nullptr;
    QPushButton* command2_ = nullptr;
};

}  // namespace trovel::gui
