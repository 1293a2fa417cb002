// The sounds dialog in its two styles (setting WavPro): "サウンドの設定", with an event list and a
// file list to browse folders and drives in, and "ｻｳﾝﾄﾞのﾌﾟﾛﾊﾟﾃｨ", a tab with the event list, a
// drop-down list of wave files, a browse button and a preview with play and stop buttons.
#pragma once

#include <QDialog>
#include <QTimer>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/app/program_state.h"
#include "core/prefs/sound_setup.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace trovel::gui {

class frmSounds : public QDialog {
    Q_OBJECT
public:
    // The browse dialog of the tabbed style: a title and the folder to start in give the chosen
    // wave file, or nothing when cancelled.
    using Browser = std::function<std::optional<std::string>(const QString& title, const std::string& dir)>;

    // `drives` are the mount paths the list style offers; by default the ready volumes.
    frmSounds(ProgramState& state, QWidget* parent, std::vector<std::string> drives = {});
    // Shows the dialog modally (a load error first); true when it was confirmed.
    static bool ShowModal(ProgramState& state, QWidget* parent);

    const SoundSetupModel& model() const { return model_; }
    void setBrowser(Browser browser) { browser_ = std::move(browser); }

    // The event list (List1, or List3 in the tabbed style), the list style's file list and
    // folder label, the tabbed style's drop-down list, picture and buttons (null in the other
    // style).
    QListWidget* events() const { return events_; }
    QListWidget* List2() const { return files_; }
    QLabel* folderLabel() const { return folder_; }
    QCheckBox* Check1() const { return enable_; }
    QComboBox* Combo1() const { return combo_; }
    QTabWidget* tabs() const { return tabs_; }
    QLabel* preview() const { return preview_; }
    QToolButton* playButton() const { return play_; }
    QToolButton* stopButton() const { return stop_; }
    QPushButton* button(const char* name) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildListStyle();
    void buildTabbedStyle();
    QPushButton* addButton(const char* name, const char* caption);
    void eventChosen(int row);
    // The event list's double click or Enter: the test, or in the tabbed style the play button.
    void eventActivated();
    void fileOpened(int row);
    void startPlay();
    void stopPlay();
    void browse();
    void cmdOk_Click();
    // Shows the model's list with its selection and folder, and the play state.
    void refreshFiles();
    void refreshPlay();
    void showFolder();

    ProgramState& state_;
    SoundSetupModel model_;
    Browser browser_;
    QListWidget* events_ = nullptr;
    QListWidget* files_ = nullptr;
    QLabel* folder_ = nullptr;
    QCheckBox* enable_ = nullptr;
    QComboBox* combo_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QLabel* preview_ = nullptr;
    QToolButton* play_ = nullptr;
    QToolButton* stop_ = nullptr;
    QTimer playDelay_;   // the 100 ms that let the pressed play button be drawn
    QTimer playLength_;  // the sound's length, after which the buttons return to idle
};

}  // namespace trovel::gui
