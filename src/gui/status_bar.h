// The status bar: the help line, the progress box over it while files are read or written,
// the three counters and the insert/overwrite indicator.
#pragma once

#include <chrono>

#include <QLabel>
#include <QWidget>
#include <string>

#include "core/app/program_state.h"

namespace trovel::gui {

// The progress box: white, filled in blue from the left, with the percentage centred; the part
// of the text over the blue fill is drawn white, the rest blue.
class ProgressBox : public QWidget {
    Q_OBJECT
public:
    explicit ProgressBox(QWidget* parent);
    void setPercent(int percent);
    int percent() const { return percent_; }
    QString text() const { return QString::number(percent_) + "%"; }
    // Draws the box now, while the event loop waits for the operation that shows its progress,
    // but no more often than a screen shows frames: within a frame's time of the last drawing,
    // the box is drawn by the next pass of the event loop, or by a later change.
    void draw();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int percent_ = 0;
    std::chrono::steady_clock::time_point drawn_;  // when the box was last painted
};

class StatusBar : public QWidget {
    Q_OBJECT
public:
    StatusBar(ProgramState& state, QWidget* parent);

    void setHelpText(const QString& text);
    QString helpText() const { return help_->text(); }
    // ClearHelpText's part here; the main window also hides the toolbar tip.
    void clearHelpText() { setHelpText({}); }

    // The counters: position, saved marks, new marks.
    void setCounters(const std::string& row, const std::string& saved, const std::string& fresh);
    QString counterText(int i) const { return counters_[i]->text(); }
    void refreshIndicator();
    QString indicatorText() const { return indicator_->text(); }
    void applyColours();

    // The progress box of long operations; each step repaints at once.
    void progressShow();
    void progressSet(int percent);
    void progressFinish();
    ProgressBox* progressBox() const { return progress_; }

    QLabel* helpLine() const { return help_; }
    QLabel* counter(int i) const { return counters_[i]; }
    QLabel* indicator() const { return indicator_; }

signals:
    // The pointer moved over a part that shows no help text (ClearHelpText also hides the tip).
    void helpCleared();

protected:
    void resizeEvent(QResizeEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    void relayout();
    ProgramState& state_;
    QLabel* help_;
    ProgressBox* progress_;
    QLabel* counters_[3];
    QLabel* indicator_;
};

}  // namespace trovel::gui
