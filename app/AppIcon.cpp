/*
 * Paints the icon with QPainter, so no image file has to be loaded. The same drawing code runs for
 * each size, in a 32 by 32 coordinate space scaled to the pixmap.
 */
#include "app/AppIcon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace zep {

namespace {

QPixmap DrawIcon(int size) {
    QPixmap pixmap(size, size);
    // A new QPixmap has undefined contents; cleared first, it stays transparent outside the
    // rounded corners.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // At size 48 the factor is 1.5, so the 30 unit wide panel covers 45 pixels.
    painter.scale(size / 32.0, size / 32.0);

    QLinearGradient panel(0, 0, 0, 32);
    panel.setColorAt(0, QColor(0x3a, 0x40, 0x48));
    panel.setColorAt(1, QColor(0x15, 0x18, 0x1c));
    painter.setPen(QPen(QColor(0x8a, 0x92, 0x9c), 1.0));
    painter.setBrush(panel);
    painter.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);

    // The note in the green of the panel's display.
    QColor lcd(0x5f, 0xbf, 0x30);
    painter.setPen(Qt::NoPen);
    painter.setBrush(lcd);
    // Only the note's head is tilted: restore brings back upright axes for the stem and the flag.
    painter.save();
    painter.translate(12.5, 22.5);
    painter.rotate(-20);
    painter.drawEllipse(QRectF(-5, -3.5, 10, 7));
    painter.restore();
    painter.drawRect(QRectF(16, 7, 2, 16));
    QPainterPath flag;
    flag.moveTo(18, 7);
    flag.cubicTo(19, 11, 25, 11, 23, 18);
    flag.cubicTo(23, 14, 20, 13, 18, 12);
    flag.closeSubpath();
    painter.drawPath(flag);
    return pixmap;
}

} // namespace

QIcon MakeAppIcon() {
    QIcon icon;
    for (int size : {16, 22, 32, 48, 64})
        icon.addPixmap(DrawIcon(size));
    return icon;
}

} // namespace zep
