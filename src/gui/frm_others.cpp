/*
 * Shows the option table as a column of check boxes and stores the result on OK. Each click goes
 * to the model, which also decides whether OK is enabled; Cancel closes the dialog without calling
 * the model's accept. The box index i is the shared key: it selects the option text, the model
 * entry and the slot in check_.
 */
#include "gui/frm_others.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/platform/host.h"
#include "gui/dialog_convention.h"
#include "gui/help_window.h"
#include "gui/text.h"

namespace trovel::gui {

frmOthers::frmOthers(ProgramState& state, QWidget* parent) : QDialog(parent), state_(state), model_(state.settings)
{
    WaitCursor loading;
    setObjectName(QStringLiteral("frmOthers"));
    setWindowTitle(QString::fromUtf8("その他の設定"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    frame_ = new QGroupBox(QString::fromUtf8("設定(&S)"), this);
    frame_->setObjectName(QStringLiteral("Frame1"));
    auto* boxes = new QVBoxLayout(frame_);
    boxes->setSpacing(2);
    for (int i = 0; i < kOtherOptionCount; ++i) {
        auto* box = new QCheckBox(QString::fromUtf8(OtherOptions()[static_cast<std::size_t>(i)].text), frame_);
        box->setObjectName(QStringLiteral("Check1_%1").arg(i));
        box->setChecked(model_.checked(i));
        // The handler uses ok_, which is created only after this loop. That works because clicked
        // comes from the user and not from the setChecked call above, so it cannot run before the
        // constructor is done.
        connect(box, &QCheckBox::clicked, this, [this, i](bool ticked) {
            model_.click(i, ticked);
            ok_->setEnabled(model_.okEnabled());
        });
        boxes->addWidget(box);
        check_[static_cast<std::size_t>(i)] = box;
    }

    ok_ = new QPushButton(QString::fromUtf8("OK(&Y)"), this);
    ok_->setObjectName(QStringLiteral("Command1"));
    ok_->setDefault(true);
    ok_->setEnabled(false);
    auto* cancel = new QPushButton(QString::fromUtf8("ｷｬﾝｾﾙ(&N)"), this);
    cancel->setObjectName(QStringLiteral("Command2"));
    connect(ok_, &QPushButton::clicked, this, &frmOthers::Command1_Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);
    auto* top = new QVBoxLayout(this);
    top->addWidget(frame_);
    top->addSpacing(4);
    top->addLayout(buttons);
    BindHelpKey(this, 8);
    setFixedSize(sizeHint());
    PlaceOverMain(this);
}

void frmOthers::Command1_Click()
{
    // Keeps a direct call from storing anything while the model does not allow OK.
    if (!model_.okEnabled()) return;
    {
        WaitCursor wait;
        // An error is shown under the wait cursor and the dialog then closes as accepted all the
        // same, so ShowModal returns true in that case as well.
        if (const auto error = model_.accept(state_.settings, state_.paths.IniPath)) host().message(*error);
    }
    accept();
}

bool frmOthers::ShowModal(ProgramState& state, QWidget* parent)
{
    frmOthers dialog(state, parent);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace trovel::gui
