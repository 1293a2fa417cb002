/*
 * Asks which networks a download list is made for, under which file names and in which directory.
 * Each change of a check box or text goes straight into the DownloadListModel, and updateOk() then
 * asks the model whether OK may be pressed. OK and the browse button call the model, and the
 * directory it then holds is copied back into its box. The dialog closes on OK only when the
 * model's accept() reports success.
 */
#include "gui/frm_macro.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/dialog_convention.h"
#include "gui/help_window.h"
#include "gui/overwrite_line_edit.h"
#include "gui/text.h"
#include "gui/twips.h"

namespace trovel::gui {

frmMacro::frmMacro(ProgramState& state, QWidget* parent)
    : QDialog(parent), model_(state.docs, state.settings, state.sounds)
{
    setWindowTitle(QString::fromUtf8("ﾀﾞｳﾝﾛｰﾄﾞﾘｽﾄ(AUTOMATE用)作成"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    frames_[0] = new QGroupBox(QString::fromUtf8("作成するﾈｯﾄ(&N)"), this);
    frames_[1] = new QGroupBox(QString::fromUtf8("ﾌｧｲﾙ(&F)"), this);
    frames_[2] = new QGroupBox(QString::fromUtf8("出力先ﾃﾞｨﾚｸﾄﾘ(&D)"), this);
    auto* nets = new QVBoxLayout(frames_[0]);
    auto* files = new QVBoxLayout(frames_[1]);
    // The twelve characters of an 8.3 file name, measured in the dialog's font, plus 24 pixels.
    const int nameWidth = fontMetrics().horizontalAdvance("NI960503.DAT") + 24;
    for (int k = 0; k < kDownloadRows; ++k) {
        check_[k] = new QCheckBox(FromUtf8(model_.checkCaption(k)), frames_[0]);
        name_[k] = new OverwriteLineEdit(state.session, FromUtf8(model_.fileName(k)), frames_[1]);
        name_[k]->setMinimumWidth(nameWidth);
        // Each check box stands level with its file name.
        check_[k]->setFixedHeight(name_[k]->sizeHint().height());
        const bool available = model_.available(k);
        // Set before the connections below; clicked is also not sent for setChecked(), so loading
        // does not write the values back into the model.
        check_[k]->setChecked(model_.ticked(k));
        check_[k]->setEnabled(available);
        name_[k]->setEnabled(available);
        nets->addWidget(check_[k]);
        files->addWidget(name_[k]);
        connect(check_[k], &QCheckBox::clicked, this, [this, k](bool on) {
            model_.setTicked(k, on);
            updateOk();
        });
        connect(name_[k], &QLineEdit::textChanged, this, [this, k](const QString& t) {
            model_.setFileName(k, ToStd(t));
            updateOk();
        });
    }

    dir_ = new OverwriteLineEdit(state.session, FromUtf8(model_.directory()), frames_[2]);
    // The cursor at the start makes a long path show its beginning instead of its end.
    dir_->setCursorPosition(0);
    auto* dirBox = new QVBoxLayout(frames_[2]);
    dirBox->addWidget(dir_);
    connect(dir_, &QLineEdit::textChanged, this, [this](const QString& t) {
        model_.setDirectory(ToStd(t));
        updateOk();
    });

    // The text boxes are already connected to updateOk(), which uses ok_. The constructor must
    // therefore not change a text before this button exists.
    ok_ = new QPushButton(QString::fromUtf8("OK(&Y)"), this);
    cancel_ = new QPushButton(QString::fromUtf8("ｷｬﾝｾﾙ(&N)"), this);
    browse_ = new QPushButton(QString::fromUtf8("参照(&S)"), this);
    ok_->setDefault(true);
    ok_->setEnabled(false);
    connect(ok_, &QPushButton::clicked, this, &frmMacro::Command1_Click);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(browse_, &QPushButton::clicked, this, &frmMacro::Command3_Click);

    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(ToPixels(105));  // OK ends at 615 twips, Cancel starts at 720
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    buttons->addStretch(1);
    auto* browseColumn = new QVBoxLayout;
    browseColumn->addStretch(1);
    browseColumn->addWidget(browse_);
    auto* grid = new QGridLayout(this);
    grid->addWidget(frames_[0], 0, 0);
    grid->addWidget(frames_[1], 0, 1);
    grid->addLayout(buttons, 0, 2);
    grid->addWidget(frames_[2], 1, 0, 1, 2);
    grid->addLayout(browseColumn, 1, 2);
    grid->setHorizontalSpacing(12);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    updateOk();
    BindHelpKey(this, 105);
    PlaceOverMain(this);
}

void frmMacro::updateOk() { ok_->setEnabled(model_.okEnabled()); }

// The box is brought up to date even when the model refuses, so the user goes on from the
// directory the model holds. The comparison leaves the box and its cursor alone when nothing
// changed.
void frmMacro::Command1_Click()
{
    const bool done = model_.accept();
    // The directory check may have cut a final "/"; the box shows what was used.
    if (FromUtf8(model_.directory()) != dir_->text()) dir_->setText(FromUtf8(model_.directory()));
    if (done) accept();
}

// setText() sends textChanged, which hands the directory to the model again and refreshes the OK
// button, so updateOk() is not called here.
void frmMacro::Command3_Click()
{
    if (model_.browse()) dir_->setText(FromUtf8(model_.directory()));
}

void frmMacro::ShowModal(ProgramState& state, QWidget* parent)
{
    frmMacro dlg(state, parent);
    dlg.exec();
}

}  // namespace trovel::gui
