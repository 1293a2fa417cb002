// The title logo window, shown at start until the files of the last run are reopened and one
// second has passed, whichever comes later.
#pragma once

#include <QWidget>
#include <functional>

#include "core/app/startup.h"

namespace trovel::gui {

class frmStart : public QWidget {
    Q_OBJECT
public:
    // reopen runs the reopening of files; finish runs once both timers are done (the logo is
    // closed first).
    frmStart(QWidget* mainWindow, std::function<void()> reopen, std::function<void()> finish);

    // Shows the logo and starts its two timers.
    void start();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void handshake();
    LogoHandshake handshake_;
    std::function<void()> reopen_;
    std::function<void()> finish_;
};

}  // namespace trovel::gui
