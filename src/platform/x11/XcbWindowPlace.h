#pragma once

#include <QRect>

#include <xcb/xcb.h>

#include <optional>

class QWindow;

/// Where an X window stands on its screen, in root coordinates and the server's pixels, as the
/// server has it now, and the screen's root window.
struct XcbWindowPlace
{
    xcb_window_t root;
    QRect geometry;
};

/// Nothing when the server knows no such window.
std::optional<XcbWindowPlace> xcbWindowPlace(xcb_connection_t *connection, xcb_window_t window);

/// The same for a window of the program on the application's connection; nothing off X11.
std::optional<XcbWindowPlace> xcbWindowPlace(const QWindow *window);
