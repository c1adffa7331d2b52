#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

/// Where the tray popup goes: centred under the tray icon when its geometry is known (above it
/// when the icon sits in the lower half of the screen, as with a bottom panel), else at the
/// pointer; always moved fully inside the screen's available area.
namespace popupplacement {

/// The gap between the icon (or the pointer) and the popup, in pixels.
inline constexpr int gap = 4;

/// The popup's top-left corner. `iconGeometry` is ignored when it is empty.
QPoint position(const QSize &popupSize, const std::optional<QRect> &iconGeometry, const QPoint &cursor,
                const QRect &availableArea);

} // namespace popupplacement
