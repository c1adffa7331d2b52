#pragma once

// For the test cases that need a real window manager: they run under openbox on a private X
// server (tests/app/openbox-session.sh, as the TEST_openbox entries) and skip elsewhere. What
// they read of the X server, they read as a panel or a window manager does.

#include "platform/x11/NativePixels.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/XcbReply.h"
#include "platform/x11/XcbWindowPlace.h"

#include <QByteArrayList>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>
#include <QWindow>

#include <limits>
#include <optional>

/// Skips the case off X11, except in the run under a window manager, where it fails.
#define KESTRION_REQUIRE_WINDOW_MANAGER()                                                                              \
    do {                                                                                                               \
        if (!x11Connection()) {                                                                                        \
            if (qEnvironmentVariableIsSet("KESTRION_TEST_DESKTOP"))                                                    \
                QFAIL("the run under a window manager has no X11 connection");                                         \
            QSKIP("needs a window manager: runs as the test's _openbox entry");                                        \
        }                                                                                                              \
    } while (false)

namespace desktopx11 {

inline xcb_atom_t atom(const QByteArray &name)
{
    xcb_connection_t *connection = x11Connection();
    const auto reply = xcbReply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, name.size(), name.constData()), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

inline QByteArray atomName(xcb_atom_t atom)
{
    xcb_connection_t *connection = x11Connection();
    const auto reply = xcbReply(xcb_get_atom_name_reply(connection, xcb_get_atom_name(connection, atom), nullptr));
    return reply ? QByteArray(xcb_get_atom_name_name(reply.get()), xcb_get_atom_name_name_length(reply.get()))
                 : QByteArray();
}

/// A property of 32-bit values (atoms, windows) of `window`.
inline QList<quint32> values(xcb_window_t window, const QByteArray &property, xcb_atom_t type)
{
    xcb_connection_t *connection = x11Connection();
    const auto reply = xcbReply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, atom(property), type, 0, 4096), nullptr));
    if (!reply || reply->format != 32)
        return {};
    const auto *data = static_cast<const quint32 *>(xcb_get_property_value(reply.get()));
    return QList<quint32>(data, data + xcb_get_property_value_length(reply.get()) / 4);
}

/// The names of the window's _NET_WM_STATE, as a panel reads them.
inline QByteArrayList netWmStates(const QWindow *window)
{
    QByteArrayList names;
    for (quint32 state : values(xcb_window_t(window->winId()), "_NET_WM_STATE", XCB_ATOM_ATOM))
        names.append(atomName(state));
    return names;
}

inline xcb_window_t root()
{
    return xcb_setup_roots_iterator(xcb_get_setup(x11Connection())).data->root;
}

/// The windows the window manager lists for panels and pagers (_NET_CLIENT_LIST).
inline QList<quint32> clientList()
{
    return values(root(), "_NET_CLIENT_LIST", XCB_ATOM_WINDOW);
}

/// The window that has the X server's keyboard focus.
inline xcb_window_t inputFocus()
{
    xcb_connection_t *connection = x11Connection();
    const auto reply = xcbReply(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    return reply ? reply->focus : XCB_NONE;
}

/// Whether the window is on screen: a window manager maps a window's frame once it has placed it.
inline bool viewable(const QWindow *window)
{
    xcb_connection_t *connection = x11Connection();
    const auto reply = xcbReply(xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, xcb_window_t(window->winId())), nullptr));
    return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

/// Where the X server has the window, in Qt's coordinates; far off every screen when it knows no
/// such window.
inline QPoint standing(const QWindow *window)
{
    const std::optional<XcbWindowPlace> place = xcbWindowPlace(window);
    constexpr int nowhere = std::numeric_limits<int>::min();
    return place ? fromNativePixels(window, place->geometry.topLeft()) : QPoint(nowhere, nowhere);
}

/// Real input, as a person gives it: xdotool ARGS through the X server's test extension.
inline bool xdotool(const QStringList &arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

} // namespace desktopx11
