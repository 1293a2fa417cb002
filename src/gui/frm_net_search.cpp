/*
 * Builds one fixed-size dialog from the captions and twip rectangles that the model supplies for a
 * search kind, and turns the entered criteria into a search request. The controls for strings,
 * date, number and condition are all created, and the frames the kind does not use are hidden. On
 * OK the contents of every box go to the model, which either refuses them with a message or keeps
 * the request. ShowModal fetches that request only after an accepted dialog.
 */
#include "gui/frm_net_search.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <array>
#include <exception>

#include "core/platform/host.h"
#include "gui/dialog_convention.h"
#include "gui/help_window.h"
#include "gui/overwrite_line_edit.h"
#include "gui/text.h"
#include "gui/twips.h"

namespace trovel::gui {

namespace {

constexpr int kHelpContext = 101;
// Twips of the caption and the borders in the design's window sizes, and the least margin kept
// around the controls.
constexpr int kNonClientWidth = 90;
constexpr int kNonClientHeight = 405;
constexpr int kMinMargin = 120;

// The design is laid out for a 9.75-point font; every position and size follows the
// dialog's font.
double DesignScale(const QWidget* w)
{
    // pointSizeF returns -1 when the font was given in pixels; the design is then used unscaled. A
    // 13-point font gives 13 / 9.75, about 1.33, so a width of 1200 twips becomes 1600.
    const double points = w->font().pointSizeF();
    return points > 0 ? points / 9.75 : 1.0;
}

QRect Scaled(const TwipsRect& r, double scale)
{
    return QRect(ToPixels(r.left * scale), ToPixels(r.top * scale), ToPixels(r.width * scale),
                 ToPixels(r.height * scale));
}

// A text box keeps its designed place but is never lower than its font needs.
void PlaceBox(QWidget* box, const TwipsRect& r, double scale)
{
    // The height may grow beyond the design, but the top edge stays. A box designed 20 pixels high
    // whose font needs 24 reaches 4 pixels further down, so the design must leave room below it.
    QRect g = Scaled(r, scale);
    g.setHeight(std::max(g.height(), box->sizeHint().height()));
    box->setGeometry(g);
}

OverwriteLineEdit* SearchBox(Session& session, QWidget* parent)
{
    auto* box = new OverwriteLineEdit(session, parent);
    // Characters that Shift-JIS cannot hold can never occur in a record.
    box->setKeyFilter([](QChar c, const QString&) { return NetSearchModel::Searchable(c.unicode()); });
    return box;
}

}  // namespace

frmNetSearch::frmNetSearch(Session& session, int kind, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      model_(kind)
{
    WaitCursor wait;
    // Without this, Qt could count the closing of this dialog as the closing of the last window
    // and end the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    // A failure while building is reported here instead of leaving the constructor. The control
    // pointers start as null in the class, so those not reached by then stay null.
    try {
        build(session);
    } catch (const std::exception& e) {
        host().message(e.what());
    }
}

void frmNetSearch::build(Session& session)
{
    setWindowTitle(FromUtf8(model_.caption()));
    const double s = DesignScale(this);

    frames_[0] = new QGroupBox(FromUtf8(model_.textsFrameCaption()), this);
    frames_[0]->setGeometry(Scaled(model_.textsFrame(), s));
    for (int i = 0; i < 5; ++i) {
        text1_[i] = SearchBox(session, frames_[0]);
        text1_[i]->setObjectName(QStringLiteral("Text1_%1").arg(i));
        PlaceBox(text1_[i], model_.textBox(i), s);
    }

    frames_[1] = new QGroupBox(FromUtf8(model_.dateFrameCaption()), this);
    frames_[1]->setGeometry(Scaled(model_.dateFrame(), s));
    text3_ = SearchBox(session, frames_[1]);
    text3_->setObjectName(QStringLiteral("Text3"));
    PlaceBox(text3_, model_.dateBox(), s);

    frames_[2] = new QGroupBox(FromUtf8(model_.numberFrameCaption()), this);
    frames_[2]->setGeometry(Scaled(model_.numberFrame(), s));
    text2_ = SearchBox(session, frames_[2]);
    text2_->setObjectName(QStringLiteral("Text2"));
    PlaceBox(text2_, model_.numberBox(), s);
    label1_ = new QLabel(FromUtf8(model_.unitCaption()), frames_[2]);
    label1_->setObjectName(QStringLiteral("Label1"));
    // The label needs its final size first, because the next step centres it using its height, and
    // text2_ must be placed already. With a box at y = 20 and 24 high and a label 16 high, the
    // label lands at 20 + (24 - 16) / 2 = 24.
    label1_->adjustSize();
    // The unit stands beside the box, centred on its height.
    label1_->move(ToPixels(model_.unitLabel().left * s), text2_->y() + (text2_->height() - label1_->height()) / 2);

    frames_[3] = new QGroupBox(FromUtf8(model_.conditionFrameCaption()), this);
    frames_[3]->setGeometry(Scaled(model_.conditionFrame(), s));
    for (int i = 0; i < 2; ++i) {
        option1_[i] = new QRadioButton(FromUtf8(model_.optionCaption(i)), frames_[3]);
        option1_[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        PlaceBox(option1_[i], model_.optionButton(i), s);
    }
    // Radio buttons with the same parent exclude each other, so from here on exactly one of the
    // two is checked.
    option1_[0]->setChecked(true);

    // The order must match frames_: strings, date, number, condition. Hiding a frame hides its
    // boxes too, but they still exist, so Command1_Click can read every box whatever the kind.
    const bool shown[4] = {model_.showTexts(), model_.showDate(), model_.showNumber(), model_.showCondition()};
    for (int i = 0; i < 4; ++i) {
        frames_[i]->setObjectName(QStringLiteral("Frame%1").arg(i + 1));
        frames_[i]->setVisible(shown[i]);
    }

    command1_ = new QPushButton(FromUtf8(model_.okCaption()), this);
    command1_->setObjectName(QStringLiteral("Command1"));
    command1_->setGeometry(Scaled(model_.okButton(), s));
    command1_->setDefault(true);
    command2_ = new QPushButton(FromUtf8(model_.cancelCaption()), this);
    command2_->setObjectName(QStringLiteral("Command2"));
    command2_->setGeometry(Scaled(model_.cancelButton(), s));
    connect(command1_, &QPushButton::clicked, this, &frmNetSearch::Command1_Click);
    connect(command2_, &QPushButton::clicked, this, &QDialog::reject);

    // The design's form size is that of the whole window, caption and borders included; the
    // inner area is never smaller than the controls with a margin around them.
    const TwipsRect form = model_.formSize();
    QSize size(ToPixels((form.width - kNonClientWidth) * s), ToPixels((form.height - kNonClientHeight) * s));
    for (QWidget* w :
         {static_cast<QWidget*>(frames_[0]), static_cast<QWidget*>(frames_[1]), static_cast<QWidget*>(frames_[2]),
          static_cast<QWidget*>(frames_[3]), static_cast<QWidget*>(command1_), static_cast<QWidget*>(command2_)}) {
        // isVisible would be false for everything here, as the dialog itself is not shown yet.
        // isVisibleTo asks whether the control would appear together with the dialog, so only
        // frames hidden above are left out.
        if (!w->isVisibleTo(this)) continue;
        const QRect g = w->geometry();
        // expandedTo takes the larger value for width and height separately, so each control can
        // only enlarge the window. A size of 300 x 200 against a need of 280 x 230 becomes 300 x
        // 230.
        size = size.expandedTo(
            QSize(g.x() + g.width() + ToPixels(kMinMargin * s), g.y() + g.height() + ToPixels(kMinMargin * s)));
    }
    setFixedSize(size);

    // The focus goes to the first box of a frame that is shown, tested in the order strings, date,
    // number.
    if (model_.showTexts()) text1_[0]->setFocus();
    else if (model_.showDate()) text3_->setFocus();
    else text2_->setFocus();
    PlaceOverMain(this);
}

void frmNetSearch::Command1_Click()
{
    std::array<std::string, 5> texts;
    for (int i = 0; i < 5; ++i) texts[static_cast<std::size_t>(i)] = ToStd(text1_[i]->text());
    const int option = option1_[1]->isChecked() ? 1 : 0;
    // The model judges the input by its kind. When it refuses, the dialog stays open with the
    // entries untouched, so the user can correct them.
    if (const auto refused = model_.accept(texts, ToStd(text3_->text()), ToStd(text2_->text()), option)) {
        host().message(*refused, Buttons::Ok, Icon::Critical);
        return;
    }
    accept();
}

void frmNetSearch::keyPressEvent(QKeyEvent* event)
{
    // Only a bare F1 opens the help; with a modifier it goes on to QDialog like other keys.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        HelpWindow::instance()->showContext(kHelpContext);
        return;
    }
    // Escape in the form or any of its boxes closes it as Cancel.
    QDialog::keyPressEvent(event);
}

std::optional<SearchRequest> frmNetSearch::ShowModal(ProgramState& state, QWidget* parent, int kind)
{
    frmNetSearch dlg(state.session, kind, parent);
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    // The request is stored in the returned optional before dlg, and the model inside it, are
    // destroyed.
    return dlg.model().request();
}

}  // namespace trovel::gui
