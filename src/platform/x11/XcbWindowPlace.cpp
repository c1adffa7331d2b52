/*
 * Asks the server where a window stands now: its size from get_geometry, and its root position by
 * translating its origin.
 */
#include "XcbWindowPlace.h"

#include "X11Connection.h"
#include "XcbReply.h"

#include <QWindow>

std::optional<XcbWindowPlace> xcbWindowPlace(xcb_connection_t *connection, xcb_window_t window)
{
    const auto geometry = xcbReply(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    if (!geometry)
        return std::nullopt;
    // get_geometry's x and y are relative to the parent, which can be a manager's frame.
    // Translating (0, 0) to the root gives the position on screen.
    const auto place = xcbReply(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, window, geometry->root, 0, 0), nullptr));
    if (!place)
        return std::nullopt;
    return XcbWindowPlace{geometry->root, QRect(place->dst_x, place->dst_y, geometry->width, geometry->height)};
}

std::optional<XcbWindowPlace> xcbWindowPlace(const QWindow *window)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection || !window)
        return std::nullopt;
    return xcbWindowPlace(connection, xcb_window_t(window->winId()));
}
