#include "SystemTrayWatch.h"

#include "platform/x11/X11Connection.h"
#include "platform/x11/XcbReply.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace {

// The X11 tray selection of the default screen (the system tray protocol), asked of the X server.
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

} // namespace

SystemTrayWatch::SystemTrayWatch(const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
    , m_watcher(watcherService, bus, QDBusServiceWatcher::WatchForRegistration)
{
    connect(&m_watcher, &QDBusServiceWatcher::serviceRegistered, this, &SystemTrayWatch::checkForTray);
    // From any sender: the answer is asked of the watcher that owns the name.
    m_bus.connect(QString(), watcherPath, watcherService, QStringLiteral("StatusNotifierHostRegistered"), this,
                  SLOT(checkForTray()));
}

void SystemTrayWatch::checkForTray()
{
    if (!m_bus.isConnected())
        return;
    auto *pending = new QDBusPendingCallWatcher(m_bus.asyncCall(hostRegisteredQuery()), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *call) {
        call->deleteLater();
        if (isHostRegistered(call->reply()))
            Q_EMIT trayAppeared();
    });
}

SystemTrayWatch::Tray SystemTrayWatch::availableTray() const
{
    if (m_bus.isConnected() && isHostRegistered(m_bus.call(hostRegisteredQuery(), QDBus::Block, startupTimeoutMs)))
        return Tray::statusNotifierHost;
    return hasX11TrayManager() ? Tray::xembed : Tray::none;
}

// An item shows on the D-Bus tray only when a panel has registered as a host with the watcher;
// a watcher without a host (a panel gone, a daemon alone) leaves the icon to the X11 tray.
QDBusMessage SystemTrayWatch::hostRegisteredQuery() const
{
    QDBusMessage get = QDBusMessage::createMethodCall(
        watcherService, watcherPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << watcherService << QStringLiteral("IsStatusNotifierHostRegistered");
    // Asking must not make the bus start a watcher: only a running panel is a tray.
    get.setAutoStartService(false);
    return get;
}

bool SystemTrayWatch::isHostRegistered(const QDBusMessage &reply)
{
    return reply.type() == QDBusMessage::ReplyMessage
        && reply.arguments().value(0).value<QDBusVariant>().variant().toBool();
}
