// The download-list dialog "ﾀﾞｳﾝﾛｰﾄﾞﾘｽﾄ(AUTOMATE用)作成": a check box and a file name for each
// built-in network, the output directory with its browse button, over the DownloadListModel.
#pragma once

#include <QDialog>

#include "core/app/program_state.h"
#include "core/marks/download_list.h"

class QCheckBox;
class QGroupBox;
class QPushButton;

namespace trovel::gui {

class OverwriteLineEdit;

class frmMacro : public QDialog {
    Q_OBJECT
public:
    // Loads the dialog from the open windows and places it over the main window.
    explicit frmMacro(ProgramState& state, QWidget* parent = nullptr);
    // Shows the dialog modally.
    static void ShowModal(ProgramState& state, QWidget* parent);

    const DownloadListModel& model() const { return model_; }
    QGroupBox* Frame1(int i) const { return frames_[i]; }
    QCheckBox* Check1(int row) const { return check_[row]; }
    OverwriteLineEdit* Text1(int row) const { return name_[row]; }
    OverwriteLineEdit* Text2() const { return dir_; }
    QPushButton* Command1() const { return ok_; }
    QPushButton* Command2() const { return cancel_; }
    QPushButton* Command3() const { return browse_; }

private:
    void Command1_Click();
    void Command3_Click();
    void updateOk();

    DownloadListModel model_;
    QGroupBox* frames_[3];
    QCheckBox* check_[kDownloadRows];
    OverwriteLineEdit* name_[kDownloadRows];
    OverwriteLineEdit* dir_;
    QPushButton* ok_;
    QPushButton* cancel_;
    QPushButton* browse_;
};

}  // namespace trovel::gui
