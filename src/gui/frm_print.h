// The printing window frmPrint: "しばらくお待ち下さい。" in bold, a percentage bar whose text
// shows white where the bar covers it, and the stop button 中止(&S). A timer drives the print
// run, each tick printing for about 10 ms; Escape and the close box act as the stop button.
#pragma once

#include <QDialog>
#include <chrono>
#include <memory>

#include "core/app/program_state.h"
#include "core/data/print_run.h"

class QLabel;
class QPushButton;
class QTimer;

namespace trovel::gui {

class PercentBar;

class frmPrint : public QDialog {
    Q_OBJECT
public:
    // Loads the window for printing the document of `slot` in `copies` copies to `out` and
    // places it over the main window; printing starts with the timer once it is shown.
    frmPrint(ProgramState& state, int slot, int copies, PrintOutput& out, QWidget* parent = nullptr);
    ~frmPrint() override;

    PrintRun& run() { return *run_; }
    QLabel* Label1() const { return label1_; }
    PercentBar* Picture1() const { return bar_; }
    QPushButton* Command1() const { return command1_; }
    QTimer* timer() const { return timer_; }

    // One timer tick: a step of the run, the caption and the bar when they changed, and
    // closing at its end.
    void Timer1_Timer();
    // The stop button.
    void Command1_Click();

    // What one tick may print: about 10 ms of lines.
    PrintBudget tickBudget{std::chrono::milliseconds(10)};

protected:
    void showEvent(QShowEvent* event) override;
    // Escape and the close box come here: they ask to stop, as the stop button does.
    void reject() override;

private:
    void showProgress();

    std::unique_ptr<PrintRun> run_;
    QLabel* label1_ = nullptr;
    PercentBar* bar_ = nullptr;
    QPushButton* command1_ = nullptr;
    QTimer* timer_ = nullptr;
    int shownChanges_ = 0;
    bool inTick_ = false;
};

}  // namespace trovel::gui
