#pragma once

#include <QTimer>

#include <chrono>
#include <functional>

/// The pause between the last change of a query and the search it starts, behind an interface
/// so that tests decide when the pause is over.
class SearchDebounce
{
public:
    virtual ~SearchDebounce() = default;

    /// Calls `fire` once after `delay`, replacing a call still pending.
    virtual void schedule(std::chrono::milliseconds delay, std::function<void()> fire) = 0;
    /// Drops the pending call, if any.
    virtual void cancel() = 0;
};

/// The pause on a single-shot timer, which runs only while a call is pending.
class TimerSearchDebounce final : public SearchDebounce
{
public:
    TimerSearchDebounce();

    void schedule(std::chrono::milliseconds delay, std::function<void()> fire) override;
    void cancel() override;

private:
    QTimer m_timer;
    std::function<void()> m_fire;
};
