/*
 * Answers the core's Host calls with Qt dialogs and with calls to the main window. Dialog calls
 * hold a BusyState::Scope until they return, and pass a cancelled dialog on as an empty optional.
 * The view, counter and progress calls are forwarded to the main window; while none is set they do
 * nothing or return a neutral value, so the Host can be used before the window exists. Window
 * positions and sizes are handed out in twips, converted from Qt's pixels.
 */
#include "gui/qt_host.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QMdiArea>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSoundEffect>
#include <QUrl>
#include <QWidget>

#include "core/platform/filespec.h"
#include "gui/file_dialog.h"
#include "gui/frm_child.h"
#include "gui/frm_dir.h"
#include "gui/frm_main.h"
#include "gui/frm_net_set.h"
#include "gui/help_window.h"
#include "gui/status_bar.h"
#include "gui/text.h"
#include "gui/twips.h"
#include <unistd.h>

namespace trovel::gui {

namespace {

const char* kProgramTitle = "Trovel for Windows";

QMessageBox::Icon ToQt(Icon icon)
{
    switch (icon) {
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::Exclamation: return QMessageBox::Warning;
    case Icon::Information: return QMessageBox::Information;
    case Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

QtHost::QtHost() = default;
QtHost::~QtHost() = default;

QWidget* QtHost::parentWidget() const { return main_; }

// A null result is passed straight to BusyState::Scope by the dialog methods, which therefore also
// run without a main window.
BusyState* QtHost::busy() const { return main_ ? &main_->busy() : nullptr; }

QStringList FileDialogFilters()
{
    // Each pattern matches without regard to the case of letters, as on the system the file
    // types come from.
    auto anyCase = [](const QString& pattern) {
        QString out;
        // Letters become a bracket pair and other characters stay: "*.txt" turns into
        // "*.[tT][xX][tT]", and "qx*.dat" into "[qQ][xX]*.[dD][aA][tT]".
        for (QChar c : pattern) out += c.isLetter() ? QString("[%1%2]").arg(c.toLower()).arg(c.toUpper()) : QString(c);
        return out;
    };
    const char* const entries[7][2] = {
        {"ﾃｷｽﾄﾌｧｲﾙ(*.TXT)", "*.txt"},     {"ﾄﾞｷｭﾒﾝﾄﾌｧｲﾙ(*.DOC)", "*.doc"}, {"ﾃﾞｰﾀﾌｧｲﾙ(*.DAT)", "*.dat"},
        {"ﾛｸﾞﾌｧｲﾙ(*.LOG)", "*.log"},      {"環境ﾌｧｲﾙ(*.INI)", "*.ini"},    {"すべてのﾌｧｲﾙ (*.*)", "*"},
        {"消去ﾌｧｲﾙ(QX*.DAT)", "qx*.dat"},
    };
    // The order of the table is the order of the list, so moving an entry changes the number by
    // which a file type is known.
    QStringList out;
    for (const auto& e : entries) out << QString::fromUtf8(e[0]) + " (" + anyCase(QString::fromUtf8(e[1])) + ")";
    return out;
}

Answer QtHost::message(const std::string& text, Buttons buttons, Icon icon, int defaultButton, const std::string& title)
{
    // The scope covers the whole method, so the program counts as busy until the answer is known.
    BusyState::Scope asking(busy());
    QMessageBox box(ToQt(icon), title.empty() ? QString::fromUtf8(kProgramTitle) : FromUtf8(title), FromUtf8(text),
                    QMessageBox::NoButton, parentWidget());
    struct Choice {
        QString caption;
        QMessageBox::ButtonRole role;
        Answer answer;
    };
    // The order matters twice: defaultButton counts in it from 1, and the last entry is also the
    // answer to Escape.
    std::vector<Choice> choices;
    switch (buttons) {
    case Buttons::Ok: choices = {{"OK", QMessageBox::AcceptRole, Answer::Ok}}; break;
    case Buttons::OkCancel:
        choices = {{"OK", QMessageBox::AcceptRole, Answer::Ok},
                   {QString::fromUtf8("ｷｬﾝｾﾙ"), QMessageBox::RejectRole, Answer::Cancel}};
        break;
    case Buttons::YesNo:
        choices = {{QString::fromUtf8("はい(&Y)"), QMessageBox::YesRole, Answer::Yes},
                   {QString::fromUtf8("いいえ(&N)"), QMessageBox::NoRole, Answer::No}};
        break;
    case Buttons::YesNoCancel:
        choices = {{QString::fromUtf8("はい(&Y)"), QMessageBox::YesRole, Answer::Yes},
                   {QString::fromUtf8("いいえ(&N)"), QMessageBox::NoRole, Answer::No},
                   {QString::fromUtf8("ｷｬﾝｾﾙ"), QMessageBox::RejectRole, Answer::Cancel}};
        break;
    }
    // Runs parallel to choices: the button at an index stands for the answer at the same index.
    std::vector<QPushButton*> pushed;
    for (const Choice& c : choices) pushed.push_back(box.addButton(c.caption, c.role));
    // Turns the number counted from 1 into an index: 2 gives index 1, the second button. Zero, a
    // negative number or one beyond the buttons shown falls back to the first.
    const std::size_t def = defaultButton >= 1 && static_cast<std::size_t>(defaultButton) <= pushed.size()
                                ? static_cast<std::size_t>(defaultButton - 1)
                                : 0;
    box.setDefaultButton(pushed[def]);
    // Escape answers like the last button of a question (No or Cancel), or OK.
    box.setEscapeButton(pushed.back());
    box.exec();
    for (std::size_t i = 0; i < pushed.size(); ++i)
        if (box.clickedButton() == pushed[i]) return choices[i].answer;
    // Reached when none of these buttons was clicked; it gives the same answer as Escape.
    return choices.back().answer;
}

// The result is one string in the format of FormatFileSpec: a typed pattern, the full path of a
// single file, or a folder followed by bare names when several files are chosen.
std::optional<std::string> QtHost::openFiles(const FileDialogRequest& request)
{
    BusyState::Scope asking(busy());
    auto dlg = std::make_unique<FileDialog>(parentWidget(), request);
    dlg->setAcceptMode(QFileDialog::AcceptOpen);
    dlg->setFileMode(request.multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    if (dlg->exec() != QDialog::Accepted) return std::nullopt;
    // A typed pattern goes before the selection, which is not looked at in that case.
    if (!dlg->typedPattern().isEmpty()) return FormatFileSpec(ToStd(dlg->typedPattern()));
    const QStringList files = dlg->selectedFiles();
    if (files.isEmpty()) return std::nullopt;
    if (files.size() == 1) return FormatFileSpec(ToStd(files.front()));
    std::vector<std::string> names;
    for (const QString& f : files) names.push_back(ToStd(QFileInfo(f).fileName()));
    // The folder is taken from the first file alone and stands for the whole list, since the names
    // were stripped of theirs above.
    return FormatFileSpec(ToStd(QFileInfo(files.front()).absolutePath()), names);
}

std::optional<std::string> QtHost::saveFile(const FileDialogRequest& request)
{
    BusyState::Scope asking(busy());
    auto dlg = std::make_unique<FileDialog>(parentWidget(), request);
    dlg->setAcceptMode(QFileDialog::AcceptSave);
    dlg->setFileMode(QFileDialog::AnyFile);
    // The path goes back as the dialog gives it, without the FormatFileSpec step that openFiles
    // uses.
    if (dlg->exec() != QDialog::Accepted || dlg->selectedFiles().isEmpty()) return std::nullopt;
    return ToStd(dlg->selectedFiles().front());
}

std::optional<std::string> QtHost::pickDirectory(const std::string& initialDir)
{
    BusyState::Scope asking(busy());
    // The picker starts in the process's current directory.
    if (!initialDir.empty() && ::chdir(initialDir.c_str()) != 0) {
        // An unusable starting folder leaves the current directory as it is.
    }
    // Taken by reference, so what the picker remembers lands in the session, or in this object
    // while there is no main window.
    DriveDirectories& lastDirs = main_ ? main_->state().session.LastDirectories : lastDirectories_;
    const std::string picked = frmDir::Pick(lastDirs, parentWidget());
    // The picker reports a cancelled choice as an empty string, which becomes no value here.
    if (picked.empty()) return std::nullopt;
    return picked;
}

std::optional<std::string> QtHost::inputBox(const std::string& prompt, const std::string& title,
                                            const std::string& initial)
{
    BusyState::Scope asking(busy());
    QInputDialog box(parentWidget());
    box.setWindowTitle(title.empty() ? QString::fromUtf8(kProgramTitle) : FromUtf8(title));
    box.setLabelText(FromUtf8(prompt));
    box.setTextValue(FromUtf8(initial));
    // The buttons as the program's message boxes name them.
    box.setOkButtonText(QStringLiteral("OK"));
    box.setCancelButtonText(QString::fromUtf8("ｷｬﾝｾﾙ"));
    // Cancel gives no value, while OK on an empty box gives an empty string; callers can tell the
    // two apart.
    if (box.exec() != QDialog::Accepted) return std::nullopt;
    return ToStd(box.textValue());
}

void QtHost::playSound(const std::string& file)
{
    // Without an audio device a sound effect can only complain, on every play; it stays silent.
    if (QMediaDevices::audioOutputs().isEmpty()) return;
    // A new sound replaces the one still playing. A sound effect that failed stays failed, so
    // each play gets a fresh one.
    sound_.reset();
    sound_ = std::make_unique<QSoundEffect>();
    QSoundEffect* raw = sound_.get();
    raw->setSource(QUrl::fromLocalFile(FromUtf8(file)));
    // Loading may finish after this method has returned, so playing waits for the Ready status.
    // With raw as the context object the connection ends with the effect, and a replaced sound
    // cannot be started late.
    QObject::connect(raw, &QSoundEffect::statusChanged, raw, [raw] {
        if (raw->status() == QSoundEffect::Ready) raw->play();
    });
    // The source may have been ready before the connection was made; no signal would follow then,
    // so the status is tested once directly.
    if (raw->status() == QSoundEffect::Ready) raw->play();
}

void QtHost::beginWait()
{
    // Waits can be nested, and only the outermost pair touches the cursor. Two begins push one
    // override cursor, and the second end takes it off.
    if (waitDepth_++ == 0) QApplication::setOverrideCursor(Qt::WaitCursor);
}

void QtHost::endWait()
{
    // An end without a begin is ignored, so the count does not go below 0 and later pairs still
    // match.
    if (waitDepth_ > 0 && --waitDepth_ == 0) QApplication::restoreOverrideCursor();
}

void QtHost::repaintWindows()
{
    // The toolbar, the status bar and the child windows are the main window's descendants.
    if (main_) main_->repaint();
}

void QtHost::progressShow()
{
    if (main_) main_->statusPanel()->progressShow();
}

void QtHost::progressSet(int percent)
{
    if (main_) main_->statusPanel()->progressSet(percent);
}

void QtHost::progressFinish()
{
    if (main_) main_->statusPanel()->progressFinish();
}

Placement QtHost::screenTwips()
{
    // The main window's own screen comes first, then the primary one. With no screen at all a size
    // of 1024 by 768 is assumed.
    const QScreen* s = main_ && main_->screen() ? main_->screen() : QGuiApplication::primaryScreen();
    const QRect r = s ? s->geometry() : QRect(0, 0, 1024, 768);
    return {0, 0, ToTwips(r.width()), ToTwips(r.height()), 0};
}

Placement QtHost::mainPlacement()
{
    if (!main_) return {};
    // While the window is maximized or minimized, normalGeometry keeps the size it returns to, so
    // that size is reported and not the one on screen.
    const QRect g = main_->normalGeometry().isValid() ? main_->normalGeometry() : main_->geometry();
    // 0 is normal, 1 minimized and 2 maximized. Minimized is tested first, because a maximized
    // window that was minimized can report both.
    const int state = main_->isMinimized() ? 1 : main_->isMaximized() ? 2 : 0;
    // The position of the frame, as the start places the window by it.
    const QPoint frame = g.topLeft() - (main_->geometry().topLeft() - main_->frameGeometry().topLeft());
    // Position and size have different bases: the position includes the frame, the size does not.
    // With a frame 8 pixels wide at the left and 30 high at the top, contents at (208, 230) give
    // (200, 200).
    return {ToTwips(frame.x()), ToTwips(frame.y()), ToTwips(g.width()), ToTwips(g.height()), state};
}

// Combines two rectangles: the position is that of the main window's contents, the size that of
// the area for the child windows.
Placement QtHost::mainInner()
{
    if (!main_) return {};
    const QRect g = main_->geometry();
    const QRect inner = main_->mdiArea()->geometry();
    return {ToTwips(g.x()), ToTwips(g.y()), ToTwips(inner.width()), ToTwips(inner.height()), 0};
}

// Without a main window the creation counts as successful, so a document can be opened with no
// view.
bool QtHost::viewCreate(int slot) { return main_ ? main_->createChild(slot) : true; }

void QtHost::viewClose(int slot)
{
    if (main_) main_->destroyChild(slot);
}

void QtHost::viewTitleChanged(int slot)
{
    // The slot may have no child window, so the pointer is tested as well; the same holds for the
    // heading and redraw calls below.
    if (frmChild* c = main_ ? main_->child(slot) : nullptr) c->refreshTitle();
}

void QtHost::viewHeadingChanged(int slot)
{
    if (frmChild* c = main_ ? main_->child(slot) : nullptr) c->refreshHeading();
}

void QtHost::viewRedraw(int slot)
{
    if (frmChild* c = main_ ? main_->child(slot) : nullptr) c->redraw();
}

// Without a main window the state is 0, the value mainPlacement uses for a normal window.
int QtHost::viewWindowState(int slot) { return main_ ? main_->childState(slot) : 0; }

void QtHost::viewSetWindowState(int slot, int state)
{
    if (main_) main_->setChildState(slot, state);
}

void QtHost::countersChanged()
{
    if (main_) main_->showCounters();
}

void QtHost::commandStatesChanged()
{
    if (main_) main_->applyCommandStates();
}

void QtHost::recentFilesChanged()
{
    if (main_) main_->refreshRecent();
}

bool QtHost::libraryInfo(int slot)
{
    BusyState::Scope asking(busy());
    // The test of main_ must stand first, as the dialog works on the state held by that window.
    // Without one the answer is false and no dialog appears.
    return main_ && frmNetSet::ShowModal(main_->state(), parentWidget(), slot);
}

}  // namespace trovel::gui
