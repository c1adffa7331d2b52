#pragma once

// A stand-in for the desktop panel's org.kde.StatusNotifierWatcher, so that QSystemTrayIcon
// registers a StatusNotifierItem on the test's private session bus (StatusNotifierItemClient
// reads and clicks the item as the panel would). Header-only.
//
// The watcher answers on its own connection and thread: Qt reads its properties with blocking
// calls from the GUI thread, which a handler on that same thread could never answer. Like a
// watcher at a busy login, it can hold its answers for as long as the test likes, and it
// announces a host only when told to, as real watchers that already have one never do.

#include <QDBusConnection>
#include <QDBusConnectionInterface>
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

    /// How the watcher comes by its name.
    enum class Ownership {
        /// Takes it, or fails when another holds it; keeps it.
        sole,
        /// Takes it, and lets a later watcher take it over.
        replaceable,
        /// Waits in the bus's queue behind the watcher that holds it, and gets it when that one goes.
        queued,
        /// Takes it over from a replaceable watcher that holds it.
        replacing,
    };

    FakeStatusNotifierWatcher()
        : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, uniqueConnectionName()))
    {
    }

    ~FakeStatusNotifierWatcher() override { stop(); }

    /// Serves the watcher's object and asks for its name as `ownership` says; false when the bus
    /// refuses (a queued watcher is content to wait).
    bool start(Ownership ownership = Ownership::sole)
    {
        m_thread.start();
        moveToThread(&m_thread);
        if (!m_bus.registerVirtualObject(objectPath, this))
            return false;
        QDBusConnectionInterface *bus = m_bus.interface();
        const auto queue = ownership == Ownership::queued ? QDBusConnectionInterface::QueueService
            : ownership == Ownership::replacing           ? QDBusConnectionInterface::ReplaceExistingService
                                                          : QDBusConnectionInterface::DontQueueService;
        const auto replacement = ownership == Ownership::sole ? QDBusConnectionInterface::DontAllowReplacement
                                                              : QDBusConnectionInterface::AllowReplacement;
        const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
            bus->registerService(serviceName, queue, replacement);
        return reply.isValid()
            && (reply.value() == QDBusConnectionInterface::ServiceRegistered
                || (ownership == Ownership::queued && reply.value() == QDBusConnectionInterface::ServiceQueued));
    }

    void stop()
    {
        if (!m_thread.isRunning())
            return;
        releaseAnswers();
        m_bus.unregisterService(serviceName);
        m_bus.unregisterObject(objectPath);
        m_thread.quit();
        m_thread.wait();
        QDBusConnection::disconnectFromBus(m_bus.name());
    }

    /// Whether the watcher holds the name now.
    bool ownsName() const { return m_bus.interface()->serviceOwner(serviceName).value() == m_bus.baseService(); }

    /// A watcher whose panel has not registered as a host yet (a daemon alone); call before start().
    void withoutHost() { m_hostRegistered = false; }

    /// A panel registers as the host, and the watcher announces it.
    void registerHost()
    {
        m_hostRegistered = true;
        m_bus.send(QDBusMessage::createSignal(objectPath, serviceName, QStringLiteral("StatusNotifierHostRegistered")));
    }

    /// From now on the watcher answers questions about its properties only when released.
    void holdAnswers() { m_holding = true; }

    /// Answers every held question, in order, and answers at once again from now on.
    void releaseAnswers()
    {
        QMutexLocker lock(&m_mutex);
        m_holding = false;
        for (const QDBusMessage &question : std::as_const(m_held))
            answer(question, m_bus);
        m_held.clear();
    }

    /// The property questions waiting for an answer.
    qsizetype heldAnswers() const
    {
        QMutexLocker lock(&m_mutex);
        return m_held.size();
    }

    /// The property questions asked so far, answered or not.
    int questions() const { return m_questions; }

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
            if (member != QLatin1String("Get") && member != QLatin1String("GetAll"))
                return false;
            ++m_questions;
            QMutexLocker lock(&m_mutex);
            if (m_holding)
                m_held.append(message);
            else
                answer(message, connection);
            return true;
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
    static QString uniqueConnectionName()
    {
        static std::atomic<int> count = 0;
        return QStringLiteral("fake-sni-watcher-%1").arg(++count);
    }

    void answer(const QDBusMessage &question, const QDBusConnection &connection) const
    {
        if (question.member() == QLatin1String("GetAll")) {
            QVariantMap all;
            for (const char *name :
                 {"RegisteredStatusNotifierItems", "IsStatusNotifierHostRegistered", "ProtocolVersion"})
                all.insert(QString::fromLatin1(name), property(QString::fromLatin1(name)));
            connection.send(question.createReply(all));
            return;
        }
        const QVariant value = property(question.arguments().value(1).toString());
        connection.send(value.isValid() ? question.createReply(QVariant::fromValue(QDBusVariant(value)))
                                        : question.createErrorReply(QDBusError::UnknownProperty, question.member()));
    }

    QVariant property(const QString &name) const
    {
        if (name == QLatin1String("RegisteredStatusNotifierItems"))
            return m_items;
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
    QList<QDBusMessage> m_held;
    std::atomic<bool> m_hostRegistered = true;
    std::atomic<bool> m_holding = false;
    std::atomic<int> m_questions = 0;
};

Q_DECLARE_METATYPE(FakeStatusNotifierWatcher::Ownership)
