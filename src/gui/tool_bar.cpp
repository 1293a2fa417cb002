/*
 * Paints the toolbar's buttons itself and turns mouse events into commands. layoutButtons() fills
 * the list of placed buttons; painting, hit testing and the tip all find their rectangles from it
 * through frameRect(). press_ follows a held button from the press, through moves that may drop
 * it, to the release, which may yield the command to emit. Enabled states are cached, so
 * refreshStates() must run after a change of the program state that affects them.
 */
#include "gui/tool_bar.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QApplication>
#include <QPainter>
#include <cmath>

#include "core/app/command_states.h"
#include "gui/fonts.h"
#include "gui/overwrite_line_edit.h"
#include "gui/text.h"
#include "gui/toolbar_art.h"
#include "gui/twips.h"

namespace trovel::gui {

ToolBar::ToolBar(ProgramState& state, QWidget* parent) : QWidget(parent), state_(state), tip_(new QLabel(this))
{
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    setAutoFillBackground(true);
    // Rounded to quarters and at least 1: 120 and 110 dpi both give 1.25, and 72 dpi gives 1.
    artScale_ = std::max<qreal>(1.0, std::round(LogicalDpi() / 96.0 * 4) / 4);
    for (int n = 0; n < kButtonCount; ++n) {
        icons_[static_cast<std::size_t>(n)] = ButtonIcon(n, artScale_ * devicePixelRatioF());
        greys_[static_cast<std::size_t>(n)] = ButtonIconGrey(n, artScale_ * devicePixelRatioF());
    }
    raised_ = RaisedFrame(artScale_ * devicePixelRatioF());
    sunken_ = SunkenFrame(artScale_ * devicePixelRatioF());
    setFixedHeight(ToPixels(kToolbarHeight));

    // pointSizeF() is -1 for a font sized in pixels; the lower bound of 7 covers that case too.
    QFont tipFont = JapaneseFont({}, std::max(7.0, QApplication::font().pointSizeF() - 1));
    tip_->setFont(tipFont);
    tip_->setAutoFillBackground(true);
    QPalette p = tip_->palette();
    p.setColor(QPalette::Window, QColor(0, 255, 255));  // &HFFFF00
    p.setColor(QPalette::WindowText, Qt::black);
    tip_->setPalette(p);
    tip_->setFrameStyle(QFrame::Box | QFrame::Plain);
    tip_->setMargin(1);
    tip_->setMouseTracking(true);
    tip_->hide();
}

void ToolBar::layoutButtons()
{
    placed_ = LayoutToolbar(state_.settings.ToolbarLayout);
    refreshStates();
}

void ToolBar::refreshStates()
{
    for (int n = 0; n < kButtonCount; ++n) enabled_[static_cast<std::size_t>(n)] = ButtonEnabled(state_, n);
    update();
}

QRect ToolBar::frameRect(int n) const
{
    for (const PlacedButton& b : placed_)
        if (b.button == n)
            return QRect(ToPixels(b.left), ToPixels(kFrameTop), ToPixels(kFrameSize), ToPixels(kFrameSize));
    return {};
}

int ToolBar::buttonAt(const QPoint& p) const
{
    for (const PlacedButton& b : placed_)
        if (frameRect(b.button).contains(p)) return b.button;
    return -1;
}

void ToolBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    for (const PlacedButton& b : placed_) {
        const QRect f = frameRect(b.button);
        const bool down = press_.sunken() == b.button;
        p.drawPixmap(f, down ? sunken_ : raised_);
        const int inset = ToPixels(down ? kIconPressedInset : kIconInset);
        const QPixmap& icon = enabled_[static_cast<std::size_t>(b.button)] ? icons_[static_cast<std::size_t>(b.button)]
                                                                           : greys_[static_cast<std::size_t>(b.button)];
        const int side = ToPixels(300);  // 20 pixels at 96 dpi
        p.drawPixmap(QRect(f.left() + inset, f.top() + inset, side, side), icon);
    }
}

void ToolBar::showTipFor(int n)
{
    const QString help = FromUtf8(state_.toolButtons[static_cast<std::size_t>(n)].help);
    // If the tip is already as the setting asks, shown for 0 and hidden otherwise, only the help
    // text is sent again, and the tip does not flicker.
    if (tipButton_ == n && tip_->isVisible() == (state_.settings.BotanVis == 0)) {
        emit helpText(help);
        return;
    }
    tipButton_ = n;
    if (state_.settings.BotanVis == 0) {
        QString caption = FromUtf8(state_.toolButtons[static_cast<std::size_t>(n)].caption);
        // A single & marks a shortcut letter and goes, while && stands for a real one. The \x01
        // holds the place of the pairs meanwhile: "S&ave && E&xit" becomes "Save & Exit".
        tip_->setText(caption.replace("&&", "\x01").remove('&').replace("\x01", "&"));
        tip_->adjustSize();
        const QRect f = frameRect(n);
        // Needs the tip's final width, so the text is set and the size adjusted first.
        const int left = TipLeft(ToTwips(f.left()), ToTwips(tip_->width()), ToTwips(width()));
        tip_->move(ToPixels(left), height() - tip_->height() - ToPixels(30));
        tip_->show();
        tip_->raise();
    } else {
        tip_->hide();
    }
    emit helpText(help);
}

void ToolBar::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) return;
    const int n = buttonAt(e->position().toPoint());
    if (n < 0) return;
    if (press_.down(n, enabled_[static_cast<std::size_t>(n)], startupFinished_)) update(frameRect(n));
}

void ToolBar::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    if (press_.pressed()) {
        // Read before moveTo(), which may end the press and so lose the button to repaint.
        const int held = press_.sunken();
        press_.moveTo(frameRect(held).contains(pos));
        if (!press_.pressed()) {
            // Dragged off: released without a command, as on a button up.
            update(frameRect(held));
            tipButton_ = -1;
            tip_->hide();
            emit helpText({});
        }
    }
    // Also reached after a dropped press, so the button now under the pointer can show its tip at
    // once.
    const int n = buttonAt(pos);
    if (n < 0) {
        tipButton_ = -1;
        tip_->hide();
        emit helpText({});
        return;
    }
    if (!startupFinished_) {
        emit helpText({});
        return;
    }
    showTipFor(n);
}

void ToolBar::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) return;
    // Kept from before up(), which may end the press; the frame is still needed for the redraw.
    const int held = press_.sunken();
    const auto run = press_.up(held >= 0 && frameRect(held).contains(e->position().toPoint()));
    if (held >= 0) update(frameRect(held));
    if (held >= 0) {
        tipButton_ = -1;
        tip_->hide();
        emit helpText({});
    }
    // Emitted last: the slot may open a dialog and return late, and by then the tip is gone and
    // the redraw requested.
    if (run) emit commandRequested(*run);
}

void ToolBar::leaveEvent(QEvent*)
{
    tipButton_ = -1;
    tip_->hide();
}

void ToolBar::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Insert && e->modifiers() == Qt::NoModifier) {
        OverwriteLineEdit::toggleInsertMode(state_.session);
        return;
    }
    QWidget::keyPressEvent(e);
}

}  // namespace trovel::gui
