/*
 * Carries out a search in short timer steps and shows its progress as texts and a percentage bar.
 * The constructor creates the run and lays out the window, showEvent starts the timer, and each
 * tick works for a few milliseconds before the display is refreshed. Stopping is only a request to
 * the run; once the run reports itself closed, finish records the window's place and state and
 * ends the dialog. PercentBar paints the bar and is used by the printing window too.
 */
#include "gui/frm_select.h"

#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <exception>

#include "core/platform/host.h"
#include "gui/dialog_convention.h"
#include "gui/text.h"
#include "gui/toolbar_art.h"
#include "gui/twips.h"

namespace trovel::gui {

namespace {

// Twips of the design at the 9.75-point font.
// The window's size with its caption and borders, which take kNonClient twips; the inner area
// keeps at least kMinMargin around the controls.
constexpr int kFormWidth = 5055;
constexpr int kFormHeight = 2055;
constexpr int kNonClientWidth = 90, kNonClientHeight = 405;
constexpr int kMinMargin = 120;
constexpr int kMargin = 240;
constexpr int kLabelTops[3] = {240, 480, 720};  // Label1(2), Label1(3), Label1(4)
constexpr int kBoxTop = 960, kBoxWidth = 4575, kBoxHeight = 375;
constexpr int kBlueTextLeft = 2160, kBlueTextTop = 90;    // Label1(0), in the box
constexpr int kWhiteTextLeft = 2145, kWhiteTextTop = 75;  // Label1(1), in the bar
constexpr int kButtonLeft = 1920, kButtonTop = 1440, kButtonWidth = 1215, kButtonHeight = 375;
constexpr int kSearchButtonIcon = 20;  // the toolbar's data-name search
constexpr auto kTickWork = std::chrono::milliseconds(10);

const QColor kBarBlue(0x00, 0x00, 0xFF);  // &HFF0000

QString Caption() { return QString::fromUtf8("検索中"); }

double DesignScale(const QWidget* w)
{
    // A font sized in pixels reports -1 points, and the design size is then kept as it is.
    const double points = w->font().pointSizeF();
    return points > 0 ? points / 9.75 : 1.0;
}

int Px(double twips, double scale) { return ToPixels(twips * scale); }

}  // namespace

PercentBar::PercentBar(double scale, QWidget* parent) : QWidget(parent), scale_(scale)
{
    setObjectName(QStringLiteral("Picture1"));
    // Qt no longer clears the background before painting, which avoids flicker. In return
    // paintEvent must cover every pixel, and its first fill with white does that.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PercentBar::setPercent(int percent, const QString& text)
{
    percent_ = std::clamp(percent, 0, 100);
    text_ = text;
    update();
}

int PercentBar::barWidth() const
{
    // The frame takes one pixel on each side. For a width of 307 the inner width is 305: 50
    // percent gives 307 * 50 / 100 = 153, while 100 percent would give 307 and is cut to 305, so
    // the bar does not paint over the frame.
    const int inner = width() - 2;
    return std::min(inner, width() * percent_ / 100);
}

void PercentBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect inner = rect().adjusted(1, 1, -1, -1);
    p.fillRect(rect(), Qt::white);
    p.setPen(QColor(0x80, 0x80, 0x80));
    // With a one-pixel pen drawRect reaches one pixel past the given width and height, so the
    // rectangle is reduced to keep the right and bottom edges inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    const QRect bar(inner.left(), inner.top(), barWidth(), inner.height());
    p.fillRect(bar, kBarBlue);
    // Both text rectangles are as large as the whole widget, so it is the clip regions that cut
    // the text, not these rectangles. The two positions differ by 15 twips in each direction.
    const QRect blueText(inner.left() + Px(kBlueTextLeft, scale_), inner.top() + Px(kBlueTextTop, scale_), width(),
                         height());
    const QRect whiteText(inner.left() + Px(kWhiteTextLeft, scale_), inner.top() + Px(kWhiteTextTop, scale_), width(),
                          height());
    p.setFont(font());
    // The blue text where the box is white, the white one where the bar is.
    p.save();
    // The text is drawn twice through two clips that meet at the end of the bar. If the bar ends
    // in the middle of a digit, its left part shows white and its right part blue.
    p.setClipRect(inner.adjusted(bar.width(), 0, 0, 0));
    p.setPen(kBarBlue);
    p.drawText(blueText, Qt::AlignLeft | Qt::AlignTop, text_);
    p.restore();
    p.setClipRect(bar);
    p.setPen(Qt::white);
    p.drawText(whiteText, Qt::AlignLeft | Qt::AlignTop, text_);
}

frmSelect::frmSelect(ProgramState& state, const SearchRequest& request, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      settings_(state.settings)
{
    WaitCursor wait;
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(Caption());
    setWindowIcon(QIcon(ButtonIcon(kSearchButtonIcon)));
    // Made outside the try block, as the timer and button handlers rely on run_ being set. If the
    // layout below fails, the message is shown and the search can still run, with showProgress
    // skipping controls that are null.
    run_ = std::make_unique<SearchRun>(state.docs, state.networks, state.sounds, request);
    try {
        const double s = DesignScale(this);
        const std::string texts[3] = {run_->methodText(), run_->conditionText(), run_->hitText()};
        for (int i = 0; i < 3; ++i) {
            labels_[i] = new QLabel(FromSjis(texts[i]), this);
            // The names run from Label1_2 to Label1_4, because numbers 0 and 1 stand for the two
            // texts painted inside the bar.
            labels_[i]->setObjectName(QStringLiteral("Label1_%1").arg(i + 2));
            labels_[i]->adjustSize();
            labels_[i]->move(Px(kMargin, s), Px(kLabelTops[i], s));
        }
        bar_ = new PercentBar(s, this);
        bar_->setGeometry(Px(kMargin, s), Px(kBoxTop, s), Px(kBoxWidth, s), Px(kBoxHeight, s));
        command1_ = new QPushButton(QString::fromUtf8("中止(&S)"), this);
        command1_->setObjectName(QStringLiteral("Command1"));
        command1_->setGeometry(Px(kButtonLeft, s), Px(kButtonTop, s), Px(kButtonWidth, s), Px(kButtonHeight, s));
        command1_->setDefault(true);
        connect(command1_, &QPushButton::clicked, this, &frmSelect::Command1_Click);
        QSize size(Px(kFormWidth - kNonClientWidth, s), Px(kFormHeight - kNonClientHeight, s));
        for (QWidget* w : {static_cast<QWidget*>(bar_), static_cast<QWidget*>(command1_)}) {
            const QRect g = w->geometry();
            size =
                size.expandedTo(QSize(g.x() + g.width() + Px(kMinMargin, s), g.y() + g.height() + Px(kMinMargin, s)));
        }
        setFixedSize(size);

        // A PosMemory of 0 means that the place is remembered. Negative coordinates are raised to
        // 0, so a stored left of -300 puts the window at the screen's left edge.
        if (settings_.PosMemory == 0) {
            move(ToPixels(std::max(0, settings_.SelectLeft)), ToPixels(std::max(0, settings_.SelectTop)));
            if (settings_.SelectWindowState == 1) setWindowState(Qt::WindowMinimized);
        } else {
            PlaceOverMain(this);
        }
    } catch (const std::exception& e) {
        host().message(e.what());
    }

    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("Timer1"));
    // With an interval of 1 ms and 10 ms of work per tick the search runs almost without pause,
    // yet control returns to the event loop between ticks, so the stop button is noticed.
    timer_->setInterval(1);
    connect(timer_, &QTimer::timeout, this, &frmSelect::Timer_Timer);
}

frmSelect::~frmSelect() = default;

void frmSelect::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!run_->closed()) timer_->start();
}

void frmSelect::Timer_Timer()
{
    // The questions of a tick run their own event loop, in which the timer goes on firing.
    if (inTick_ || run_->closed()) return;
    inTick_ = true;
    try {
        run_->tick(TickBudget{kTickWork});
    } catch (const std::exception& e) {
        host().message(e.what());
        run_->requestStop();
    }
    inTick_ = false;
    showProgress();
    if (run_->closed()) finish();
}

void frmSelect::showProgress()
{
    const QString hits = FromSjis(run_->hitText());
    // Checked ahead of the percentage, because hits can be added while the percentage stays the
    // same. The label is touched only when its text differs.
    if (labels_[2] && labels_[2]->text() != hits) {
        labels_[2]->setText(hits);
        labels_[2]->adjustSize();
    }
    const QString percent = QString::fromStdString(run_->percentText());
    if (percent == shownPercent_) return;
    shownPercent_ = percent;
    if (bar_) bar_->setPercent(run_->percent(), percent);
    // While minimised, the title carries the percentage, since the bar cannot be seen. This is
    // reached only when the percentage changed, so after restoring the window the plain title
    // returns with the next change.
    if (isMinimized()) setWindowTitle(Caption() + " - [" + percent + "]");
    else if (windowTitle() != Caption()) setWindowTitle(Caption());
}

void frmSelect::Command1_Click()
{
    if (!run_->closed()) run_->requestStop();
}

// Escape and the close box end up here and leave the window open until a tick finds the run
// closed.
void frmSelect::reject() { Command1_Click(); }

void frmSelect::finish()
{
    // Stopped first, so that no further tick arrives while the dialog is closing.
    timer_->stop();
    // Remembered for the settings file: the place only while not minimised, the state always.
    if (settings_.PosMemory == 0) {
        const bool minimised = isMinimized();
        if (!minimised) {
            settings_.SelectTop = ToTwips(pos().y());
            settings_.SelectLeft = ToTwips(pos().x());
        }
        settings_.SelectWindowState = minimised ? 1 : 0;
    }
    // The result is Accepted after a stopped search as well, so it does not tell the caller
    // whether the search ran to its end.
    QDialog::done(QDialog::Accepted);
}

}  // namespace trovel::gui
