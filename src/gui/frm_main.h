// The main window: an MDI parent with the menu bar, the toolbar above the child windows and
// the status bar below them.
#pragma once

#include <QMainWindow>
#include <QMap>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/app/commands.h"
#include "core/app/program_state.h"
#include "core/platform/instance_lock.h"
#include "gui/busy_state.h"

class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QAction;

namespace trovel::gui {

class PrintCommands;
class StatusBar;
class ToolBar;
class frmChild;

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(ProgramState& state);
    ~frmMain() override;

    // The state of the run, which the windows and dialogs of the program work on.
    ProgramState& state() const { return state_; }

    // The load handler. False when this instance must end at once (another one runs).
    bool Form_Load(const std::vector<std::string>& args);

    // Runs a command of the menu bar or the toolbar.
    void runCommand(Cmd command);

    // ClearHelpText: empties the help line and hides the toolbar tip.
    void ClearHelpText();
    void showHelpText(const QString& text);

    // Views of document slots.
    bool createChild(int slot);
    void destroyChild(int slot);
    frmChild* child(int slot) const;
    QMdiSubWindow* subWindow(int slot) const;
    int childState(int slot) const;
    void setChildState(int slot, int state);

    // Applies UpdateCommandStates, the counters and the recent-file items.
    void applyCommandStates();
    void showCounters();
    void refreshRecent();
    void applyChildFont();

    StatusBar* statusPanel() const { return status_; }
    ToolBar* toolPanel() const { return toolbar_; }
    QMdiArea* mdiArea() const { return mdi_; }
    QAction* action(Cmd command) const { return actions_.value(static_cast<int>(command)); }
    QMenu* topMenu(int i) const { return menus_[static_cast<std::size_t>(i)]; }
    bool startupFinished() const { return startupFinished_; }
    // True while the hand-over key is polled (SecondStart 0).
    bool handOverPolling() const { return handOver_.isActive(); }

    // Busy while a command, a modal question or dialog, or the reopening at start runs; a file
    // handed over by a second start waits until it is idle. Long work that starts outside
    // runCommand enters it with a BusyState::Scope.
    BusyState& busy() { return busy_; }

    // The printing commands with the printer of the run.
    PrintCommands& printCommands() { return *print_; }

    // Window arrangement: the windows that are not minimised one above another (Qt::Vertical)
    // or side by side (Qt::Horizontal), sharing the client area; minimised ones in rows along
    // its bottom.
    void tile(Qt::Orientation stacking);
    // The windows that are not minimised in the standard size (or what fits the client area),
    // each one title bar lower and further right than the one before, the active one on top.
    void cascade();
    void arrangeIcons();

    // For measuring: called once FinishStartup has run.
    std::function<void()> onStartupFinished;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Files dropped on the window are opened, and logs among them imported.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void rebuildWindowMenu();
    void startTimer_Timer();
    void reopenAtStart();
    void FinishStartup();
    void handOverTimer_Timer();
    void setTopMenusEnabled(bool enabled);

    // The menu handlers whose work lies in the window itself.
    void mnuEditCopy_Click();
    void mnuSetToolC_Click();
    void mnuSetStatasC_Click();
    void mnuSetWavC_Click();
    void mnuSetOther_Click();
    void mnuSetWav_Click();
    // Lays the toolbar out again by ToolbarLayout, shown while ToolVis is on.
    void relayoutToolbar();
    void mnuWinIcon_Click();
    void mnuSetLib_Click();
    void mnuSearch_Click(int kind);
    // What each command of the menus and the toolbar does.
    std::map<Cmd, std::function<void()>> commands_;

    ProgramState& state_;
    QMdiArea* mdi_;
    ToolBar* toolbar_;
    StatusBar* status_;
    std::vector<QMenu*> menus_;
    QMap<int, QAction*> actions_;
    QAction* recentSeparator_ = nullptr;
    QAction* recent_[5] = {};
    QAction* windowListSeparator_ = nullptr;
    std::vector<QAction*> windowList_;
    std::map<int, QMdiSubWindow*> children_;
    std::unique_ptr<InstanceLock> lock_;
    BusyState busy_;
    std::unique_ptr<PrintCommands> print_;
    QTimer handOver_;
    bool handOverDeferred_ = false;  // a poll found the program busy
    std::string commandLine_;
    bool startupFinished_ = false;
};

}  // namespace trovel::gui
