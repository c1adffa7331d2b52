#pragma once

// A desktop notification server (org.freedesktop.Notifications) on a bus connection of its own,
// as a desktop's daemon would be: it records every notification it takes or refuses, answers with
// the capabilities it is given, can leave chosen methods unanswered like a hung daemon, and clicks
// or closes notifications by sending the protocol's signals. Strict as a server built on GDBus is:
// a call whose arguments are not the method's types, or a notification with a hint it is told to
// refuse, gets an org.freedesktop.DBus.Error.InvalidArgs reply and shows nothing. Used in-process
// by the tests and as the standalone server of the end-to-end run. Header-only.

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVirtualObject>
#include <QImage>
#include <QStringList>
#include <QVariantMap>

#include <algorithm>
#include <functional>

class FakeNotificationServer final : public QDBusVirtualObject
{
public:
    static inline const QString serviceName = QStringLiteral("org.freedesktop.Notifications");
    static inline const QString objectPath = QStringLiteral("/org/freedesktop/Notifications");

    struct Notification
    {
        QString appName;
        uint replacesID = 0;
        QString icon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        int expireTimeout = 0;
        /// The id the server answered with.
        uint id = 0;
    };

    /// Every notification the server took and shows, in order.
    QList<Notification> notifications;
    /// Every Notify call answered with an error, in order.
    QList<Notification> refused;
    QStringList capabilities{QStringLiteral("actions"), QStringLiteral("body")};
    /// Methods that receive no answer, as from a hung server.
    QStringList silentMethods;
    /// Hints the server cannot take: a notification that carries one is refused.
    QStringList refusedHints;
    /// Every notification is refused.
    bool refusesEverything = false;
    /// Called for each notification once it is recorded.
    std::function<void(const Notification &)> onNotify;

    FakeNotificationServer()
        : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                              QStringLiteral("fake-notifications-%1").arg(++connectionCount())))
    {
    }

    ~FakeNotificationServer() override
    {
        stop();
        QDBusConnection::disconnectFromBus(m_bus.name());
    }

    FakeNotificationServer(const FakeNotificationServer &) = delete;
    FakeNotificationServer &operator=(const FakeNotificationServer &) = delete;

    /// Owns the server's name on the session bus; false when the bus refuses.
    bool start()
    {
        m_started = m_bus.registerVirtualObject(objectPath, this) && m_bus.registerService(serviceName);
        return m_started;
    }

    void stop()
    {
        if (!m_started)
            return;
        m_bus.unregisterService(serviceName);
        m_bus.unregisterObject(objectPath);
        m_started = false;
    }

    /// The picture of an "image-data" hint as a server reads it to show it: null unless the hint
    /// is the protocol's (iiibiiay) and its bytes fit its sizes exactly (as dunst checks).
    static QImage image(const QVariant &hint)
    {
        if (!hint.canConvert<QDBusArgument>())
            return {};
        const QDBusArgument argument = hint.value<QDBusArgument>();
        if (argument.currentSignature() != QLatin1String("(iiibiiay)"))
            return {};
        int width = 0, height = 0, rowStride = 0, bitsPerSample = 0, channels = 0;
        bool hasAlpha = false;
        QByteArray data;
        argument.beginStructure();
        argument >> width >> height >> rowStride >> hasAlpha >> bitsPerSample >> channels >> data;
        argument.endStructure();
        if (width <= 0 || height <= 0 || bitsPerSample != 8 || channels != (hasAlpha ? 4 : 3)
            || rowStride < width * channels || data.size() != qsizetype(height - 1) * rowStride + width * channels)
            return {};
        const QImage view(reinterpret_cast<const uchar *>(data.constData()), width, height, rowStride,
                          hasAlpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
        return view.copy();
    }

    /// The user clicks the notification (its default action unless another key is given).
    void invokeAction(uint id, const QString &actionKey = QStringLiteral("default")) const
    {
        QDBusMessage signal = QDBusMessage::createSignal(objectPath, serviceName, QStringLiteral("ActionInvoked"));
        signal << id << actionKey;
        m_bus.send(signal);
    }

    /// The notification goes away (reason 2: dismissed by the user).
    void close(uint id, uint reason = 2) const
    {
        QDBusMessage signal = QDBusMessage::createSignal(objectPath, serviceName, QStringLiteral("NotificationClosed"));
        signal << id << reason;
        m_bus.send(signal);
    }

    QString introspect(const QString &) const override
    {
        return QStringLiteral(
            "<interface name=\"org.freedesktop.Notifications\">"
            "<method name=\"GetCapabilities\"><arg type=\"as\" direction=\"out\"/></method>"
            "<method name=\"Notify\"><arg type=\"s\" direction=\"in\"/><arg type=\"u\" direction=\"in\"/>"
            "<arg type=\"s\" direction=\"in\"/><arg type=\"s\" direction=\"in\"/><arg type=\"s\" direction=\"in\"/>"
            "<arg type=\"as\" direction=\"in\"/><arg type=\"a{sv}\" direction=\"in\"/><arg type=\"i\" "
            "direction=\"in\"/>"
            "<arg type=\"u\" direction=\"out\"/></method>"
            "<method name=\"CloseNotification\"><arg type=\"u\" direction=\"in\"/></method>"
            "<method name=\"GetServerInformation\"><arg type=\"s\" direction=\"out\"/><arg type=\"s\" "
            "direction=\"out\"/>"
            "<arg type=\"s\" direction=\"out\"/><arg type=\"s\" direction=\"out\"/></method>"
            "<signal name=\"ActionInvoked\"><arg type=\"u\"/><arg type=\"s\"/></signal>"
            "<signal name=\"NotificationClosed\"><arg type=\"u\"/><arg type=\"u\"/></signal>"
            "</interface>");
    }

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        const QString member = message.member();
        QDBusMessage reply;
        if (member == QLatin1String("GetCapabilities")) {
            reply = message.createReply(capabilities);
        } else if (member == QLatin1String("Notify")) {
            reply = notify(message);
        } else if (member == QLatin1String("CloseNotification")) {
            reply = message.createReply();
        } else if (member == QLatin1String("GetServerInformation")) {
            reply = message.createReply(QVariantList{QStringLiteral("fake"), QStringLiteral("Kestrion tests"),
                                                     QStringLiteral("1"), QStringLiteral("1.2")});
        } else {
            return false;
        }
        if (!silentMethods.contains(member))
            connection.send(reply);
        return true;
    }

private:
    static int &connectionCount()
    {
        static int count = 0;
        return count;
    }

    QDBusMessage notify(const QDBusMessage &message)
    {
        const QLatin1String signature("susssasa{sv}i");
        if (message.signature() != signature) {
            return message.createErrorReply(
                QDBusError::InvalidArgs,
                QStringLiteral("Type of message, \"(%1)\", does not match expected type \"(%2)\"")
                    .arg(message.signature(), signature));
        }
        Notification notification = read(message.arguments());
        const QStringList hints = notification.hints.keys();
        const auto refusedHint = std::find_if(hints.begin(), hints.end(),
                                              [this](const QString &hint) { return refusedHints.contains(hint); });
        if (refusesEverything || refusedHint != hints.end()) {
            refused.append(notification);
            return message.createErrorReply(QDBusError::InvalidArgs,
                                            refusedHint != hints.end()
                                                ? QStringLiteral("Unsupported hint \"%1\"").arg(*refusedHint)
                                                : QStringLiteral("Notifications are not accepted"));
        }
        notification.id = notification.replacesID != 0 ? notification.replacesID : ++m_lastID;
        notifications.append(notification);
        if (onNotify)
            onNotify(notification);
        return message.createReply(QVariant::fromValue(notification.id));
    }

    static Notification read(const QList<QVariant> &arguments)
    {
        Notification notification;
        notification.appName = arguments.value(0).toString();
        notification.replacesID = arguments.value(1).toUInt();
        notification.icon = arguments.value(2).toString();
        notification.summary = arguments.value(3).toString();
        notification.body = arguments.value(4).toString();
        notification.actions = arguments.value(5).toStringList();
        notification.hints = qdbus_cast<QVariantMap>(arguments.value(6));
        notification.expireTimeout = arguments.value(7).toInt();
        return notification;
    }

    QDBusConnection m_bus;
    bool m_started = false;
    uint m_lastID = 0;
};
