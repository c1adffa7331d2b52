#pragma once

// A stand-in for the desktop panel's org.kde.StatusNotifierWatcher, so that QSystemTrayIcon
// registers a StatusNotifierItem on the test's private session bus (StatusNotifierItemClient
// reads and clicks the item as the panel would). Header-only.
//
// The watcher answers on its own connection and thread: Qt reads its properties with blocking
// calls from the GUI thread, which a handler on that same thread could never answer.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QThread>
#include <QVariantMap>

#include <atomic>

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
