// The progress window of the search, frmSelect "検索中": the method, the condition, the number
// of hits and a percentage bar whose text shows white where the bar covers it, with the stop
// button 中止(&S). A 1 ms timer drives the run, each tick working for about 10 ms. The close box
// and Escape act as the stop button. Minimised, the window's caption shows the percentage.
#pragma once

#include <QDialog>
#include <QString>
#include <memory>

#include "core/app/program_state.h"
#include "core/search/search_run.h"

class QLabel;
class QPushButton;
class QTimer;

namespace trovel::gui {

// Picture1(0) with the bar Picture1(1) and the two labels Label1(0) (blue) and Label1(1)
// (white, inside the bar): the part of the text the bar covers is drawn white.
class PercentBar : public QWidget {
    Q_OBJECT
public:
    PercentBar(double scale, QWidget* parent);
    void setPercent(int percent, const QString& text);
    const QString& text() const { return text_; }
    // The width of the blue bar in pixels.
    int barWidth() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    double scale_;
    int percent_ = 0;
    QString text_ = QStringLiteral("0%");
};

class frmSelect : public QDialog {
    Q_OBJECT
public:
    // Loads the window for a search and places it; the run starts with the timer once the
    // window is shown.
    frmSelect(ProgramState& state, const SearchRequest& request, QWidget* parent = nullptr);
    ~frmSelect() override;

    SearchRun& run() { return *run_; }
    // Label1(2) method, Label1(3) condition, Label1(4) hits.
    QLabel* Label1(int i) const { return labels_[i - 2]; }
    PercentBar* Picture1() const { return bar_; }
    QPushButton* Command1() const { return command1_; }
    QTimer* timer() const { return timer_; }

    // One timer tick: a step of the run, the texts it changed, and closing at its end.
    void Timer_Timer();
    // The stop button.
    void Command1_Click();
    // Shows the run's hit count and, when it changed, its percentage (and the minimised
    // caption).
    void showProgress();

protected:
    void showEvent(QShowEvent* event) override;
    // The close box and Escape come here: they ask to stop, as the stop button does.
    void reject() override;

private:
    void finish();

    Settings& settings_;
    std::unique_ptr<SearchRun> run_;
    QLabel* labels_[3] = {};
    PercentBar* bar_ = nullptr;
    QPushButton* command1_ = nullptr;
    QTimer* timer_ = nullptr;
    QString shownPercent_ = QStringLiteral("0%");
    bool inTick_ = false;
};

}  // namespace trovel::gui
