#include "DBusNotifications.h"

#include "AppLogo.h"
#include "DesktopSettingsPrograms.h"

#include <QCoroDBusPendingCall>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QPointer>

namespace {

const QString notificationsService = QStringLiteral("org.freedesktop.Notifications");
const QString notificationsPath = QStringLiteral("/org/freedesktop/Notifications");
const QString notificationsInterface = QStringLiteral("org.freedesktop.Notifications");
const QString defaultAction = QStringLiteral("default");
const QString imageHint = QStringLiteral("image-data");
/// Servers scale the picture to their icon size (dunst's default is 32 to 128 pixels).
constexpr int logoSide = 64;

QDBusMessage notificationsCall(const QString &method)
{
    return QDBusMessage::createMethodCall(notificationsService, notificationsPath, notificationsInterface, method);
}

QDBusMessage busCall(const QString &method)
{
    return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                          QStringLiteral("/org/freedesktop/DBus"),
                                          QStringLiteral("org.freedesktop.DBus"), method);
}

bool timedOut(const QDBusMessage &reply)
{
    return reply.type() == QDBusMessage::ErrorMessage
        && (reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NoReply")
            || reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.Timeout"));
}

/// An error the server answered with; one that did not answer in time will not answer again.
bool refused(const QDBusMessage &reply)
{
    return reply.type() == QDBusMessage::ErrorMessage && !timedOut(reply);
}

} // namespace

DBusNotifications::DBusNotifications(QDBusConnection connection, std::chrono::milliseconds timeout, QObject *parent)
    : QObject(parent)
    , m_connection(std::move(connection))
    , m_timeout(timeout)
{
    // Naming the service makes the bus deliver only the signals of its current owner.
    m_connection.connect(notificationsService, notificationsPath, notificationsInterface,
                         QStringLiteral("ActionInvoked"), this, SLOT(handleActionInvoked(uint, QString)));
    m_connection.connect(notificationsService, notificationsPath, notificationsInterface,
                         QStringLiteral("NotificationClosed"), this, SLOT(handleNotificationClosed(uint, uint)));
}

void DBusNotifications::setOnClicked(std::function<void(QUuid)> onClicked)
{
    m_onClicked = std::move(onClicked);
}

QCoro::Task<bool> DBusNotifications::isAvailable()
{
    if (!m_connection.isConnected())
        co_return false;
    // A server that runs, or one the bus can start on demand: several desktops' servers (dunst,
    // xfce4-notifyd, MATE's) only start with the first notification.
    const QDBusConnection connection = m_connection;
    const int timeout = timeoutMilliseconds();
    QDBusMessage ownerQuery = busCall(QStringLiteral("NameHasOwner"));
    ownerQuery << notificationsService;
    const QDBusPendingCall ownerCall = connection.asyncCall(ownerQuery, timeout);
    const QDBusMessage owner = co_await ownerCall;
    if (owner.type() == QDBusMessage::ReplyMessage && owner.arguments().value(0).toBool())
        co_return true;
    const QDBusPendingCall activatableCall =
        connection.asyncCall(busCall(QStringLiteral("ListActivatableNames")), timeout);
    const QDBusMessage activatable = co_await activatableCall;
    co_return activatable.type()
        == QDBusMessage::ReplyMessage &&activatable.arguments().value(0).toStringList().contains(notificationsService);
}

QCoro::Task<void> DBusNotifications::post(Notification notification)
{
    co_await notify(std::move(notification));
}

QCoro::Task<bool> DBusNotifications::notify(Notification notification)
{
    const QPointer<DBusNotifications> self(this);
    const QDBusConnection connection = m_connection;

    const QDBusPendingCall capabilitiesCall =
        connection.asyncCall(notificationsCall(QStringLiteral("GetCapabilities")), timeoutMilliseconds());
    const QDBusMessage capabilities = co_await capabilitiesCall;
    // A server that does not answer now will not answer the notification either.
    if (!self || timedOut(capabilities))
        co_return false;
    const bool clickable = capabilities.type() == QDBusMessage::ReplyMessage
        && capabilities.arguments().value(0).toStringList().contains(QStringLiteral("actions"));

    const uint replacesID = m_serverIDs.value(notification.identifier, 0);
    QStringList actions;
    if (clickable)
        actions << defaultAction << defaultActionLabel;
    // Low urgency and no sound: the notification only joins the list, like a quiet one.
    QVariantMap hints{
        {QStringLiteral("urgency"), QVariant::fromValue(uchar(0))},
        {QStringLiteral("suppress-sound"), true},
    };
    if (const QVariant logo = logoHint(); logo.isValid())
        hints.insert(imageHint, logo);
    const auto notifyRequest = [&] {
        QDBusMessage request = notificationsCall(QStringLiteral("Notify"));
        request << QStringLiteral("Kestrion") << replacesID << appIconName << notification.title << notification.body
                << actions << hints << qint32(-1);
        return request;
    };
    const QDBusPendingCall notifyCall = connection.asyncCall(notifyRequest(), timeoutMilliseconds());
    QDBusMessage reply = co_await notifyCall;
    if (!self)
        co_return false;
    // A minimal or strict server may refuse the picture and with it the whole notification: the
    // alert is worth more than the logo, and the icon name still goes along.
    if (refused(reply) && hints.remove(imageHint) > 0) {
        const QDBusPendingCall plainCall = connection.asyncCall(notifyRequest(), timeoutMilliseconds());
        reply = co_await plainCall;
        if (!self)
            co_return false;
    }
    if (reply.type() != QDBusMessage::ReplyMessage)
        co_return false;
    const uint serverID = reply.arguments().value(0).toUInt();
    if (serverID == 0)
        co_return false;
    m_stockIDs.remove(replacesID);
    m_stockIDs.insert(serverID, notification.stockID);
    m_serverIDs.insert(notification.identifier, serverID);
    co_return true;
}

QVariant DBusNotifications::logoHint()
{
    // The icon name alone shows nothing until an installation has put the icon into the theme.
    if (m_logoHint.isValid())
        return m_logoHint;
    const QImage logo = AppLogo::image(logoSide).convertToFormat(QImage::Format_RGBA8888);
    if (logo.isNull())
        return {};
    // (iiibiiay): width, height, bytes per row, alpha, bits per sample, samples per pixel, the
    // pixels as unpremultiplied RGBA bytes.
    QDBusArgument image;
    image.beginStructure();
    image << logo.width() << logo.height() << int(logo.bytesPerLine()) << true << 8 << 4
          << QByteArray(reinterpret_cast<const char *>(logo.constBits()), int(logo.sizeInBytes()));
    image.endStructure();
    m_logoHint = QVariant::fromValue(image);
    return m_logoHint;
}

bool DBusNotifications::canOpenSettings() const
{
    return canOpenDesktopNotificationSettings();
}

bool DBusNotifications::openSettings()
{
    return openDesktopNotificationSettings();
}

void DBusNotifications::handleActionInvoked(uint notificationID, const QString &actionKey)
{
    if (actionKey != defaultAction)
        return;
    const auto stockID = m_stockIDs.constFind(notificationID);
    if (stockID == m_stockIDs.constEnd() || !m_onClicked)
        return;
    m_onClicked(*stockID);
}

void DBusNotifications::handleNotificationClosed(uint notificationID, uint)
{
    if (m_stockIDs.remove(notificationID) == 0)
        return;
    for (auto it = m_serverIDs.begin(); it != m_serverIDs.end();) {
        if (it.value() == notificationID)
            it = m_serverIDs.erase(it);
        else
            ++it;
    }
}
