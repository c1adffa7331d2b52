#include "CoalescedCall.h"

#include <QMetaObject>

CoalescedCall::CoalescedCall(QObject *owner, std::function<void()> call)
    : QObject(owner)
    , m_call(std::move(call))
{
}

void CoalescedCall::schedule()
{
    if (m_pending)
        return;
    m_pending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_pending = false;
            m_call();
        },
        Qt::QueuedConnection);
}
