// The add-network dialog "使用ネットの追加": name, heading and column layout of all ten
// networks, edited as working copies and stored on OK.
#pragma once

#include <QDialog>

#include "core/app/program_state.h"
#include "core/net/net_add_model.h"

class QCheckBox;
class QGroupBox;
class QScrollBar;

namespace trovel::gui {

class OverwriteLineEdit;

class frmNetAdd : public QDialog {
    Q_OBJECT
public:
    frmNetAdd(ProgramState& state, QWidget* parent);
    static void ShowModal(ProgramState& state, QWidget* parent);

    NetAddModel& model() { return model_; }
    QScrollBar* HScroll1() const { return scroll_; }
    QGroupBox* Frame1() const { return frame_; }
    OverwriteLineEdit* Text1(int i) const { return text_[i]; }
    QCheckBox* Check1(int i) const { return check_[i]; }

private:
    void showNetwork(int v);
    // OK: the networks are stored and the open windows follow them.
    void Command1_Click();

    ProgramState& state_;
    NetAddModel model_;
    QGroupBox* frame_;
    OverwriteLineEdit* text_[14];
    QCheckBox* check_[6];
    QScrollBar* scroll_;
    bool taking_ = false;  // changes of the boxes are taken over only while set
};

}  // namespace trovel::gui
