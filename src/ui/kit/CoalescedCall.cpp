/*
 * Collapses any number of schedule() calls into one run of the stored function. m_pending records
 * that a run is owed and m_posted that a queued invocation is already waiting in the event loop,
 * so later requests only set the flag. For a call made by whileShown, run() refuses while the
 * widget is hidden, and the filtered Show event runs the owed call.
 */
#include "CoalescedCall.h"

#include <QEvent>
#include <QMetaObject>
#include <QWidget>

CoalescedCall::CoalescedCall(QObject *owner, std::function<void()> call)
    : QObject(owner)
    , m_call(std::move(call))
{
}

CoalescedCall *CoalescedCall::whileShown(QWidget *widget, std::function<void()> call)
{
    auto *coalesced = new CoalescedCall(widget, std::move(call));
    coalesced->m_widget = widget;
    widget->installEventFilter(coalesced);
    return coalesced;
}

void CoalescedCall::schedule()
{
    m_pending = true;
    // A hidden widget gets no queued invocation; its Show event does the run instead.
    if (m_posted || waitsForShow())
        return;
    m_posted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_posted = false;
            run();
        },
        Qt::QueuedConnection);
}

void CoalescedCall::runNow()
{
    m_pending = true;
    run();
}

bool CoalescedCall::waitsForShow() const
{
    return m_widget && !m_widget->isVisible();
}

void CoalescedCall::run()
{
    // A widget that hid before the turn came keeps the call for its showing.
    if (!m_pending || waitsForShow())
        return;
    m_pending = false;
    m_call();
}

bool CoalescedCall::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_widget && event->type() == QEvent::Show)
        run();
    return QObject::eventFilter(watched, event);
}
