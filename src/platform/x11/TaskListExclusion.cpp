/*
 * Adds the skip-taskbar and skip-pager states to a window's _NET_WM_STATE. It interns the three
 * atoms in one round trip, reads the current list and writes it back with the missing states
 * appended.
 */
#include "TaskListExclusion.h"

#include "X11Connection.h"
#include "XcbReply.h"

#include <QList>
#include <QWindow>

#include <array>
#include <cstring>

namespace {

// The zero argument means only_if_exists is off, so the atom is created if no client has named it
// yet.
xcb_intern_atom_cookie_t internAtom(xcb_connection_t *connection, const char *name)
{
    return xcb_intern_atom(connection, 0, std::strlen(name), name);
}

void addToProperty(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t netWmState,
                   const QList<xcb_atom_t> &wanted)
{
    QList<xcb_atom_t> states;
    // Reads up to 1024 32-bit items. A window without the property gives a reply of type none,
    // which leaves states empty.
    const auto current = xcbReply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, netWmState, XCB_ATOM_ATOM, 0, 1024), nullptr));
    if (current && current->type == XCB_ATOM_ATOM && current->format == 32) {
        const auto *values = static_cast<const xcb_atom_t *>(xcb_get_property_value(current.get()));
        // xcb reports the value's length in bytes, so dividing by the atom size gives the count.
        states = QList<xcb_atom_t>(values, values + xcb_get_property_value_length(current.get()) / sizeof(xcb_atom_t));
    }
    // Appends only absent atoms, so repeated calls leave the list unchanged. For example, {ABOVE}
    // becomes {ABOVE, SKIP_TASKBAR, SKIP_PAGER}, and a second call adds nothing.
    for (xcb_atom_t state : wanted) {
        if (!states.contains(state))
            states.append(state);
    }
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, netWmState, XCB_ATOM_ATOM, 32, states.size(),
                        states.constData());
}

} // namespace

void keepOutOfTaskLists(const QWindow *window)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection || !window)
        return;
    // Asked together: one wait for the three answers.
    const std::array cookies{internAtom(connection, "_NET_WM_STATE"),
                             internAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                             internAtom(connection, "_NET_WM_STATE_SKIP_PAGER")};
    std::array<xcb_atom_t, cookies.size()> atoms{};
    for (std::size_t i = 0; i < cookies.size(); ++i) {
        const auto reply = xcbReply(xcb_intern_atom_reply(connection, cookies[i], nullptr));
        // Any atom that cannot be interned leaves the window untouched.
        if (!reply)
            return;
        atoms[i] = reply->atom;
    }
    addToProperty(connection, xcb_window_t(window->winId()), atoms[0], {atoms[1], atoms[2]});
    // Nothing waits on a reply after the change, so the request is flushed here to reach the
    // server.
    xcb_flush(connection);
}
