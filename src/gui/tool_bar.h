// The toolbar: the picture buttons of the layout, drawn on the panel, with the press
// behaviour of push buttons, a caption tip beside the button and its help text in the status
// bar.
#pragma once

#include <QLabel>
#include <QPixmap>
#include <QWidget>
#include <array>
#include <functional>
#include <vector>

#include "core/app/program_state.h"
#include "core/app/toolbar_model.h"

namespace trovel::gui {

class ToolBar : public QWidget {
    Q_OBJECT
public:
    ToolBar(ProgramState& state, QWidget* parent);

    // Places the buttons by ToolbarLayout.
    void layoutButtons();
    // Re-reads every button's enabled state.
    void refreshStates();
    // Start-up finished: buttons react from now on.
    void setStartupFinished(bool done) { startupFinished_ = done; }
    void hideTip() { tip_->hide(); }
    const QLabel* tip() const { return tip_; }
    // The frame of button n in panel pixels (empty when not laid out).
    QRect frameRect(int n) const;

signals:
    void commandRequested(int button);
    void helpText(const QString& text);  // "" clears it

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void leaveEvent(QEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    ProgramState& state_;
    int buttonAt(const QPoint& p) const;
    void showTipFor(int n);

    std::vector<PlacedButton> placed_;
    std::array<bool, kButtonCount> enabled_{};
    ToolbarPress press_;
    QLabel* tip_;
    int tipButton_ = -1;
    bool startupFinished_ = false;
    qreal artScale_ = 1.0;
    std::array<QPixmap, kButtonCount> icons_, greys_;
    QPixmap raised_, sunken_;
};

}  // namespace trovel::gui
