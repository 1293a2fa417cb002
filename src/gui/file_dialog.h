// The program's file dialogs: Qt's own dialog with the file-type list of the main window, a
// Help button when the command has a help topic, a name with "*" or "?" that opens what it
// matches, and columns wide enough for their Japanese headings and values.
#pragma once

#include <QFileDialog>

#include "core/platform/host.h"

class QAbstractButton;

namespace trovel::gui {

class FileDialog : public QFileDialog {
    Q_OBJECT
public:
    FileDialog(QWidget* parent, const FileDialogRequest& request);

    // The pattern (a full path) that the user typed and confirmed in an open dialog; "" when
    // files were chosen.
    const QString& typedPattern() const { return pattern_; }
    // The Help button; null for a dialog without a help topic.
    QAbstractButton* helpButton() const { return help_; }

    void accept() override;

private:
    // The name typed in the file-name box when it is a pattern, made a full path; else "".
    QString patternTyped() const;
    void widenColumns();

    QString pattern_;
    QAbstractButton* help_ = nullptr;
};

}  // namespace trovel::gui
