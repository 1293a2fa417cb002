/*
 * Shows a title window while the files of the last run are being reopened, then hands control back
 * to the caller. start() sets two timers, one running reopen_ and one marking the shortest display
 * time; each reports to handshake(), which closes the window and calls finish_ once handshake_
 * says it is done.
 */
#include "gui/frm_start.h"

#include <QPainter>
#include <QTimer>

#include "core/app/startup.h"
#include "gui/dialog_convention.h"
#include "gui/toolbar_art.h"
#include "gui/twips.h"

namespace trovel::gui {

frmStart::frmStart(QWidget* mainWindow, std::function<void()> reopen, std::function<void()> finish)
    : QWidget(mainWindow, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool),
      reopen_(std::move(reopen)), finish_(std::move(finish))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(ToPixels(4815), ToPixels(3975));
}

void frmStart::start()
{
    PlaceOverMain(this);
    show();
    raise();
    // Paints at once, since reopen_ may keep the event loop busy before a normal paint is handled.
    repaint();
    QTimer::singleShot(1, this, [this] {
        reopen_();
        handshake();
    });
    QTimer::singleShot(1000, this, [this] { handshake(); });
}

void frmStart::handshake()
{
    if (!handshake_.done()) return;
    // Closing schedules this window for deletion, so the callback is copied first and called from
    // the copy.
    auto finish = finish_;
    close();
    finish();
}

void frmStart::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, QColor(0xC0, 0xC0, 0xC0));
    // The logo across the upper part, its height kept at 2325/4575 of the width.
    const int w = r.width() - ToPixels(240);
    // At 96 dpi the window is 321 pixels wide, so w is 305 and h is 155.
    const int h = w * 2325 / 4575;
    const QPixmap logo = LogoBitmap(std::max<qreal>(1.0, static_cast<qreal>(w) / kLogoWidth) * devicePixelRatioF());
    p.drawPixmap(QRect(ToPixels(120), ToPixels(120), w, h), logo);
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.setFont(font());
    p.drawText(QRect(0, ToPixels(240) + h, r.width(), r.height() - h - ToPixels(360)), Qt::AlignCenter,
               QString::fromUtf8("Trovel for Windows  Ver2.10"));
    // The raised frame: white at the top and left, grey of width 2 at the bottom and right.
    p.setPen(QPen(Qt::white, 1));
    p.drawLine(0, 0, r.width() - 1, 0);
    p.drawLine(0, 0, 0, r.height() - 1);
    p.setPen(QPen(QColor(0x80, 0x80, 0x80), 2));
    p.drawLine(1, r.height() - 1, r.width(), r.height() - 1);
    p.drawLine(r.width() - 1, 1, r.width() - 1, r.height());
}

}  // namespace trovel::gui
