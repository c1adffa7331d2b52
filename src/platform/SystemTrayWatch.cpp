#include "SystemTrayWatch.h"

#include "platform/x11/TraySelection.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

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
