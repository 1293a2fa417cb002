// The About box: the program icon, its name and version, an engraved line and an OK button. A
// 100 ms timer bounces the icon around the dialog. The controls are named Image1 (the icon),
// Label1, Label2, cmdOK and Timer1.
#pragma once

#include <QDialog>

#include "core/app/about_bounce.h"

class QLabel;
class QPushButton;
class QTimer;

namespace trovel::gui {

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);

    // Shows the About box modally over the main window.
    static void ShowModal(QWidget* parent);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    // One step of the icon; called by the timer.
    virtual void MoveIcon();

private:
    // The timer's handler: moves the icon; an error shows its text and stops the timer.
    void Timer1_Timer();

    QLabel* Image1_;
    QLabel* Label1_;
    QLabel* Label2_;
    QPushButton* cmdOK_;
    QTimer* Timer1_;
    AboutBounce bounce_;
};

}  // namespace trovel::gui
