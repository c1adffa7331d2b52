#pragma once

class QPainter;
class QRectF;

/// The painted backgrounds of the main window. Without a compositor to blur the desktop, each
/// stands an opaque approximation of its material in for the blur, then lays the tints on top.
namespace kestrionbackdrop {

/// Behind the whole window (shows under the sidebar's translucent layers).
void paintWindow(QPainter &painter, const QRectF &rect, bool dark);
/// Behind the routed pane.
void paintDetail(QPainter &painter, const QRectF &rect, bool dark);
/// The sidebar: dark and translucent in both appearances.
void paintSidebar(QPainter &painter, const QRectF &rect);

} // namespace kestrionbackdrop
