#pragma once

#include <QPoint>
#include <QScreen>
#include <QWindow>

// Global points of a window's screen in the window system's own pixels (as the X server counts
// them) and back: Qt scales each screen's area from its top-left corner, which both share.

inline QPointF nativePixelsOrigin(const QWindow *window)
{
    return window->screen() ? QPointF(window->screen()->geometry().topLeft()) : QPointF();
}

inline QPoint toNativePixels(const QWindow *window, QPointF point)
{
    const QPointF origin = nativePixelsOrigin(window);
    return (origin + (point - origin) * window->devicePixelRatio()).toPoint();
}

inline QPoint fromNativePixels(const QWindow *window, QPointF point)
{
    const QPointF origin = nativePixelsOrigin(window);
    return (origin + (point - origin) / window->devicePixelRatio()).toPoint();
}
