#include "TraySelection.h"

#include "X11Connection.h"
#include "XcbReply.h"

#include <QByteArray>

bool hasX11TrayManager()
{
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return false;
    const QByteArray selection = QByteArrayLiteral("_NET_SYSTEM_TRAY_S0");
    const auto atom = xcbReply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, selection.size(), selection.constData()), nullptr));
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return false;
    const auto owner =
        xcbReply(xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr));
    return owner && owner->owner != XCB_NONE;
}
