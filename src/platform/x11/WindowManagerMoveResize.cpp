/*
 * Starts a drag move or resize handled by the window manager via EWMH's _NET_WM_MOVERESIZE. One
 * round trip fetches the two atoms and the window's root. The root's _NET_SUPPORTED list confirms
 * a manager takes the request. The client message then goes to the root with the anchor in server
 * pixels, after the program's pointer grab is released.
 */
#include "WindowManagerMoveResize.h"

#include "NativePixels.h"
#include "X11Connection.h"
#include "XcbReply.h"

#include <QWindow>

#include <algorithm>

namespace {

// _NET_WM_MOVERESIZE's directions.
constexpr quint32 moveDirection = 8;

// The result is the index in the clockwise list. For example, BottomEdge|RightEdge is index 4 and
// LeftEdge is index 7.
quint32 resizeDirection(Qt::Edges edges)
{
    // Clockwise from the top-left corner.
    const Qt::Edges clockwise[]{
        Qt::TopEdge | Qt::LeftEdge,     Qt::TopEdge,    Qt::TopEdge | Qt::RightEdge,   Qt::RightEdge,
        Qt::BottomEdge | Qt::RightEdge, Qt::BottomEdge, Qt::BottomEdge | Qt::LeftEdge, Qt::LeftEdge,
    };
    // std::find returns end for an edge set not in the list, such as TopEdge|BottomEdge, and that
    // gives 8, the move direction.
    return quint32(std::find(std::begin(clockwise), std::end(clockwise), edges) - std::begin(clockwise));
}

bool request(xcb_connection_t *connection, QWindow *window, Qt::Edges edges, QPointF pressPoint)
{
    const auto id = xcb_window_t(window->winId());
    const auto atom = [connection](const char *name) {
        return xcb_intern_atom(connection, 0, quint16(qstrlen(name)), name);
    };
    // Asked together, answered in one round trip.
    const xcb_intern_atom_cookie_t supportedCookie = atom("_NET_SUPPORTED");
    const xcb_intern_atom_cookie_t moveResizeCookie = atom("_NET_WM_MOVERESIZE");
    const xcb_get_geometry_cookie_t geometryCookie = xcb_get_geometry(connection, id);
    const auto supported = xcbReply(xcb_intern_atom_reply(connection, supportedCookie, nullptr));
    const auto moveResize = xcbReply(xcb_intern_atom_reply(connection, moveResizeCookie, nullptr));
    const auto geometry = xcbReply(xcb_get_geometry_reply(connection, geometryCookie, nullptr));
    // A missing reply leaves the request unsent and reports false.
    if (!supported || !moveResize || !geometry)
        return false;

    // The window manager lists what it takes on the root window; without one nobody would answer.
    const auto list = xcbReply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, geometry->root, supported->atom, XCB_ATOM_ATOM, 0, 1024), nullptr));
    // ATOM lists are 32-bit. Any other format means the list cannot be read as atoms.
    if (!list || list->format != 32)
        return false;
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(list.get()));
    const int count = xcb_get_property_value_length(list.get()) / int(sizeof(xcb_atom_t));
    // If _NET_WM_MOVERESIZE is absent from the supported list, no running manager would act on the
    // message.
    if (std::find(atoms, atoms + count, moveResize->atom) == atoms + count)
        return false;

    // The anchor is converted to server pixels. For example, a press at (100, 50) on a screen at
    // the origin with ratio 2 becomes (200, 100).
    const QPoint anchor = toNativePixels(window, pressPoint);
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = moveResize->atom;
    message.data.data32[0] = quint32(anchor.x());
    message.data.data32[1] = quint32(anchor.y());
    message.data.data32[2] = edges ? resizeDirection(edges) : moveDirection;
    message.data.data32[3] = XCB_BUTTON_INDEX_1;
    message.data.data32[4] = 1; // From an application.
    // The manager grabs the pointer for the drag: the grab the press gave us must go first.
    xcb_ungrab_pointer(connection, XCB_CURRENT_TIME);
    // Per EWMH, root messages go out with both substructure masks so that the window manager,
    // which redirects substructure on the root, receives them.
    xcb_send_event(connection, 0, geometry->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(connection);
    return true;
}

} // namespace

std::optional<bool> requestWindowManagerMoveResize(QWindow *window, Qt::Edges edges, QPointF pressPoint)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return std::nullopt;
    // A null window on X11 yields false, not nothing.
    return window && request(connection, window, edges, pressPoint);
}
