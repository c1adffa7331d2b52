#include "SystemTrayWatch.h"

#include "platform/x11/TraySelection.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

#include <limits>

namespace {

/// A busy login may keep the watcher from answering for many seconds; it answers in the end,
/// or the bus tells that it went.
constexpr int lateAnswerTimeoutMs = std::numeric_limits<int>::max();

bool isUnanswered(const QDBusMessage &reply)
{
    return reply.type() == QDBusMessage::ErrorMessage
        && (reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NoReply")
            || reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.Timeout"));
}

} // namespace

SystemTrayWatch::SystemTrayWatch(const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
    , m_watcherOwner(watcherService, bus, QDBusServiceWatcher::WatchForOwnerChange)
    , m_trayManagers(std::make_unique<TrayManagerAnnouncements>())
{
    // Every new owner of the name, also one that takes it straight from another.
    connect(&m_watcherOwner, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString &, const QString &, const QString &newOwner) {
                if (!newOwner.isEmpty())
                    askWatcher();
            });
    // Only the watcher's own announcement: the bus delivers it from the name's owner alone.
    m_bus.connect(watcherService, watcherPath, watcherService, QStringLiteral("StatusNotifierHostRegistered"), this,
                  SLOT(askWatcher()));
    // A panel may bring both kinds of tray: the watcher's answer says which the icon goes to.
    connect(m_trayManagers.get(), &TrayManagerAnnouncements::trayManagerAppeared, this, &SystemTrayWatch::askWatcher);
}

SystemTrayWatch::~SystemTrayWatch() = default;

SystemTrayWatch::Tray SystemTrayWatch::availableTray()
{
    if (m_bus.isConnected()) {
        const QDBusMessage reply = m_bus.call(hostRegisteredQuery(), QDBus::Block, startupTimeoutMs);
        if (isHostRegistered(reply)) {
            settle(Tray::statusNotifierHost);
            return Tray::statusNotifierHost;
        }
        // A watcher too busy to answer now is asked again, and its answer taken whenever it
        // comes: it decides, also where an X11 tray is there too (Plasma's and Xfce's panels
        // bring both), and Qt's own tray icon would wait for that watcher on this thread.
        if (isUnanswered(reply)) {
            askWatcher();
            return Tray::none;
        }
    }
    if (hasX11TrayManager()) {
        settle(Tray::xembed);
        return Tray::xembed;
    }
    return Tray::none;
}

void SystemTrayWatch::askWatcher()
{
    if (m_known == Tray::statusNotifierHost)
        return;
    if (!m_bus.isConnected()) {
        takeAnswer(QDBusMessage());
        return;
    }
    if (m_question) {
        m_askAgain = true;
        return;
    }
    m_question = new QDBusPendingCallWatcher(m_bus.asyncCall(hostRegisteredQuery(), lateAnswerTimeoutMs), this);
    connect(m_question, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *call) {
        call->deleteLater();
        m_question.clear();
        takeAnswer(call->reply());
    });
}

void SystemTrayWatch::takeAnswer(const QDBusMessage &reply)
{
    if (isHostRegistered(reply)) {
        found(Tray::statusNotifierHost);
        return;
    }
    // No host, or no watcher at all: an X11 tray takes the icon, until a host comes.
    if (m_known == Tray::none && hasX11TrayManager())
        found(Tray::xembed);
    if (std::exchange(m_askAgain, false))
        askWatcher();
}

bool SystemTrayWatch::settle(Tray tray)
{
    if (tray == Tray::none || m_known == Tray::statusNotifierHost || m_known == tray)
        return false;
    m_known = tray;
    // Any tray ends the watch of the X11 one, whose announcement may be what led here; a host
    // ends the watch of the bus too.
    if (m_trayManagers) {
        disconnect(m_trayManagers.get(), nullptr, this, nullptr);
        m_trayManagers.release()->deleteLater();
    }
    if (tray == Tray::statusNotifierHost) {
        m_askAgain = false;
        m_watcherOwner.setWatchedServices({});
        m_bus.disconnect(watcherService, watcherPath, watcherService, QStringLiteral("StatusNotifierHostRegistered"),
                         this, SLOT(askWatcher()));
        delete m_question;
    }
    return true;
}

void SystemTrayWatch::found(Tray tray)
{
    if (settle(tray))
        Q_EMIT trayAppeared(tray);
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
