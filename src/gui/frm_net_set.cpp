/*
 * Edits the network name, the command and the two messages of the document in one slot, with the
 * network picked from a drop-down list. The constructor copies the model's values into the
 * controls, and nothing flows back until OK passes all four texts to the model at once. The add
 * button opens the network dialog on top of this one and afterwards rebuilds the list, as names
 * may have changed there.
 */
#include "gui/frm_net_set.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/platform/host.h"
#include "gui/dialog_convention.h"
#include "gui/frm_net_add.h"
#include "gui/overwrite_line_edit.h"
#include "gui/text.h"

namespace trovel::gui {

frmNetSet::frmNetSet(ProgramState& state, QWidget* parent, int slot)
    : QDialog(parent), state_(state), model_(state.docs, state.networks, slot)
{
    WaitCursor wait;
    setWindowTitle(FromUtf8(model_.caption()));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* grid = new QGridLayout;
    const char* const labels[4] = {"ネット名：", "コマンド：", "メッセージ１(フォーラム名など)：",
                                   "メッセージ２(ライブラリ名など)："};
    combo_ = new QComboBox(this);
    combo_->setEditable(false);
    // Row 0 takes the combo box, so the text boxes lag one behind the rows: row 1 is text_[0], the
    // command, and row 3 is text_[2], the second message.
    for (int i = 0; i < 4; ++i) {
        auto* l = new QLabel(QString::fromUtf8(labels[i]), this);
        grid->addWidget(l, i, 0);
        if (i == 0) {
            grid->addWidget(combo_, 0, 1);
            l->setBuddy(combo_);
        } else {
            text_[i - 1] = new OverwriteLineEdit(state.session, this);
            text_[i - 1]->setMinimumWidth(fontMetrics().horizontalAdvance(QString(40, QChar('0'))));
            grid->addWidget(text_[i - 1], i, 1);
            l->setBuddy(text_[i - 1]);
        }
    }
    text_[0]->setText(FromUtf8(model_.command()));
    text_[0]->setEnabled(model_.commandEnabled());
    text_[1]->setText(FromUtf8(model_.msg1()));
    text_[2]->setText(FromUtf8(model_.msg2()));
    fillNames();

    auto* ok = new QPushButton(QString::fromUtf8("OK(&Y)"), this);
    auto* cancel = new QPushButton(QString::fromUtf8("ｷｬﾝｾﾙ(&N)"), this);
    auto* add = new QPushButton(QString::fromUtf8("ﾈｯﾄの追加(&A)"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &frmNetSet::Command1_Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(add, &QPushButton::clicked, this, &frmNetSet::Command3_Click);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addLayout(buttons);
    setFixedSize(sizeHint());
    PlaceOverMain(this);
}

void frmNetSet::fillNames()
{
    combo_->clear();
    for (const std::string& n : model_.names()) combo_->addItem(FromUtf8(n));
    // Adding the first item to an empty combo box makes Qt select it, so the model's choice must
    // be set after the list is filled.
    combo_->setCurrentIndex(model_.selected());
}

void frmNetSet::Command1_Click()
{
    // The network is passed by its name, not by its position in the list.
    model_.accept(ToStd(combo_->currentText()), ToStd(text_[0]->text()), ToStd(text_[1]->text()),
                  ToStd(text_[2]->text()));
    accept();
}

void frmNetSet::Command3_Click()
{
    // Returns only once the network dialog is closed. Whether it was confirmed is not reported, so
    // the list is refilled after a cancel too. The three text boxes keep what was typed, but a
    // network picked and not yet confirmed with OK gives way to the model's selection.
    frmNetAdd::ShowModal(state_, this);
    // The list is filled again as at opening, with the document's own network selected.
    model_.refillNames();
    fillNames();
}

bool frmNetSet::ShowModal(ProgramState& state, QWidget* parent, int slot)
{
    frmNetSet dlg(state, parent, slot);
    return dlg.exec() == QDialog::Accepted;
}

}  // namespace trovel::gui
