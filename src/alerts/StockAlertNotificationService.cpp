#include "StockAlertNotificationService.h"

#include <QCoroDBusPendingCall>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>

#include <optional>

namespace {

const QString notificationsService = QStringLiteral("org.freedesktop.Notifications");
const QString notificationsPath = QStringLiteral("/org/freedesktop/Notifications");
const QString notificationsInterface = QStringLiteral("org.freedesktop.Notifications");
const QString defaultAction = QStringLiteral("default");

QDBusMessage notificationsCall(const QString &method)
{
    return QDBusMessage::createMethodCall(notificationsService, notificationsPath, notificationsInterface, method);
}

bool timedOut(const QDBusMessage &reply)
{
    return reply.type() == QDBusMessage::ErrorMessage
        && (reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NoReply")
            || reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.Timeout"));
}

} // namespace

StockAlertNotificationService::StockAlertNotificationService(QDBusConnection connection,
                                                             std::chrono::milliseconds timeout, QObject *parent)
    : QObject(parent)
    , m_connection(std::move(connection))
    , m_timeout(timeout)
{
    // Naming the service makes the bus deliver only the signals of its current owner.
    m_connection.connect(notificationsService, notificationsPath, notificationsInterface,
                         QStringLiteral("ActionInvoked"), this, SLOT(handleActionInvoked(uint,QString)));
    m_connection.connect(notificationsService, notificationsPath, notificationsInterface,
                         QStringLiteral("NotificationClosed"), this, SLOT(handleNotificationClosed(uint,uint)));
}

void StockAlertNotificationService::setOnOpenStock(OpenStock onOpenStock)
{
    m_onOpenStock = std::move(onOpenStock);
}

QCoro::Task<StockAlertAuthorization> StockAlertNotificationService::refreshAuthorization()
{
    // Allowed while a notification server runs, or while the bus can start one on demand:
    // several desktops' servers (dunst, xfce4-notifyd, MATE's) only start with the first notification.
    StockAlertAuthorization status = StockAlertAuthorization::denied;
    if (m_connection.isConnected()) {
        QPointer<StockAlertNotificationService> self(this);
        const QDBusConnection connection = m_connection;
        const int timeout = timeoutMilliseconds();
        const auto busCall = [&connection, timeout](const QString &method) {
            return connection.asyncCall(
                QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                               QStringLiteral("/org/freedesktop/DBus"),
                                               QStringLiteral("org.freedesktop.DBus"), method),
                timeout);
        };
        QDBusMessage query = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
        query << notificationsService;
        const QDBusMessage owner = co_await connection.asyncCall(query, timeout);
        if (!self)
            co_return status;
        if (owner.type() == QDBusMessage::ReplyMessage && owner.arguments().value(0).toBool()) {
            status = StockAlertAuthorization::allowed;
        } else {
            const QDBusMessage activatable = co_await busCall(QStringLiteral("ListActivatableNames"));
            if (!self)
                co_return status;
            if (activatable.type() == QDBusMessage::ReplyMessage
                && activatable.arguments().value(0).toStringList().contains(notificationsService))
                status = StockAlertAuthorization::allowed;
        }
    }
    setAuthorization(status);
    co_return status;
}

QCoro::Task<StockAlertAuthorization> StockAlertNotificationService::requestAuthorization()
{
    co_return co_await refreshAuthorization();
}

QCoro::Task<void> StockAlertNotificationService::deliver(StockAlertRule rule, Stock stock, StockQuote quote)
{
    QPointer<StockAlertNotificationService> self(this);
    const QDBusConnection connection = m_connection;

    const QDBusPendingCall capabilitiesCall =
        connection.asyncCall(notificationsCall(QStringLiteral("GetCapabilities")), timeoutMilliseconds());
    const QDBusMessage capabilities = co_await capabilitiesCall;
    // A server that does not answer now will not answer the notification either.
    if (!self || timedOut(capabilities))
        co_return;
    const bool clickable = capabilities.type() == QDBusMessage::ReplyMessage
        && capabilities.arguments().value(0).toStringList().contains(QStringLiteral("actions"));

    const QString identifier = notificationIdentifier(rule);
    const uint replacesID = m_serverIDs.value(identifier, 0);
    QStringList actions;
    if (clickable)
        actions << defaultAction << QString();
    // Low urgency and no sound: the notification only joins the list, like a quiet one.
    const QVariantMap hints{
        {QStringLiteral("urgency"), QVariant::fromValue(uchar(0))},
        {QStringLiteral("suppress-sound"), true},
    };
    QDBusMessage notify = notificationsCall(QStringLiteral("Notify"));
    notify << QStringLiteral("Kestrion") << replacesID << QString() << notificationTitle(stock)
           << notificationBody(rule, quote) << actions << hints << qint32(-1);
    const QDBusPendingCall notifyCall = connection.asyncCall(notify, timeoutMilliseconds());
    const QDBusMessage reply = co_await notifyCall;
    if (!self || reply.type() != QDBusMessage::ReplyMessage)
        co_return;
    const uint serverID = reply.arguments().value(0).toUInt();
    if (serverID == 0)
        co_return;
    m_stockIDs.remove(replacesID);
    m_stockIDs.insert(serverID, stock.id);
    m_serverIDs.insert(identifier, serverID);
}

namespace {
struct SettingsProgram
{
    QString path;
    QStringList arguments;
};

/// The desktop's notification settings program, the running desktop's own first.
std::optional<SettingsProgram> notificationSettingsProgram()
{
    QList<SettingsProgram> programs{
        {QStringLiteral("gnome-control-center"), {QStringLiteral("notifications")}},
        {QStringLiteral("systemsettings"), {QStringLiteral("kcm_notifications")}},
    };
    if (qEnvironmentVariable("XDG_CURRENT_DESKTOP").contains(QLatin1String("KDE"), Qt::CaseInsensitive))
        std::swap(programs[0], programs[1]);
    for (const SettingsProgram &program : programs) {
        const QString path = QStandardPaths::findExecutable(program.path);
        if (!path.isEmpty())
            return SettingsProgram{path, program.arguments};
    }
    return std::nullopt;
}
} // namespace

bool StockAlertNotificationService::canOpenNotificationSettings()
{
    return notificationSettingsProgram().has_value();
}

bool StockAlertNotificationService::openNotificationSettings() const
{
    const std::optional<SettingsProgram> program = notificationSettingsProgram();
    return program && QProcess::startDetached(program->path, program->arguments);
}

QString StockAlertNotificationService::notificationIdentifier(const StockAlertRule &rule)
{
    return QStringLiteral("stock-alert-") + uuidText(rule.id);
}

QString StockAlertNotificationService::notificationTitle(const Stock &stock)
{
    return stock.name + QStringLiteral(" 已达到提醒条件");
}

QString StockAlertNotificationService::notificationBody(const StockAlertRule &rule, const StockQuote &quote)
{
    return rule.summaryText() + QStringLiteral("，当前值 ") + StockAlertRule::currentValueText(rule.condition, quote);
}

void StockAlertNotificationService::handleActionInvoked(uint notificationID, const QString &actionKey)
{
    if (actionKey != defaultAction)
        return;
    const auto stockID = m_stockIDs.constFind(notificationID);
    if (stockID == m_stockIDs.constEnd() || !m_onOpenStock)
        return;
    m_onOpenStock(*stockID);
}

void StockAlertNotificationService::handleNotificationClosed(uint notificationID, uint)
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

void StockAlertNotificationService::setAuthorization(StockAlertAuthorization authorization)
{
    m_authorization = authorization;
    Q_EMIT authorizationChanged();
}
