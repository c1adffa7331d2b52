#include "ContinuousClockSleeper.h"

#include <QSocketNotifier>

#include <algorithm>
#include <ctime>
#include <utility>

#include <sys/timerfd.h>
#include <unistd.h>

ContinuousClockSleeper::ContinuousClockSleeper(QObject *parent)
    : QObject(parent)
{
}

ContinuousClockSleeper::~ContinuousClockSleeper()
{
    cancel();
}

void ContinuousClockSleeper::cancel()
{
    m_wakes.fireAll();
    m_fallback.cancel();
}

QCoro::Task<void> ContinuousClockSleeper::sleep(std::chrono::milliseconds duration)
{
    const int timerDescriptor = timerfd_create(CLOCK_BOOTTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (timerDescriptor < 0) {
        co_await m_fallback.sleep(duration);
        co_return;
    }
    const qint64 milliseconds = std::max<qint64>(duration.count(), 1);
    itimerspec deadline{};
    deadline.it_value.tv_sec = time_t(milliseconds / 1000);
    deadline.it_value.tv_nsec = long(milliseconds % 1000) * 1000000L;
    if (timerfd_settime(timerDescriptor, 0, &deadline, nullptr) != 0) {
        ::close(timerDescriptor);
        co_await m_fallback.sleep(duration);
        co_return;
    }

    const std::shared_ptr<SleepWake> wake = m_wakes.add();
    // The wake-up resumes this coroutine from inside the notifier's own signal, and the coroutine
    // then destroys the notifier, which QSocketNotifier allows: nothing is left queued that could
    // reach a sleep which has ended.
    auto notifier = std::make_unique<QSocketNotifier>(qintptr(timerDescriptor), QSocketNotifier::Read);
    connect(notifier.get(), &QSocketNotifier::activated, notifier.get(), [wake] { wake->fire(); });
    co_await *wake;

    // `this` may be gone here (cancel() from the destructor); only locals are touched.
    notifier.reset();
    ::close(timerDescriptor);
}
