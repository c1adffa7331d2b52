#pragma once

#include <QPointF>
#include <Qt>

class QWindow;

namespace windowmanagerdrag {

/// Hands a drag with the left button held to the window manager: a move without edges, else a
/// resize from them. The manager moves the window, or the grabbed edges, by as much as the
/// pointer has moved since `pressPoint` (global, where the button went down), so the grab point
/// stays under the pointer however far the pointer went before the hand-off; the window must
/// still stand where it stood at the press. False when no window manager takes it.
///
/// Under X11 the request (_NET_WM_MOVERESIZE) carries the press point itself. Qt's own
/// startSystemMove() sends the last pointer event's position mapped through the window's
/// geometry as last requested, which is off by however far the program moved the window since
/// that event, and moving the window before the hand-off races the manager's own reading.
bool start(QWindow *window, Qt::Edges edges, QPointF pressPoint);

} // namespace windowmanagerdrag
