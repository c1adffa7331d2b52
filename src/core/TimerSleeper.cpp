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
    // The wake-up resumes this coroutine from inside the timer's own signal, and the coroutine
    // then destroys the timer, which QTimer allows: nothing is left queued that could reach a
    // sleep which has ended.
    auto timer = std::make_unique<QTimer>();
    timer->setSingleShot(true);
    timer->setTimerType(Qt::VeryCoarseTimer);
    timer->setInterval(std::chrono::milliseconds(std::clamp<qint64>(duration.count(), 1, INT_MAX)));
    connect(timer.get(), &QTimer::timeout, timer.get(), [wake] { wake->fire(); });
    timer->start();
    co_await *wake;
    // `this` may be gone here (cancel() from the destructor); only locals are touched.
}
