#include "TimerSleeper.h"

#include <QTimer>

#include <algorithm>
#include <climits>

TimerSleeper::TimerSleeper(QObject *parent)
    : QObject(parent)
{
}

TimerSleeper::~TimerSleeper()
{
    cancel();
}

void TimerSleeper::cancel()
{
    m_wakes.fireAll();
}

QCoro::Task<void> TimerSleeper::sleep(std::chrono::milliseconds duration)
{
    const std::shared_ptr<SleepWake> wake = m_wakes.add();
    // A timeout after the sleep has ended (by cancel()) finds the wake-up done; the timer goes
    // with this coroutine when it resumes.
    auto timer = std::make_unique<QTimer>();
    timer->setSingleShot(true);
    timer->setTimerType(Qt::VeryCoarseTimer);
    timer->setInterval(std::chrono::milliseconds(std::clamp<qint64>(duration.count(), 1, INT_MAX)));
    connect(timer.get(), &QTimer::timeout, timer.get(), [wake] { wake->fire(); });
    timer->start();
    co_await *wake;
    // `this` may be gone here (cancel() from the destructor); only locals are touched.
}
