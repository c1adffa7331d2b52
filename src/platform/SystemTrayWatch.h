#pragma once

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QObject>

/// Whether a system tray can show the program's icon, and the moment a panel's tray appears on
/// the session bus (its org.kde.StatusNotifierWatcher taking the name), as after a login start
/// that came before the panel. Qt decides once per process, at its first tray call, whether the
/// tray is a D-Bus one; so nothing asks Qt about the tray before a tray is there.
class SystemTrayWatch final : public QObject
{
    Q_OBJECT

public:
    static inline const QString watcherService = QStringLiteral("org.kde.StatusNotifierWatcher");

    explicit SystemTrayWatch(const QDBusConnection &bus = QDBusConnection::sessionBus(), QObject *parent = nullptr);

    /// A panel's watcher owns its name now, or an X11 tray manages the screen's tray selection.
    bool isTrayAvailable() const;

Q_SIGNALS:
    /// A watcher took its name on the bus; fires on every new owner.
    void trayAppeared();

private:
    QDBusConnection m_bus;
    QDBusServiceWatcher m_watcher;
};
