// The desktop program's Host: real message boxes and dialogs, the status bar's progress box,
// sounds, the wait cursor and the document windows of the main window.
#pragma once

#include <QObject>
#include <memory>
#include <vector>

#include "core/platform/host.h"
#include "core/prefs/dir_picker.h"
#include "gui/busy_state.h"

class QWidget;
class QSoundEffect;

namespace trovel::gui {

class frmMain;

class QtHost : public Host {
public:
    QtHost();
    ~QtHost() override;
    void setMainWindow(frmMain* w) { main_ = w; }

    Answer message(const std::string& text, Buttons buttons, Icon icon, int defaultButton,
                   const std::string& title) override;
    std::optional<std::string> inputBox(const std::string& prompt, const std::string& title,
                                        const std::string& initial) override;
    std::optional<std::string> openFiles(const FileDialogRequest& request) override;
    std::optional<std::string> saveFile(const FileDialogRequest& request) override;
    std::optional<std::string> pickDirectory(const std::string& initialDir) override;

    void progressShow() override;
    void progressSet(int percent) override;
    void progressFinish() override;
    void playSound(const std::string& file) override;
    void beginWait() override;
    void endWait() override;
    void repaintWindows() override;
    Placement screenTwips() override;
    Placement mainPlacement() override;
    Placement mainInner() override;

    bool viewCreate(int slot) override;
    void viewClose(int slot) override;
    void viewTitleChanged(int slot) override;
    void viewHeadingChanged(int slot) override;
    void viewRedraw(int slot) override;
    int viewWindowState(int slot) override;
    void viewSetWindowState(int slot, int state) override;
    void countersChanged() override;
    void commandStatesChanged() override;
    void recentFilesChanged() override;
    bool libraryInfo(int slot) override;

private:
    QWidget* parentWidget() const;
    // The main window's busy state, which every question and dialog of the Host enters while
    // it is shown; null without a main window.
    BusyState* busy() const;
    frmMain* main_ = nullptr;
    // The picker's memory of the drives while no main window holds the program's state.
    DriveDirectories lastDirectories_;
    std::unique_ptr<QSoundEffect> sound_;  // the sound playing, if any
    int waitDepth_ = 0;
};

// The file-type list of the file dialogs, entries 1..7.
QStringList FileDialogFilters();

}  // namespace trovel::gui
