#include "WindowManagerDrag.h"

#include "platform/x11/WindowManagerMoveResize.h"

#include <QWindow>

bool windowmanagerdrag::start(QWindow *window, Qt::Edges edges, QPointF pressPoint)
{
    if (!window)
        return false;
    if (const std::optional<bool> taken = requestWindowManagerMoveResize(window, edges, pressPoint))
        return *taken;
    // Elsewhere the compositor anchors the drag itself; the window cannot place itself anyway.
    return edges ? window->startSystemResize(edges) : window->startSystemMove();
}
