#pragma once

#include "RefreshSleeper.h"
#include "SleepWakes.h"

#include <QObject>

/// Sleeps on a QTimer: a monotonic clock that does not count time while the computer is
/// suspended. The portable sleeper, for where the platform offers no better one.
class TimerSleeper final : public QObject, public RefreshSleeper
{
    Q_OBJECT

public:
    explicit TimerSleeper(QObject *parent = nullptr);
    ~TimerSleeper() override;

    QCoro::Task<void> sleep(std::chrono::milliseconds duration) override;
    void cancel() override;

private:
    SleepWakes m_wakes;
};
