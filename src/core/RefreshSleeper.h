#pragma once

#include <QCoroTask>

#include <chrono>

/// The wait between two cycles of the refresh loop, behind an interface so that tests decide
/// when time has passed.
class RefreshSleeper
{
public:
    virtual ~RefreshSleeper() = default;

    /// Completes once the duration has passed on a clock that keeps counting while the computer
    /// is suspended, or earlier when cancel() is called. Never throws.
    virtual QCoro::Task<void> sleep(std::chrono::milliseconds duration) = 0;

    /// Ends every pending sleep. The sleeping coroutines resume in the next turn of the event
    /// loop, never inside cancel(): its caller may be the destructor of the sleeper's owner, and
    /// a loop waiting in a sleep then finds its owner gone.
    virtual void cancel() = 0;
};

/// The time the refresh loop sleeps for a refresh-interval setting in seconds: the setting when it
/// is above 15, else 15 (also for a setting that is not a number); at most one day, so that an
/// absurd or infinite setting cannot overflow the timer.
std::chrono::milliseconds refreshSleepDuration(double intervalSeconds);
