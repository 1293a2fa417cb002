// The library information dialog "ライブラリ情報変更": the network, Command, Msg1 and Msg2 of a
// document.
#pragma once

#include <QDialog>

#include "core/app/program_state.h"
#include "core/data/library_info.h"

class QComboBox;

namespace trovel::gui {

class OverwriteLineEdit;

class frmNetSet : public QDialog {
    Q_OBJECT
public:
    frmNetSet(ProgramState& state, QWidget* parent, int slot);
    // Shows the dialog modally for a slot; true when it was confirmed.
    static bool ShowModal(ProgramState& state, QWidget* parent, int slot);

    QComboBox* Combo1() const { return combo_; }
    OverwriteLineEdit* Text1(int i) const { return text_[i]; }

private:
    void fillNames();
    void Command1_Click();
    void Command3_Click();

    ProgramState& state_;
    LibraryInfoModel model_;
    QComboBox* combo_;
    OverwriteLineEdit* text_[3];
};

}  // namespace trovel::gui
