#pragma once

#include <QRectF>

class QPainter;

/// A soft shadow around a rounded rectangle, painted by whoever holds the shape (a widget
/// cannot paint outside itself): black at `opacity`, spread over `blur` pixels, `offsetY` down,
/// and never under the shape itself. Rings of falling opacity stand in for a blur, cheap enough
/// for every paint once cut from a small prototype.
void paintSoftShadow(QPainter &painter, const QRectF &shape, qreal cornerRadius, qreal opacity, qreal blur,
                     qreal offsetY);

/// Everything paintSoftShadow may touch for the same shape, blur and offset (with a pixel of
/// antialiasing).
QRectF softShadowBounds(const QRectF &shape, qreal blur, qreal offsetY);
