#pragma once

#include "core/RefreshSleeper.h"
#include "core/SleepWakes.h"
#include "core/TimerSleeper.h"

#include <QObject>

/// Sleeps on CLOCK_BOOTTIME through a timerfd, a monotonic clock that keeps counting while the
/// computer is suspended, so that a refresh due during suspension runs right after waking.
/// Falls back to a QTimer (suspension not counted) where no such timer can be made. Nothing
/// wakes the program between the start and the end of a sleep.
class ContinuousClockSleeper final : public QObject, public RefreshSleeper
{
    Q_OBJECT

public:
    explicit ContinuousClockSleeper(QObject *parent = nullptr);
    ~ContinuousClockSleeper() override;

    QCoro::Task<void> sleep(std::chrono::milliseconds duration) override;
    void cancel() override;

private:
    SleepWakes m_wakes;
    TimerSleeper m_fallback;
};
