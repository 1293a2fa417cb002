/*
 * Runs a modal dialog in which three groups of radio buttons edit a model: the mark to change, the
 * mark to change it to, and the scope. A user's click goes through a toggled handler into the
 * model, and refresh then copies captions, enabling and choices back to the buttons. The model
 * thus holds the choices, and the buttons only show them. OK calls the model's accept before
 * closing the dialog, while Cancel closes it without that call.
 */
#include "gui/frm_mark.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "gui/colours.h"
#include "gui/dialog_convention.h"
#include "gui/help_window.h"
#include "gui/text.h"

namespace trovel::gui {

namespace {

// Gives the order of the options from top to bottom; each value also indexes from_ and to_, so it
// must stay within 0 to 2.
constexpr Mark kStates[3] = {kUnmarked, kSavedMark, kNewMark};

// The text colour of a state's option: the child text colour, blue or red.
QColor StateColour(const Settings& settings, Mark state, const QColor& windowText)
{
    switch (state) {
    case kSavedMark: return FromBgr(SavedMarkColor);
    case kNewMark: return FromBgr(NewMarkColor);
    default: return FromBgr(settings.ChildColor, windowText);
    }
}

// Draws an option's text in a colour while it is enabled; a disabled option keeps the
// greyed look, so that it reads as not available.
void Colour(QRadioButton* option, const QColor& c)
{
    QPalette p = option->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(g, QPalette::WindowText, c);
        p.setColor(g, QPalette::ButtonText, c);
    }
    option->setPalette(p);
}

QGroupBox* Frame(const char* caption, QWidget* parent)
{
    auto* f = new QGroupBox(QString::fromUtf8(caption), parent);
    // Constructing the layout with f installs it there, which lets options be added later through
    // layout().
    new QVBoxLayout(f);
    return f;
}

}  // namespace

// Settings are held by reference, so state must outlive the dialog.
frmMark::frmMark(ProgramState& state, QWidget* parent)
    : QDialog(parent), settings_(state.settings), model_(state.docs, state.sounds)
{
    setWindowTitle(QString::fromUtf8("マーク変更"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    frames_[0] = Frame("変更前(&U)", this);
    frames_[1] = Frame("変更後(&D)", this);
    frames_[2] = Frame("変更先(&M)", this);
    // Wide enough for counts of six digits, so that the dialog keeps its size when the scope
    // changes the counts.
    const int optionWidth = fontMetrics().horizontalAdvance(FromUtf8(MarkOptionCaption(kSavedMark, 888888))) + 28;
    const QColor windowText = palette().color(QPalette::WindowText);
    for (Mark s : kStates) {
        // Radio buttons exclude each other within one parent, so each frame keeps its own choice.
        from_[s] = new QRadioButton(frames_[0]);
        to_[s] = new QRadioButton(frames_[1]);
        for (QRadioButton* o : {from_[s], to_[s]}) {
            o->setMinimumWidth(optionWidth);
            Colour(o, StateColour(settings_, s, windowText));
            o->parentWidget()->layout()->addWidget(o);
        }
        connect(from_[s], &QRadioButton::toggled, this, [this, s](bool on) {
            // A new choice toggles two buttons, one off and one on; only the one coming on carries
            // the choice.
            if (!on || refreshing_) return;
            model_.setFrom(s);
            refresh();
        });
        connect(to_[s], &QRadioButton::toggled, this, [this, s](bool on) {
            if (!on || refreshing_) return;
            model_.setTo(s);
            refresh();
        });
    }
    scope_[0] = new QRadioButton(QString::fromUtf8("全ﾌｫｰﾑ(&A)"), frames_[2]);
    scope_[1] = new QRadioButton(QString::fromUtf8("このﾌｫｰﾑ(&T)"), frames_[2]);
    for (int i = 0; i < 2; ++i) {
        frames_[2]->layout()->addWidget(scope_[i]);
        // The index doubles as the MarkScope value, and refresh casts back the same way to find
        // the button.
        const auto scope = static_cast<MarkScope>(i);
        connect(scope_[i], &QRadioButton::toggled, this, [this, scope](bool on) {
            if (!on || refreshing_) return;
            model_.setScope(scope);
            refresh();
        });
    }

    ok_ = new QPushButton(QString::fromUtf8("OK(&Y)"), this);
    cancel_ = new QPushButton(QString::fromUtf8("ｷｬﾝｾﾙ(&N)"), this);
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, [this] {
        model_.accept();
        accept();
    });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    buttons->addStretch(1);
    auto* scopeColumn = new QVBoxLayout;
    scopeColumn->addStretch(1);
    scopeColumn->addWidget(frames_[2]);
    auto* grid = new QGridLayout(this);
    grid->addWidget(frames_[0], 0, 0);
    grid->addLayout(buttons, 0, 1);
    grid->addWidget(frames_[1], 1, 0);
    grid->addLayout(scopeColumn, 1, 1);
    grid->setHorizontalSpacing(12);
    // The dialog follows its size hint, so without the minimum option width it would resize with
    // the captions.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    // The from and to options have no text until this first call.
    refresh();
    from_[model_.from()]->setFocus();
    BindHelpKey(this, 106);
    PlaceOverMain(this);
}

void frmMark::refresh()
{
    // setChecked emits toggled at once; without the flag, the handlers would write to the model
    // and re-enter refresh halfway through.
    refreshing_ = true;
    scope_[1]->setEnabled(model_.thisWindowEnabled());
    scope_[static_cast<int>(model_.scope())]->setChecked(true);
    for (Mark s : kStates) {
        from_[s]->setText(FromUtf8(model_.fromCaption(s)));
        to_[s]->setText(FromUtf8(model_.toCaption(s)));
        to_[s]->setEnabled(model_.toEnabled(s));
    }
    from_[model_.from()]->setChecked(true);
    to_[model_.to()]->setChecked(true);
    refreshing_ = false;
}

void frmMark::ShowModal(ProgramState& state, QWidget* parent)
{
    // exec blocks until the dialog closes; its result is dropped, so the caller doesn't learn
    // which button was used.
    frmMark dlg(state, parent);
    dlg.exec();
}

}  // namespace trovel::gui
