#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

#include <optional>

/// Where a tray host's click on the icon happened, from the point the host passed and the
/// pointer. A mouse click always has the pointer on the icon, and an icon sits in a panel, where
/// the desktop keeps windows out; a host that passes a point relative to itself (MATE's
/// notification area does) passes one far from both. A keyboard activation leaves the pointer
/// anywhere, and the host's point stands.
namespace hostclickpoint {

/// A screen's whole area and the part of it that panels leave to windows.
struct ScreenAreas
{
    QRect geometry;
    QRect available;
};

/// How far, along either axis, the host's point may lie from the pointer and still be taken as
/// the click on the icon under it: panels draw their icons well within this.
inline constexpr int nearPointer = 96;

/// The host's point (none when it gave none), or the pointer where the host's point lies far
/// from it while the pointer is on a panel: within a screen, outside its available area. All in
/// Qt's coordinates.
std::optional<QPoint> chosen(std::optional<QPoint> hostPoint, QPoint pointer, const QList<ScreenAreas> &screens);

/// The areas of the application's screens now.
QList<ScreenAreas> currentScreens();

} // namespace hostclickpoint
