#pragma once

#include <QObject>

#include <functional>

/// Runs a function once in the next turn of the event loop, however many times it was asked
/// for in this one: views mark themselves dirty on every store signal and update once.
class CoalescedCall final : public QObject
{
    Q_OBJECT

public:
    /// Lives as long as `owner`; a pending call dies with it.
    CoalescedCall(QObject *owner, std::function<void()> call);

    void schedule();
    bool isPending() const { return m_pending; }

private:
    std::function<void()> m_call;
    bool m_pending = false;
};
