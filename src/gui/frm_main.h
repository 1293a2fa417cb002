// The main window: an MDI parent that holds the child windows of data files.
#pragma once

#include <QMainWindow>

class QMdiArea;

namespace trovel::gui {

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    frmMain();

    // The load handler: defaults, settings and the window's placement.
    void Form_Load();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QMdiArea* mdi_;
};

}  // namespace trovel::gui
