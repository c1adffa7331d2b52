#pragma once

#include "alerts/DesktopNotifications.h"

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QVariant>

#include <chrono>

/// The desktop's notification server over D-Bus (org.freedesktop.Notifications): available
/// while a server owns its name or the bus can start one; low urgency and no sound for the
/// quiet presentation; the program's icon, by name and as a picture (posted once more without the
/// picture when a server answers it with an error); a "default" action labelled
/// "查看" where the server supports actions (some servers show the label), whose ActionInvoked
/// opens the stock. Every bus call gives up after the time-out, so a hung server cannot hold up
/// a refresh.
class DBusNotifications final : public QObject, public DesktopNotifications
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds defaultTimeout{3000};
    /// The icon-theme name the program's icon is installed under (see packaging/).
    static inline const QString appIconName = QStringLiteral("io.kestrion.Kestrion");
    static inline const QString defaultActionLabel = QStringLiteral("查看");

    explicit DBusNotifications(QDBusConnection connection = QDBusConnection::sessionBus(),
                               std::chrono::milliseconds timeout = defaultTimeout, QObject *parent = nullptr);

    QCoro::Task<bool> isAvailable() override;
    QCoro::Task<void> post(Notification notification) override;
    /// Posts as `post` does; true once the server has taken the notification, false when it
    /// refused it, is not there or did not answer in time.
    QCoro::Task<bool> notify(Notification notification);
    void setOnClicked(std::function<void(QUuid stockID)> onClicked) override;
    /// GNOME's or KDE's settings program, the desktop's own first.
    bool canOpenSettings() const override;
    bool openSettings() override;

private Q_SLOTS:
    // Bus signals reach only named slots.
    void handleActionInvoked(uint notificationID, const QString &actionKey);
    void handleNotificationClosed(uint notificationID, uint reason);

private:
    int timeoutMilliseconds() const { return int(m_timeout.count()); }
    /// The program's logo as the protocol's "image-data" hint, drawn at the first notification.
    QVariant logoHint();

    QDBusConnection m_connection;
    std::chrono::milliseconds m_timeout;
    std::function<void(QUuid)> m_onClicked;
    /// The server's id of each notification we posted that is still shown, and its stock:
    /// the protocol carries no data of ours with a notification.
    QHash<uint, QUuid> m_stockIDs;
    /// The server's id of each identifier's notification, so a later one replaces it.
    QHash<QString, uint> m_serverIDs;
    QVariant m_logoHint;
};
