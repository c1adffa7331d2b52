#pragma once

// Reads the card of a dragged row's floating copy off a picture of the copy.

#include "support/CardProbe.h"

#include "stocklist/ReorderFloatingCopy.h"

namespace fixture {

/// The copy's card as painted, scaled, in the copy's own coordinates.
inline QRectF floatingCopyCard(const ReorderFloatingCopy &copy)
{
    const QRectF row = copy.rowGeometry();
    const QSizeF scaled = row.size() * ReorderFloatingCopy::scale;
    return QRectF(row.center() - QPointF(copy.pos()) - QPointF(scaled.width(), scaled.height()) / 2, scaled);
}

/// The area its rounding cuts from the top left corner of the copy's card, in logical pixels,
/// within `extent` of the corner: the copy painted on black at twice the pixels.
inline qreal floatingCopyCornerCut(ReorderFloatingCopy &copy, qreal extent)
{
    QImage picture = flatBackdrop(copy.size(), 2, Qt::black);
    copy.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    return cornerCut(picture, floatingCopyCard(copy), extent);
}

/// What a corner of `radius` cuts from a square corner.
inline qreal roundedCornerCut(qreal radius)
{
    return (1 - M_PI / 4) * radius * radius;
}

} // namespace fixture
