/*
 * Runs a print job in small steps from a timer, so that the window stays responsive while pages
 * are produced. The constructor creates the run and the controls, showEvent starts the timer, and
 * each tick advances the run and then refreshes caption and bar. The stop button, Escape and the
 * close box merely ask the run to stop; the window closes when a tick finds the run closed.
 */
#include "gui/frm_print.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <exception>

#include "core/platform/host.h"
#include "gui/dialog_convention.h"
#include "gui/frm_select.h"
#include "gui/text.h"
#include "gui/toolbar_art.h"
#include "gui/twips.h"

namespace trovel::gui {

namespace {

// Twips of the design at the 9.75-point font: the inner area and its controls. The bar is the
// search window's, so that its percentage stands in the same place.
constexpr int kInnerWidth = 5055, kInnerHeight = 1650;
constexpr int kLabelLeft = 240, kLabelTop = 240;
constexpr int kBoxLeft = 240, kBoxTop = 600, kBoxWidth = 4575, kBoxHeight = 375;
constexpr int kButtonLeft = 1920, kButtonTop = 1125, kButtonWidth = 1215, kButtonHeight = 375;
constexpr int kPrintButtonIcon = 6;
// The designed tick of 100 ms.
constexpr int kTickInterval = 100;

double DesignScale(const QWidget* w)
{
    const double points = w->font().pointSizeF();
    return points > 0 ? points / 9.75 : 1.0;
}

// Scales first and converts to pixels afterwards, so the font factor is applied to the exact twips
// and not to a converted pixel value.
int Px(double twips, double scale) { return ToPixels(twips * scale); }

}  // namespace

frmPrint::frmPrint(ProgramState& state, int slot, int copies, PrintOutput& out, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint)
{
    WaitCursor wait;
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QString::fromUtf8("印刷中"));
    setWindowIcon(QIcon(ButtonIcon(kPrintButtonIcon)));
    // Created before the try block because the methods below use run_ without a null check. The
    // controls may be missing after a failure, which is why showProgress tests bar_.
    run_ = std::make_unique<PrintRun>(state.docs, state.networks, state.sounds, host(), slot, copies, out);
    try {
        setWindowTitle(FromUtf8(run_->caption()));
        const double s = DesignScale(this);
        label1_ = new QLabel(QString::fromUtf8("しばらくお待ち下さい。"), this);
        label1_->setObjectName(QStringLiteral("Label1"));
        QFont bold = label1_->font();
        bold.setBold(true);
        label1_->setFont(bold);
        label1_->adjustSize();
        label1_->move(Px(kLabelLeft, s), Px(kLabelTop, s));
        bar_ = new PercentBar(s, this);
        bar_->setGeometry(Px(kBoxLeft, s), Px(kBoxTop, s), Px(kBoxWidth, s), Px(kBoxHeight, s));
        command1_ = new QPushButton(QString::fromUtf8("中止(&S)"), this);
        command1_->setObjectName(QStringLiteral("Command1"));
        command1_->setGeometry(Px(kButtonLeft, s), Px(kButtonTop, s), Px(kButtonWidth, s), Px(kButtonHeight, s));
        command1_->setDefault(true);
        connect(command1_, &QPushButton::clicked, this, &frmPrint::Command1_Click);
        QSize size(Px(kInnerWidth, s), Px(kInnerHeight, s));
        // A large or wide font can make the bold text longer than the design allows. The window
        // then widens so that the right margin matches the left one; the height of 0 leaves the
        // designed height alone.
        size = size.expandedTo(QSize(label1_->geometry().right() + Px(kLabelLeft, s), 0));
        setFixedSize(size);
        PlaceOverMain(this);
    } catch (const std::exception& e) {
        host().message(e.what());
    }
    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("Timer1"));
    timer_->setInterval(kTickInterval);
    connect(timer_, &QTimer::timeout, this, &frmPrint::Timer1_Timer);
}

frmPrint::~frmPrint() = default;

void frmPrint::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!run_->closed()) timer_->start();
}

void frmPrint::Timer1_Timer()
{
    // The stop question runs its own event loop, in which the timer goes on firing.
    if (inTick_ || run_->closed()) return;
    // The flag turns away ticks that arrive while this one is still inside run_->tick, so the run
    // is never entered twice.
    inTick_ = true;
    run_->tick(tickBudget);
    inTick_ = false;
    showProgress();
    if (run_->closed()) {
        timer_->stop();
        // Calls done directly, since reject is overridden here and would only ask for a stop.
        QDialog::done(QDialog::Accepted);
    }
}

void frmPrint::showProgress()
{
    const QString caption = FromUtf8(run_->caption());
    if (windowTitle() != caption) setWindowTitle(caption);
    // Compares a count of changes, not the percentage itself. If the count went from 3 to 5 within
    // one tick, the bar is set once, to the latest value.
    if (run_->percentChanges() == shownChanges_) return;
    shownChanges_ = run_->percentChanges();
    if (bar_) bar_->setPercent(run_->percent(), QString::fromStdString(run_->percentText()));
}

void frmPrint::Command1_Click()
{
    if (!run_->closed()) run_->requestStop();
}

// QDialog's own reject is deliberately not called, so the window stays visible and Qt drops the
// close request. The next ticks let the run finish and close it.
void frmPrint::reject() { Command1_Click(); }

}  // namespace trovel::gui
