#pragma once

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QObject>
#include <QPointer>

#include <memory>

class QDBusPendingCallWatcher;
class TrayManagerAnnouncements;

/// Whether a system tray can show the program's icon, and the moment one appears later: a panel
/// that hosts StatusNotifierItems (the org.kde.StatusNotifierWatcher's answer, however late it
/// comes; a watcher that takes the name, from no owner or from another; a host registering with
/// it) or an X11 tray taking the tray selection, as after a login start that came before the
/// panel. A StatusNotifierItem host is preferred: where the icon went to an X11 tray (Plasma's
/// proxy of it or Xfce's panel may announce that one first), a host that appears later is still
/// announced, and then the watch ends. It answers as Qt's tray would, without asking Qt: Qt's
/// own check builds a throwaway tray icon with a bus connection of its own, and Qt settles at its
/// first tray call, for the rest of the process, whether the tray is a D-Bus one.
class SystemTrayWatch final : public QObject
{
    Q_OBJECT

public:
    static inline const QString watcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
    static inline const QString watcherPath = QStringLiteral("/StatusNotifierWatcher");

    /// How long the start-up check waits for the watcher: a hung panel must not hold up the start.
    /// A watcher that answers later still brings the tray, through trayAppeared.
    static constexpr int startupTimeoutMs = 300;

    /// The kinds of tray that can show the icon.
    enum class Tray {
        none,
        /// A panel has registered with the watcher as a StatusNotifierItem host.
        statusNotifierHost,
        /// An X11 tray manages the screen's tray selection, and no such panel is there.
        xembed,
    };
    Q_ENUM(Tray)

    explicit SystemTrayWatch(const QDBusConnection &bus = QDBusConnection::sessionBus(), QObject *parent = nullptr);
    ~SystemTrayWatch() override;

    /// The tray there is now, a StatusNotifierItem host before an X11 tray. Waits for the
    /// watcher's answer at most startupTimeoutMs; when the watcher is slower, none for now: its
    /// answer is awaited without blocking, and the tray it leads to (its host, else an X11 tray)
    /// is announced with trayAppeared.
    Tray availableTray();

Q_SIGNALS:
    /// A tray appeared while none was known, or a StatusNotifierItem host while only an X11 tray
    /// was: at most twice, an X11 tray and then a host.
    void trayAppeared(SystemTrayWatch::Tray tray);

private Q_SLOTS:
    /// Asks the watcher whether a host is registered, one question at a time; without a host
    /// (or a watcher), an X11 tray there takes the icon while none is known.
    void askWatcher();

private:
    QDBusMessage hostRegisteredQuery() const;
    static bool isHostRegistered(const QDBusMessage &reply);
    void takeAnswer(const QDBusMessage &reply);
    /// Records the tray now known; true when it is news.
    bool settle(Tray tray);
    void found(Tray tray);

    QDBusConnection m_bus;
    QDBusServiceWatcher m_watcherOwner;
    std::unique_ptr<TrayManagerAnnouncements> m_trayManagers;
    QPointer<QDBusPendingCallWatcher> m_question;
    Tray m_known = Tray::none;
    /// Something worth a new question happened while one was out.
    bool m_askAgain = false;
};
