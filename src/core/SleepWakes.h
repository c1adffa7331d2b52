#pragma once

#include <QCoreApplication>
#include <QMetaObject>

#include <coroutine>
#include <memory>
#include <utility>
#include <vector>

/// A one-shot wake-up for the one coroutine that awaits it.
class SleepWake final
{
public:
    bool isDone() const { return m_done; }

    /// Ends the wait, once; later calls do nothing. The waiting coroutine resumes in the next
    /// turn of the event loop, never inside the caller, which may be its owner's destructor.
    void fire()
    {
        if (m_done)
            return;
        m_done = true;
        if (std::coroutine_handle<> waiter = std::exchange(m_waiter, {})) {
            Q_ASSERT(QCoreApplication::instance());
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [waiter] { waiter.resume(); }, Qt::QueuedConnection);
        }
    }

    struct Awaiter
    {
        SleepWake &wake;
        bool await_ready() const noexcept { return wake.m_done; }
        void await_suspend(std::coroutine_handle<> waiter) noexcept { wake.m_waiter = waiter; }
        void await_resume() const noexcept {}
    };

    Awaiter operator co_await() { return Awaiter{*this}; }

private:
    bool m_done = false;
    std::coroutine_handle<> m_waiter;
};

/// The wake-ups of a sleeper's pending sleeps, so that cancelling can end them all.
class SleepWakes final
{
public:
    /// A wake-up for a new sleep.
    std::shared_ptr<SleepWake> add()
    {
        std::erase_if(m_pending, [](const std::shared_ptr<SleepWake> &wake) { return wake->isDone(); });
        return m_pending.emplace_back(std::make_shared<SleepWake>());
    }

    /// Ends every pending sleep now; the sleepers resume in the next turn. A sleep started after
    /// this is not ended.
    void fireAll()
    {
        const std::vector<std::shared_ptr<SleepWake>> pending = std::exchange(m_pending, {});
        for (const std::shared_ptr<SleepWake> &wake : pending)
            wake->fire();
    }

private:
    std::vector<std::shared_ptr<SleepWake>> m_pending;
};
