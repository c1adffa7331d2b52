#include "PopupPlacement.h"

#include <algorithm>

QPoint popupplacement::position(const QSize &popupSize, const std::optional<QRect> &iconGeometry, const QPoint &cursor,
                                const QRect &availableArea)
{
    // In 64 bits: a tray host may pass any point at all, and sums near either end of int
    // overflow. The result lies inside the available area, so it fits an int again.
    const bool haveIcon = iconGeometry && !iconGeometry->isEmpty();
    const qint64 anchorLeft = haveIcon ? iconGeometry->left() : cursor.x();
    const qint64 anchorWidth = haveIcon ? qint64(iconGeometry->right()) + 1 - anchorLeft : 0;
    const qint64 anchorTop = haveIcon ? iconGeometry->top() : cursor.y();
    const qint64 anchorBottom = haveIcon ? qint64(iconGeometry->bottom()) + 1 : anchorTop;
    const qint64 width = popupSize.width();
    const qint64 height = popupSize.height();
    const qint64 areaLeft = availableArea.left();
    const qint64 areaRight = qint64(availableArea.right()) + 1;
    const qint64 areaTop = availableArea.top();
    const qint64 areaBottom = qint64(availableArea.bottom()) + 1;

    qint64 x = anchorLeft + anchorWidth / 2 - width / 2;
    qint64 y = anchorBottom + gap;
    const bool anchorInLowerHalf = anchorTop > (areaTop + areaBottom - 1) / 2;
    if (anchorInLowerHalf || (y + height > areaBottom && anchorTop - gap - height >= areaTop))
        y = anchorTop - gap - height;

    // Keep it on screen; a popup larger than the screen keeps its top-left corner visible.
    x = std::max(areaLeft, std::min(x, areaRight - width));
    y = std::max(areaTop, std::min(y, areaBottom - height));
    return {int(x), int(y)};
}
