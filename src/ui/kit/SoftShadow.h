#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>

class QPainter;

/// The soft shadow a rounded rectangle casts on what lies under it: `color` (its alpha is the
/// shadow's darkest point) blurred over `radius` with a Gaussian falloff (a deviation of half the
/// radius, so the shadow fades out about `radius` past the shape's edge) and moved by `offset`.
/// It is never painted under the shape itself: a translucent shape shows what lies under it,
/// not its own shadow. The shape's holder paints it, since a widget cannot paint outside itself.
///
/// Painted in device pixels, at whatever ratio and scale the painter draws at, so it is as sharp
/// at 2× as at 1×. Its pictures are kept per ratio, colour, corner and blur: a shadow painted
/// again, whatever the shape's size or place, costs a few image copies (its corners, and its
/// sides stretched from one pixel).
struct SoftShadow
{
    QColor color;
    qreal radius = 0;
    QPointF offset;

    void paint(QPainter &painter, const QRectF &shape, qreal cornerRadius) const;
    /// Everything `paint` may touch for the same shape, in the same coordinates.
    QRectF bounds(const QRectF &shape) const;
};
