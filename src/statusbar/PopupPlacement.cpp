/*
 * Picks the popup's top-left corner. The popup is centred on the tray icon, or on the cursor when
 * no usable icon geometry is known, and sits `gap` below it. It flips above when the anchor is in
 * the area's lower half, or when below overflows and above fits. The result is then clamped into
 * the available area.
 */
#include "PopupPlacement.h"

#include <algorithm>

QPoint popupplacement::position(const QSize &popupSize, const std::optional<QRect> &iconGeometry, const QPoint &cursor,
                                const QRect &availableArea)
{
    const bool haveIcon = iconGeometry && !iconGeometry->isEmpty();
    const int anchorX = haveIcon ? iconGeometry->x() + iconGeometry->width() / 2 : cursor.x();
    const int anchorTop = haveIcon ? iconGeometry->top() : cursor.y();
    // QRect::bottom() is inclusive, so +1 gives the first row below the icon.
    const int anchorBottom = haveIcon ? iconGeometry->bottom() + 1 : cursor.y();

    int x = anchorX - popupSize.width() / 2;
    int y = anchorBottom + gap;
    const bool anchorInLowerHalf = anchorTop > availableArea.center().y();
    if (anchorInLowerHalf
        || (y + popupSize.height() > availableArea.bottom() + 1
            && anchorTop - gap - popupSize.height() >= availableArea.top()))
        y = anchorTop - gap - popupSize.height();

    // Keep it on screen; a popup larger than the screen keeps its top-left corner visible.
    x = std::max(availableArea.left(), std::min(x, availableArea.right() + 1 - popupSize.width()));
    // max is applied after min, so a popup taller than the area keeps its top edge visible.
    y = std::max(availableArea.top(), std::min(y, availableArea.bottom() + 1 - popupSize.height()));
    return {x, y};
}
