// The directory picker "出力先ﾃﾞｨﾚｸﾄﾘ": the widgets over the DirPicker model. The directory
// list opens an entry on double click or Enter (Enter on the current directory confirms); a
// single click only highlights. Browsing changes the process's current directory.
#pragma once

#include <QDialog>
#include <memory>
#include <string>
#include <vector>

#include "core/platform/host.h"
#include "core/prefs/dir_picker.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace trovel::gui {

class frmDir : public QDialog {
    Q_OBJECT
public:
    // Loads the dialog in the process's current directory. `drives` are mount paths; by default
    // the ready volumes of the system.
    explicit frmDir(DriveDirectories& lastDirs, QWidget* parent = nullptr,
                    std::vector<std::string> drives = ReadyDrives());
    ~frmDir() override;

    // Shows the dialog modally and returns the chosen directory, "" when cancelled.
    static std::string Pick(DriveDirectories& lastDirs, QWidget* parent);

    // "/" and the mount path of every ready volume that holds files, pseudo file systems and
    // the system's run-time mounts left out; "/" first, the others sorted.
    static std::vector<std::string> ReadyDrives();

    const DirPicker& model() const { return model_; }

    void accept() override;
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::unique_ptr<WaitCursor> loadWait_;  // the hourglass while the dialog loads
    DirPicker model_;
    QLabel* lblCurrent_;
    QListWidget* Dir1_;
    QComboBox* Drive1_;
    QPushButton* cmdOk_;
    QPushButton* cmdCancel_;

    void Dir1_Open(int row);
    void Drive1_Change(int index);
    // Shows the model's list, current directory and drive.
    void refresh();
    // The current directory in its label, shortened in the middle when it is too wide.
    void showCurrent();
};

}  // namespace trovel::gui
