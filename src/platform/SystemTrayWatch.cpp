#include "SystemTrayWatch.h"

#include <QDBusConnectionInterface>
#include <QGuiApplication>
#include <QSystemTrayIcon>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

// The X11 tray selection of the default screen (the system tray protocol), asked of the X server
// directly rather than of Qt, whose answer would also settle the D-Bus question for good.
bool hasX11TrayManager()
{
    const auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return false;
    xcb_connection_t *connection = x11->connection();
    const QByteArray selection = QByteArrayLiteral("_NET_SYSTEM_TRAY_S0");
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, selection.size(), selection.constData()),
                              nullptr),
        &std::free);
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return false;
    const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr),
        &std::free);
    return owner && owner->owner != XCB_NONE;
}

} // namespace

SystemTrayWatch::SystemTrayWatch(const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
    , m_watcher(watcherService, bus, QDBusServiceWatcher::WatchForRegistration)
{
    connect(&m_watcher, &QDBusServiceWatcher::serviceRegistered, this, &SystemTrayWatch::trayAppeared);
}

bool SystemTrayWatch::isTrayAvailable() const
{
    const bool watcherPresent =
        m_bus.isConnected() && m_bus.interface() && m_bus.interface()->isServiceRegistered(watcherService).value();
    if (!watcherPresent && !hasX11TrayManager())
        return false;
    return QSystemTrayIcon::isSystemTrayAvailable();
}
