#pragma once

class QPainter;
class QRectF;

/// The painted backgrounds of the main window: each its material (Theme::material), then its
/// tints on top.
namespace kestrionbackdrop {

/// Behind the whole window (shows under the sidebar's translucent layers).
void paintWindow(QPainter &painter, const QRectF &rect, bool dark);
/// Behind the routed pane.
void paintDetail(QPainter &painter, const QRectF &rect, bool dark);
/// The sidebar: dark and translucent in both appearances.
void paintSidebar(QPainter &painter, const QRectF &rect);

} // namespace kestrionbackdrop
