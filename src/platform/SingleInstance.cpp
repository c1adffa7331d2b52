/*
 * Claims the session-bus name for this process or, when another process holds it, calls that
 * owner's ShowMainWindow. The outcome is kept as the role, and the destructor releases the name
 * only when the role is primary. The exported object carries the scriptable slot that a later
 * start calls.
 */
#include "SingleInstance.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>

SingleInstance::SingleInstance(const QDBusConnection &bus, const QString &serviceName, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
    , m_serviceName(serviceName)
{
}

SingleInstance::~SingleInstance()
{
    if (m_role == Role::primary)
        m_bus.unregisterService(m_serviceName);
    if (m_objectRegistered)
        m_bus.unregisterObject(objectPath);
}

SingleInstance::Role SingleInstance::claim(bool showOwnerWindow, int timeoutMs)
{
    m_role = Role::standalone;
    if (!m_bus.isConnected() || !m_bus.interface())
        return m_role;

    // The flag keeps a repeated claim from registering the object twice and tells the destructor
    // to unregister it.
    if (!m_objectRegistered)
        m_objectRegistered = m_bus.registerObject(objectPath, this, QDBusConnection::ExportScriptableSlots);

    // Two tries: the owner may quit between our failed claim and our call to it.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // DontQueueService makes a taken name fail at once instead of queueing this process as the
        // next owner. DontAllowReplacement keeps a later start from taking the name away from us.
        const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = m_bus.interface()->registerService(
            m_serviceName, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
        if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered) {
            m_role = Role::primary;
            return m_role;
        }
        // An invalid reply means the bus failed the request itself, so the role stays standalone.
        if (!reply.isValid())
            return m_role;
        if (!showOwnerWindow) {
            m_role = Role::secondary;
            return m_role;
        }
        // Only ownerGone goes round for the second try. If the owner is gone both times, the loop
        // ends with the standalone role set at the start.
        switch (askOwnerToShow(timeoutMs)) {
        case Answer::shown: m_role = Role::secondary; return m_role;
        case Answer::noAnswer: m_role = Role::unresponsive; return m_role;
        case Answer::ownerGone: break;
        }
    }
    return m_role;
}

SingleInstance::Answer SingleInstance::askOwnerToShow(int timeoutMs) const
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(m_serviceName, objectPath, interfaceName, QStringLiteral("ShowMainWindow"));
    // BlockWithGui lets an owner that lives in this very process answer (tests do that).
    const QDBusMessage answer = m_bus.call(call, QDBus::BlockWithGui, timeoutMs);
    if (answer.type() == QDBusMessage::ReplyMessage)
        return Answer::shown;
    // The name went away meanwhile: the next claim may own it.
    if (answer.errorName() == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown")
        || answer.errorName() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner"))
        return Answer::ownerGone;
    return Answer::noAnswer;
}

void SingleInstance::ShowMainWindow()
{
    Q_EMIT showMainWindowRequested();
}
