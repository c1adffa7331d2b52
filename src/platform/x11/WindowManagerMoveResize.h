#pragma once

#include <QPointF>
#include <Qt>

#include <optional>

class QWindow;

/// Asks the X11 window manager to move `window` (no edges) or to resize it from `edges` with the
/// left button held (_NET_WM_MOVERESIZE), anchored at `pressPoint` (global, device-independent),
/// where the button went down. Nothing when the program is not on an X server; false when no
/// window manager there takes the request.
std::optional<bool> requestWindowManagerMoveResize(QWindow *window, Qt::Edges edges, QPointF pressPoint);
