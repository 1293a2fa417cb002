/*
 * Keeps a help line, a progress box, three counters and an insert-mode indicator on one row. Label
 * widths are measured in pixels and handed in twips to LayoutStatusBar(), whose answer relayout()
 * turns back into positions; it runs again when a width changes. Mouse moves over the labels are
 * caught by an event filter that sets the matching help text, while moves over the bare bar clear
 * it. The insert mode itself lives in the shared program state, and the indicator shows it as of
 * the last refreshIndicator().
 */
#include "gui/status_bar.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QApplication>
#include <QPainter>

#include "core/app/status_layout.h"
#include "core/app/status_text.h"
#include "gui/colours.h"
#include "gui/fonts.h"
#include "gui/overwrite_line_edit.h"
#include "gui/text.h"
#include "gui/twips.h"

namespace trovel::gui {

namespace {

constexpr int kLabelTop = 60;  // twips

QFont StatusFont()
{
    QFont f = JapaneseFont(QString::fromUtf8("ＭＳ ゴシック"), QApplication::font().pointSizeF());
    f.setBold(true);
    return f;
}

}  // namespace

ProgressBox::ProgressBox(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void ProgressBox::setPercent(int percent)
{
    // Out-of-range values are pinned: 130 shows as 100% and -5 as 0%.
    percent_ = std::clamp(percent, 0, 100);
    // Draws before it returns; update() would wait for the event loop, which a long operation may
    // not reach in time.
    repaint();
}

void ProgressBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect();
    const QColor blue = FromBgr(0xFF0000);
    p.fillRect(r, Qt::white);
    // Rounds down: 150 pixels at 33 percent give 49 blue ones.
    const int fill = r.width() * percent_ / 100;
    const QRect filled(r.left(), r.top(), fill, r.height());
    p.fillRect(filled, blue);
    p.setFont(font());
    const QString t = text();
    // The same text is drawn twice in the same place, under clips that split the box at the fill's
    // edge, so a digit lying across the edge changes colour within itself.
    p.setClipRect(QRect(r.left() + fill, r.top(), r.width() - fill, r.height()));
    p.setPen(blue);
    p.drawText(r, Qt::AlignCenter, t);
    p.setClipRect(filled);
    p.setPen(Qt::white);
    p.drawText(r, Qt::AlignCenter, t);
    p.setClipping(false);
    p.setPen(QColor(0x80, 0x80, 0x80));
    // A one-pixel pen draws a rectangle one pixel larger than its size, so it is shrunk to keep
    // the border inside.
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

StatusBar::StatusBar(ProgramState& state, QWidget* parent) : QWidget(parent), state_(state)
{
    setAutoFillBackground(true);
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    const QFont font = StatusFont();
    help_ = new QLabel(this);
    help_->setFont(font);
    progress_ = new ProgressBox(this);
    progress_->setFont(font);
    progress_->hide();
    for (QLabel*& c : counters_) {
        c = new QLabel(QString::fromStdString(kEmptyCounter), this);
        c->setFont(font);
    }
    indicator_ = new QLabel(this);
    indicator_->setFont(font);
    // Tracking delivers moves without a pressed button; the filter sees them before the part
    // itself does.
    for (QWidget* w : {static_cast<QWidget*>(help_), static_cast<QWidget*>(progress_),
                       static_cast<QWidget*>(counters_[0]), static_cast<QWidget*>(counters_[1]),
                       static_cast<QWidget*>(counters_[2]), static_cast<QWidget*>(indicator_)}) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
    // All children must exist by now, because this calls relayout(), which moves each of them.
    refreshIndicator();
    applyColours();
    const QFontMetrics fm(font);
    const int labelHeight = fm.height();
    // At 96 dpi, 4 + 4 + 2 pixels more than the text.
    setFixedHeight(2 * ToPixels(kLabelTop) + labelHeight + ToPixels(30));
    for (QLabel* c : counters_) c->resize(fm.horizontalAdvance(c->text()), labelHeight);
    help_->resize(help_->width(), labelHeight);
    relayout();
}

void StatusBar::applyColours()
{
    auto colour = [](QLabel* l, Colour c) {
        QPalette p = l->palette();
        // The system colour is the palette's, not the label's own, which may hold an earlier
        // colour of the window font.
        p.setColor(QPalette::WindowText, FromBgr(c, QApplication::palette().color(QPalette::WindowText)));
        l->setPalette(p);
    };
    colour(counters_[0], state_.settings.ChildColor);
    colour(counters_[1], SavedMarkColor);
    colour(counters_[2], NewMarkColor);
}

void StatusBar::setHelpText(const QString& text)
{
    if (help_->text() != text) help_->setText(text);
}

void StatusBar::setCounters(const std::string& row, const std::string& saved, const std::string& fresh)
{
    counters_[0]->setText(FromUtf8(row));
    counters_[1]->setText(FromUtf8(saved));
    counters_[2]->setText(FromUtf8(fresh));
    const QFontMetrics fm(counters_[0]->font());
    // Set for any change of width, narrower as well; without one the layout is left alone.
    bool wider = false;
    for (QLabel* c : counters_) {
        const int w = fm.horizontalAdvance(c->text());
        if (w != c->width()) {
            c->resize(w, c->height());
            wider = true;
        }
    }
    if (wider) relayout();
}

void StatusBar::refreshIndicator()
{
    indicator_->setText(FromUtf8(InsertIndicatorText(state_.session.InsertMode)));
    const QFontMetrics fm(indicator_->font());
    indicator_->resize(fm.horizontalAdvance(indicator_->text()), fm.height());
    relayout();
}

void StatusBar::relayout()
{
    const int widths[3] = {ToTwips(counters_[0]->width()), ToTwips(counters_[1]->width()),
                           ToTwips(counters_[2]->width())};
    const StatusLayout s = LayoutStatusBar(ToTwips(width()), ToTwips(indicator_->width()), widths);
    const int top = ToPixels(kLabelTop);
    indicator_->move(ToPixels(s.indicatorLeft), top);
    for (int i = 0; i < 3; ++i) counters_[i]->move(ToPixels(s.counterLeft[i]), top);
    // One pixel is the least width, for a bar too narrow to hold the help line.
    help_->setGeometry(ToPixels(s.helpLeft), top, std::max(1, ToPixels(s.helpWidth)), help_->height());
    // Same rectangle as the help line, so progressShow() has to raise the box above it.
    progress_->setGeometry(help_->geometry());
}

void StatusBar::resizeEvent(QResizeEvent*)
{
    if (!window()->isMinimized()) relayout();
}

void StatusBar::progressShow()
{
    progress_->setPercent(0);
    progress_->show();
    progress_->raise();
    progress_->repaint();
}

void StatusBar::progressSet(int percent) { progress_->setPercent(percent); }

void StatusBar::progressFinish()
{
    // The full box is painted while still visible; the reset to 0 follows hide(), so it is not
    // seen.
    progress_->setPercent(100);
    progress_->hide();
    progress_->setPercent(0);
}

bool StatusBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove) {
        if (watched == help_) setHelpText(QString::fromUtf8(kHelpOverHelpLine));
        else if (watched == counters_[0]) setHelpText(QString::fromUtf8(kHelpOverRowCounter));
        else if (watched == counters_[1]) setHelpText(QString::fromUtf8(kHelpOverSavedCounter));
        else if (watched == counters_[2]) setHelpText(QString::fromUtf8(kHelpOverNewCounter));
        else if (watched == indicator_) setHelpText(FromUtf8(HelpOverInsertIndicator(state_.session.InsertMode)));
        else return false;
        emit helpCleared();  // the tip goes; the help line keeps the text just set
        // Taken here: passed on, the move would reach the bar itself, which clears the text.
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress && watched == indicator_ &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        OverwriteLineEdit::toggleInsertMode(state_.session);
        refreshIndicator();
        // The text depends on the mode, so it is set again after the switch.
        setHelpText(FromUtf8(HelpOverInsertIndicator(state_.session.InsertMode)));
        return true;
    }
    return false;
}

void StatusBar::mouseMoveEvent(QMouseEvent*)
{
    clearHelpText();
    emit helpCleared();
}

void StatusBar::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Insert && e->modifiers() == Qt::NoModifier) {
        OverwriteLineEdit::toggleInsertMode(state_.session);
        refreshIndicator();
        return;
    }
    QWidget::keyPressEvent(e);
}

}  // namespace trovel::gui
