// The dialog "ツールバーの設定": which toolbar buttons show, in which order and with which gaps,
// edited on a working copy of the layout and laid out at once on OK.
#pragma once

#include <QDialog>
#include <functional>

#include "core/app/program_state.h"
#include "core/prefs/toolbar_setup.h"

class QListWidget;
class QPushButton;

namespace trovel::gui {

class frmToolBarS : public QDialog {
    Q_OBJECT
public:
    // `relayout` lays the toolbar out again after OK stored the layout.
    frmToolBarS(ProgramState& state, QWidget* parent, std::function<void()> relayout);
    static void ShowModal(ProgramState& state, QWidget* parent, std::function<void()> relayout);

    const ToolbarSetupModel& model() const { return model_; }
    QListWidget* List1() const { return list1_; }
    QListWidget* List2() const { return list2_; }
    QPushButton* Command(const char* name) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Runs one of the model's operations and shows the lists again.
    void apply(void (ToolbarSetupModel::*operation)());
    void refresh();
    void cmdOk_Click();

    ProgramState& state_;
    ToolbarSetupModel model_;
    std::function<void()> relayout_;
    QListWidget* list1_;
    QListWidget* list2_;
    QPushButton* ok_;
    bool refreshing_ = false;
};

}  // namespace trovel::gui
