/*
 * Pages through the networks with a scroll bar and shows each one in the same fourteen text boxes
 * and six check boxes. Edits go straight into the model's working copies, so moving to another
 * network keeps them and Cancel simply drops them. showNetwork fills the boxes with taking_
 * cleared, because setText raises the same textChanged signal as typing. OK hands the copies to
 * the program state and the settings path in one step, then refreshes the window captions.
 */
#include "gui/frm_net_add.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "core/data/library_info.h"
#include "core/platform/host.h"
#include "gui/dialog_convention.h"
#include "gui/help_window.h"
#include "gui/overwrite_line_edit.h"
#include "gui/text.h"

namespace trovel::gui {

frmNetAdd::frmNetAdd(ProgramState& state, QWidget* parent) : QDialog(parent), state_(state), model_(state.networks)
{
    setWindowTitle(QString::fromUtf8("使用ネットの追加"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    frame_ = new QGroupBox(this);
    auto* grid = new QGridLayout(frame_);
    // Box 0 is the name and box 1 the heading; boxes 2 to 7 hold the start positions and 8 to 13
    // the lengths of the six fields. Field f = 2 therefore owns boxes 4 and 10, and the model
    // knows it as field 3, since it counts fields from 1.
    for (int i = 0; i < 14; ++i) {
        text_[i] = new OverwriteLineEdit(state.session, frame_);
        const int index = i;
        if (i >= 2) {
            text_[i]->setMaxLength(4);
            text_[i]->setFixedWidth(fontMetrics().horizontalAdvance("00000") + 12);
        }
        text_[i]->setKeyFilter([index](QChar c, const QString& current) {
            return NetAddModel::AcceptsKey(index, c.unicode(), static_cast<int>(current.size()));
        });
        connect(text_[i], &QLineEdit::textChanged, this, [this, index](const QString& t) {
            if (taking_) model_.textChanged(index, ToStd(t));
        });
    }
    auto* name = new QLabel(QString::fromUtf8("ネット名："), frame_);
    name->setBuddy(text_[0]);
    auto* heading = new QLabel(QString::fromUtf8("タイトル："), frame_);
    heading->setBuddy(text_[1]);
    grid->addWidget(name, 0, 0);
    grid->addWidget(text_[0], 0, 1, 1, 2);
    grid->addWidget(heading, 1, 0);
    text_[1]->setMinimumWidth(fontMetrics().horizontalAdvance(QString(60, QChar('0'))));
    grid->addWidget(text_[1], 1, 1, 1, 2);
    grid->addWidget(new QLabel(QString::fromUtf8("スタート位置"), frame_), 2, 1);
    grid->addWidget(new QLabel(QString::fromUtf8("文字数"), frame_), 2, 2);
    const char* const fields[6] = {"データ名：",       "登録者ID：", "登録日：",
                                   "ファイルサイズ：", "参照回数：", "ファイル名："};
    for (int f = 0; f < 6; ++f) {
        check_[f] = new QCheckBox(QString::fromUtf8(fields[f]), frame_);
        grid->addWidget(check_[f], 3 + f, 0);
        grid->addWidget(text_[2 + f], 3 + f, 1, Qt::AlignLeft);
        grid->addWidget(text_[8 + f], 3 + f, 2, Qt::AlignLeft);
        // setChecked does not emit clicked, so showNetwork can set the ticks without running this.
        // The two texts go along so that the model gets what the boxes hold at the moment of the
        // click.
        connect(check_[f], &QCheckBox::clicked, this, [this, f](bool ticked) {
            text_[2 + f]->setEnabled(ticked);
            text_[8 + f]->setEnabled(ticked);
            model_.checkClicked(f + 1, ticked, ToStd(text_[2 + f]->text()), ToStd(text_[8 + f]->text()));
        });
    }
    scroll_ = new QScrollBar(Qt::Horizontal, this);
    scroll_->setRange(1, 10);
    scroll_->setPageStep(1);
    // setRange has already moved the value from 0 to 1 before this connection exists, so the first
    // network has to be loaded by the explicit showNetwork(1) below.
    connect(scroll_, &QScrollBar::valueChanged, this, &frmNetAdd::showNetwork);

    auto* ok = new QPushButton(QString::fromUtf8("OK(&Y)"), this);
    auto* cancel = new QPushButton(QString::fromUtf8("ｷｬﾝｾﾙ(&N)"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &frmNetAdd::Command1_Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(scroll_, 1);
    buttons->addSpacing(12);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* top = new QVBoxLayout(this);
    top->addWidget(frame_);
    top->addLayout(buttons);
    showNetwork(1);
    BindHelpKey(this, 102);
    setFixedSize(sizeHint());
    PlaceOverMain(this);
}

void frmNetAdd::showNetwork(int v)
{
    taking_ = false;
    model_.show(v);
    frame_->setTitle(FromUtf8(model_.frameCaption()));
    for (int i = 0; i < 14; ++i) {
        text_[i]->setText(FromUtf8(model_.boxText(i)));
        text_[i]->setCursorPosition(0);  // a long heading shows from its start
    }
    for (int f = 0; f < 6; ++f) {
        const bool on = model_.fieldOn(f + 1);
        check_[f]->setChecked(on);
        text_[2 + f]->setEnabled(on);
        text_[8 + f]->setEnabled(on);
    }
    taking_ = true;
}

void frmNetAdd::Command1_Click()
{
    {
        // The inner block ends the wait cursor before the dialog closes. An error from accept is
        // reported but does not keep the dialog open, and the captions are refreshed in either
        // case.
        WaitCursor wait;
        const std::optional<std::string> error = model_.accept(state_.networks, state_.paths.IniPath);
        UpdateCaptionsAfterNetworkChange(state_.docs, state_.networks);
        if (error) host().message(*error);
    }
    accept();
}

void frmNetAdd::ShowModal(ProgramState& state, QWidget* parent)
{
    frmNetAdd dlg(state, parent);
    dlg.exec();
}

}  // namespace trovel::gui
