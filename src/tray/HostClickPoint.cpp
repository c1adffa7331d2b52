/*
 * Picks where a tray click happened: chosen() keeps the host's point unless it lies beyond
 * nearPointer from the pointer on either axis while the pointer is on a panel, and
 * currentScreens() supplies the screen areas it tests against.
 */
#include "HostClickPoint.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cstdlib>

namespace hostclickpoint {

namespace {

bool isOnAPanel(QPoint pointer, const QList<ScreenAreas> &screens)
{
    return std::any_of(screens.cbegin(), screens.cend(), [pointer](const ScreenAreas &screen) {
        return screen.geometry.contains(pointer) && !screen.available.contains(pointer);
    });
}

bool isNear(QPoint point, QPoint pointer)
{
    // In 64 bits: a host may pass any point at all.
    return std::llabs(qint64(point.x()) - pointer.x()) <= nearPointer
        && std::llabs(qint64(point.y()) - pointer.y()) <= nearPointer;
}

} // namespace

std::optional<QPoint> chosen(std::optional<QPoint> hostPoint, QPoint pointer, const QList<ScreenAreas> &screens)
{
    // E.g. a host point of (10,10) with the pointer at (1500,1070), on a 1920x1080 screen whose
    // available area ends at y 1040: they are 1490 apart and the pointer is on a panel, so the
    // pointer wins.
    if (hostPoint && !isNear(*hostPoint, pointer) && isOnAPanel(pointer, screens))
        return pointer;
    return hostPoint;
}

QList<ScreenAreas> currentScreens()
{
    QList<ScreenAreas> areas;
    const auto screens = QGuiApplication::screens();
    for (const QScreen *screen : screens)
        areas.append({screen->geometry(), screen->availableGeometry()});
    return areas;
}

} // namespace hostclickpoint
