#include "gui/sound_art.h"

#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace trovel::gui {

namespace {

// A transparent pixmap of `side` pixels, drawn on a 32 x 32 grid.
QPixmap Canvas(int side, qreal ratio, const std::function<void(QPainter&)>& draw)
{
    QPixmap pm(QSize(side, side) * ratio);
    pm.setDevicePixelRatio(ratio);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(side / 32.0, side / 32.0);
    draw(p);
    return pm;
}

QIcon Face(int side, qreal ratio, const std::function<void(QPainter&, const QColor&)>& shape)
{
    QIcon icon;
    icon.addPixmap(Canvas(side, ratio, [&](QPainter& p) { shape(p, Qt::black); }), QIcon::Normal);
    // The greyed form: a grey shape over a white one set off by one pixel, as engraved.
    icon.addPixmap(Canvas(side, ratio,
                          [&](QPainter& p) {
                              p.save();
                              p.translate(1.5, 1.5);
                              shape(p, Qt::white);
                              p.restore();
                              shape(p, QColor(0x80, 0x80, 0x80));
                          }),
                   QIcon::Disabled);
    return icon;
}

}  // namespace

QPixmap SoundPreviewPicture(int side, qreal deviceRatio)
{
    return Canvas(side, deviceRatio, [](QPainter& p) {
        // The loudspeaker: a magnet block and a cone opening to the right.
        p.setPen(QPen(Qt::black, 1.2));
        p.setBrush(QColor(0x80, 0x80, 0x80));
        p.drawRect(QRectF(4, 12, 6, 8));
        QPainterPath cone;
        cone.moveTo(10, 12);
        cone.lineTo(17, 5);
        cone.lineTo(17, 27);
        cone.lineTo(10, 20);
        cone.closeSubpath();
        p.setBrush(QColor(0xC0, 0xC0, 0xC0));
        p.drawPath(cone);
        // Three waves going out from it.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0x00, 0x00, 0x80), 2.0, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 3; ++i) {
            const qreal r = 5 + 4.5 * i;
            p.drawArc(QRectF(17 - r, 16 - r, 2 * r, 2 * r), -45 * 16, 90 * 16);
        }
    });
}

QIcon PlayIcon(int side, qreal deviceRatio)
{
    return Face(side, deviceRatio, [](QPainter& p, const QColor& c) {
        QPainterPath triangle;
        triangle.moveTo(9, 5);
        triangle.lineTo(25, 16);
        triangle.lineTo(9, 27);
        triangle.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawPath(triangle);
    });
}

QIcon StopIcon(int side, qreal deviceRatio)
{
    return Face(side, deviceRatio, [](QPainter& p, const QColor& c) {
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawRect(QRectF(8, 8, 16, 16));
    });
}

}  // namespace trovel::gui
