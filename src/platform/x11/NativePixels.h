#pragma once

#include <QGuiApplication>
#include <QPoint>
#include <QRectF>
#include <QScreen>
#include <QWindow>
#include <QtMath>

#include <optional>

// Global points of a screen in the window system's own pixels (as the X server counts them)
// and back: Qt scales each screen's area from its top-left corner, which both share.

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

/// A point in the X server's pixels from outside Qt (a tray host's click) in Qt's coordinates,
/// on the screen whose pixels it falls on; none when it falls on no screen.
inline std::optional<QPoint> fromNativeScreenPixels(QPoint point)
{
    // In floating point: a point from outside may lie anywhere in int's range.
    const QPointF native(point);
    const auto screens = QGuiApplication::screens();
    for (const QScreen *screen : screens) {
        const QPointF origin = screen->geometry().topLeft();
        const qreal ratio = screen->devicePixelRatio();
        const QRectF area(origin, QSizeF(screen->geometry().size()) * ratio);
        // Half-open, as pixels are: the right and bottom edges belong to the next screen.
        if (native.x() >= area.left() && native.x() < area.right() && native.y() >= area.top()
            && native.y() < area.bottom()) {
            // Down to the pixel it lies in, so that the screen's last pixels stay on it.
            const QPointF scaled = origin + (native - origin) / ratio;
            return QPoint(qFloor(scaled.x()), qFloor(scaled.y()));
        }
    }
    return std::nullopt;
}
