#include "SoftShadow.h"

#include <QPainter>
#include <QPainterPath>

void paintSoftShadow(QPainter &painter, const QRectF &shape, qreal cornerRadius, qreal opacity, qreal blur,
                     qreal offsetY)
{
    constexpr int rings = 7;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF base = shape.translated(0, offsetY);
    // Only around the shape: a translucent shape must show what lies under it, not its shadow.
    QPainterPath inside;
    inside.addRoundedRect(shape, cornerRadius, cornerRadius);
    // The rings overlap towards the middle, so each gets a share that adds up to about `opacity`
    // under the shape and fades to nothing `blur / 2` outside it.
    QColor ring(Qt::black);
    ring.setAlphaF(opacity * 1.5 / rings);
    painter.setBrush(ring);
    for (int i = rings; i >= 1; --i) {
        const qreal spread = blur / 2 * i / rings;
        QPainterPath around;
        around.addRoundedRect(base.adjusted(-spread, -spread, spread, spread), cornerRadius + spread,
                              cornerRadius + spread);
        painter.drawPath(around.subtracted(inside));
    }
    painter.restore();
}

QRectF softShadowBounds(const QRectF &shape, qreal blur, qreal offsetY)
{
    const qreal spread = blur / 2 + 1;
    return shape.translated(0, offsetY).adjusted(-spread, -spread, spread, spread);
}
