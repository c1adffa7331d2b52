#pragma once

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QObject>

/// Whether a system tray can show the program's icon, and the moment a panel's tray appears on
/// the session bus (a host registering with the org.kde.StatusNotifierWatcher), as after a login
/// start that came before the panel. It answers as Qt's tray would, without asking Qt: Qt's own check
/// builds a throwaway tray icon with a bus connection of its own (as long as the rest of start-up
/// before the icon), and Qt settles at its first tray call, for the rest of the process, whether
/// the tray is a D-Bus one. While running it asks the watcher without waiting for the answer.
class SystemTrayWatch final : public QObject
{
    Q_OBJECT

public:
    static inline const QString watcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
    static inline const QString watcherPath = QStringLiteral("/StatusNotifierWatcher");

    /// How long the start-up check waits for the watcher: a hung panel must not hold up the start.
    static constexpr int startupTimeoutMs = 300;

    /// The kinds of tray that can show the icon.
    enum class Tray {
        none,
        /// A panel has registered with the watcher as a StatusNotifierItem host.
        statusNotifierHost,
        /// An X11 tray manages the screen's tray selection, and no such panel is there.
        xembed,
    };

    explicit SystemTrayWatch(const QDBusConnection &bus = QDBusConnection::sessionBus(), QObject *parent = nullptr);

    /// The tray there is now, a StatusNotifierItem host before an X11 tray. Waits for the
    /// watcher's answer at most startupTimeoutMs.
    Tray availableTray() const;

Q_SIGNALS:
    /// A watcher with a host took its name on the bus, or a host registered with the watcher;
    /// may fire more than once.
    void trayAppeared();

private Q_SLOTS:
    void checkForTray();

private:
    QDBusMessage hostRegisteredQuery() const;
    static bool isHostRegistered(const QDBusMessage &reply);

    QDBusConnection m_bus;
    QDBusServiceWatcher m_watcher;
};
