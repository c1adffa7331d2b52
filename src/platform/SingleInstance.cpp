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

    if (!m_objectRegistered)
        m_objectRegistered = m_bus.registerObject(objectPath, this, QDBusConnection::ExportScriptableSlots);

    // Two tries: the owner may quit between our failed claim and our call to it.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = m_bus.interface()->registerService(
            m_serviceName, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
        if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered) {
            m_role = Role::primary;
            return m_role;
        }
        if (!showOwnerWindow || askOwnerToShow(timeoutMs)) {
            m_role = Role::secondary;
            return m_role;
        }
    }
    return m_role;
}

bool SingleInstance::askOwnerToShow(int timeoutMs) const
{
    QDBusMessage call = QDBusMessage::createMethodCall(m_serviceName, objectPath, interfaceName,
                                                       QStringLiteral("ShowMainWindow"));
    // BlockWithGui lets an owner that lives in this very process answer (tests do that).
    const QDBusMessage answer = m_bus.call(call, QDBus::BlockWithGui, timeoutMs);
    return answer.type() == QDBusMessage::ReplyMessage;
}

void SingleInstance::ShowMainWindow()
{
    Q_EMIT showMainWindowRequested();
}
