#pragma once

// A stand-in for the desktop panel's org.kde.StatusNotifierWatcher, so that QSystemTrayIcon
// registers a StatusNotifierItem on the test's private session bus, plus a client that clicks
// the item and its menu the way a panel does. Header-only.
//
// The watcher answers on its own connection and thread: Qt reads its properties with blocking
// calls from the GUI thread, which a handler on that same thread could never answer.

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QDateTime>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QThread>
#include <QVariantMap>

#include <atomic>
#include <optional>

class FakeStatusNotifierWatcher final : public QDBusVirtualObject
{
public:
    static inline const QString serviceName = QStringLiteral("org.kde.StatusNotifierWatcher");
    static inline const QString objectPath = QStringLiteral("/StatusNotifierWatcher");

    FakeStatusNotifierWatcher()
        : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-sni-watcher")))
    {
    }

    ~FakeStatusNotifierWatcher() override { stop(); }

    /// Owns the watcher's name; false when the bus refuses.
    bool start()
    {
        m_thread.start();
        moveToThread(&m_thread);
        return m_bus.registerVirtualObject(objectPath, this) && m_bus.registerService(serviceName);
    }

    void stop()
    {
        if (!m_thread.isRunning())
            return;
        m_bus.unregisterService(serviceName);
        m_bus.unregisterObject(objectPath);
        m_thread.quit();
        m_thread.wait();
        QDBusConnection::disconnectFromBus(m_bus.name());
    }

    /// A watcher whose panel has not registered as a host yet (a daemon alone); call before start().
    void withoutHost() { m_hostRegistered = false; }

    /// A panel registers as the host, and the watcher announces it.
    void registerHost()
    {
        m_hostRegistered = true;
        m_bus.send(QDBusMessage::createSignal(objectPath, serviceName, QStringLiteral("StatusNotifierHostRegistered")));
    }

    /// The bus names of the items that registered, in order.
    QStringList items() const
    {
        QMutexLocker lock(&m_mutex);
        return m_items;
    }

    QString introspect(const QString &) const override
    {
        // Qt's tray reads IsStatusNotifierHostRegistered through an introspected interface.
        return QStringLiteral(
            "<interface name=\"org.kde.StatusNotifierWatcher\">"
            "<method name=\"RegisterStatusNotifierItem\"><arg name=\"service\" type=\"s\" direction=\"in\"/></method>"
            "<method name=\"RegisterStatusNotifierHost\"><arg name=\"service\" type=\"s\" direction=\"in\"/></method>"
            "<property name=\"RegisteredStatusNotifierItems\" type=\"as\" access=\"read\"/>"
            "<property name=\"IsStatusNotifierHostRegistered\" type=\"b\" access=\"read\"/>"
            "<property name=\"ProtocolVersion\" type=\"i\" access=\"read\"/>"
            "<signal name=\"StatusNotifierItemRegistered\"><arg type=\"s\"/></signal>"
            "<signal name=\"StatusNotifierItemUnregistered\"><arg type=\"s\"/></signal>"
            "<signal name=\"StatusNotifierHostRegistered\"/>"
            "</interface>");
    }

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        const QString member = message.member();
        if (message.interface() == QLatin1String("org.freedesktop.DBus.Properties")) {
            if (member == QLatin1String("Get")) {
                const QVariant value = property(message.arguments().value(1).toString());
                connection.send(value.isValid() ? message.createReply(QVariant::fromValue(QDBusVariant(value)))
                                                : message.createErrorReply(QDBusError::UnknownProperty, member));
                return true;
            }
            if (member == QLatin1String("GetAll")) {
                QVariantMap all;
                for (const char *name :
                     {"RegisteredStatusNotifierItems", "IsStatusNotifierHostRegistered", "ProtocolVersion"})
                    all.insert(QString::fromLatin1(name), property(QString::fromLatin1(name)));
                connection.send(message.createReply(all));
                return true;
            }
            return false;
        }
        if (member == QLatin1String("RegisterStatusNotifierItem")) {
            QString service = message.arguments().value(0).toString();
            if (service.startsWith(QLatin1Char('/')))
                service = message.service(); // an object path: the caller's own name
            {
                QMutexLocker lock(&m_mutex);
                m_items.append(service);
            }
            connection.send(message.createReply());
            QDBusMessage signal =
                QDBusMessage::createSignal(objectPath, serviceName, QStringLiteral("StatusNotifierItemRegistered"));
            signal << service;
            connection.send(signal);
            return true;
        }
        if (member == QLatin1String("RegisterStatusNotifierHost")) {
            connection.send(message.createReply());
            return true;
        }
        return false;
    }

private:
    QVariant property(const QString &name) const
    {
        if (name == QLatin1String("RegisteredStatusNotifierItems"))
            return items();
        if (name == QLatin1String("IsStatusNotifierHostRegistered"))
            return m_hostRegistered.load();
        if (name == QLatin1String("ProtocolVersion"))
            return 0;
        return {};
    }

    QThread m_thread;
    QDBusConnection m_bus;
    mutable QMutex m_mutex;
    QStringList m_items;
    std::atomic<bool> m_hostRegistered = true;
};

/// Drives a registered StatusNotifierItem as a panel does. Its calls spin the GUI event loop
/// while they wait, so the item may live in the test's own process.
class StatusNotifierItemClient
{
public:
    static inline const QString itemPath = QStringLiteral("/StatusNotifierItem");
    static inline const QString itemInterface = QStringLiteral("org.kde.StatusNotifierItem");
    static inline const QString menuInterface = QStringLiteral("com.canonical.dbusmenu");

    struct MenuItem
    {
        int id = 0;
        QString label;
        bool enabled = true;
        bool visible = true;
        QString shortcut;
    };

    explicit StatusNotifierItemClient(QString service)
        : m_service(std::move(service))
        , m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-sni-panel")))
    {
    }

    /// A left click on the icon.
    bool activate(int x = 10, int y = 10) const { return callItem(QStringLiteral("Activate"), x, y); }
    /// A right click on the icon.
    bool contextMenu(int x = 10, int y = 10) const { return callItem(QStringLiteral("ContextMenu"), x, y); }

    QVariant itemProperty(const QString &name) const
    {
        QDBusMessage get = QDBusMessage::createMethodCall(
            m_service, itemPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        get << itemInterface << name;
        const QDBusMessage reply = m_bus.call(get, QDBus::BlockWithGui, 5000);
        if (reply.type() != QDBusMessage::ReplyMessage)
            return {};
        return reply.arguments().value(0).value<QDBusVariant>().variant();
    }

    /// The top level of the item's exported menu.
    QList<MenuItem> menuItems() const
    {
        const QString path = menuPath();
        if (path.isEmpty())
            return {};
        QDBusMessage layout =
            QDBusMessage::createMethodCall(m_service, path, menuInterface, QStringLiteral("GetLayout"));
        layout << 0 << 1 << QStringList();
        const QDBusMessage reply = m_bus.call(layout, QDBus::BlockWithGui, 5000);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() < 2)
            return {};
        QList<MenuItem> items;
        const QDBusArgument root = reply.arguments().at(1).value<QDBusArgument>();
        root.beginStructure();
        int rootID = 0;
        QVariantMap rootProperties;
        root >> rootID >> rootProperties;
        root.beginArray();
        while (!root.atEnd()) {
            QDBusVariant child;
            root >> child;
            const QDBusArgument entry = child.variant().value<QDBusArgument>();
            MenuItem item;
            QVariantMap properties;
            entry.beginStructure();
            entry >> item.id >> properties;
            entry.beginArray();
            while (!entry.atEnd()) {
                QDBusVariant ignored;
                entry >> ignored;
            }
            entry.endArray();
            entry.endStructure();
            item.label = properties.value(QStringLiteral("label")).toString();
            item.enabled = properties.value(QStringLiteral("enabled"), true).toBool();
            item.visible = properties.value(QStringLiteral("visible"), true).toBool();
            items.append(item);
        }
        root.endArray();
        root.endStructure();
        return items;
    }

    /// Clicks the menu entry with this label; false when there is none.
    bool clickMenuItem(const QString &label) const
    {
        for (const MenuItem &item : menuItems()) {
            if (QString(item.label).remove(QLatin1Char('&')) != label)
                continue;
            QDBusMessage event =
                QDBusMessage::createMethodCall(m_service, menuPath(), menuInterface, QStringLiteral("Event"));
            event << item.id << QStringLiteral("clicked") << QVariant::fromValue(QDBusVariant(QString()))
                  << uint(QDateTime::currentSecsSinceEpoch());
            return m_bus.call(event, QDBus::BlockWithGui, 5000).type() == QDBusMessage::ReplyMessage;
        }
        return false;
    }

private:
    QString menuPath() const { return itemProperty(QStringLiteral("Menu")).value<QDBusObjectPath>().path(); }

    bool callItem(const QString &method, int x, int y) const
    {
        QDBusMessage call = QDBusMessage::createMethodCall(m_service, itemPath, itemInterface, method);
        call << x << y;
        return m_bus.call(call, QDBus::BlockWithGui, 5000).type() == QDBusMessage::ReplyMessage;
    }

    QString m_service;
    QDBusConnection m_bus;
};
