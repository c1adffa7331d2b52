#pragma once

#include "marketdata/http/HttpTimers.h"

#include <QList>
#include <QPointer>

#include <chrono>
#include <memory>

/// Request timers that time out only when the test says so.
class ManualHttpTimers final : public HttpTimers
{
public:
    class Timer final : public HttpTimer
    {
    public:
        Timer(HttpTimerRole role, std::chrono::milliseconds interval)
            : role(role)
            , interval(interval)
        {
        }

        void start() override
        {
            running = true;
            ++starts;
        }
        void stop() override { running = false; }

        /// Times out now if it runs.
        void fire()
        {
            if (!running)
                return;
            running = false;
            Q_EMIT timeout();
        }

        const HttpTimerRole role;
        const std::chrono::milliseconds interval;
        bool running = false;
        int starts = 0;
    };

    std::unique_ptr<HttpTimer> make(HttpTimerRole role, std::chrono::milliseconds interval) override
    {
        auto timer = std::make_unique<Timer>(role, interval);
        m_made.append(timer.get());
        return timer;
    }

    /// The timers of requests still waiting, oldest first.
    QList<Timer *> alive(HttpTimerRole role) const
    {
        QList<Timer *> timers;
        for (const QPointer<Timer> &timer : m_made)
            if (timer && timer->role == role)
                timers.append(timer);
        return timers;
    }

    /// Times out every running timer of the role.
    void fire(HttpTimerRole role) const
    {
        for (Timer *timer : alive(role))
            timer->fire();
    }

    /// Times out the running timers of the role that count `interval`.
    void fire(HttpTimerRole role, std::chrono::milliseconds interval) const
    {
        for (Timer *timer : alive(role))
            if (timer->interval == interval)
                timer->fire();
    }

private:
    QList<QPointer<Timer>> m_made;
};
