#include "ContinuousClockSleeper.h"

#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <coroutine>
#include <ctime>
#include <utility>

#ifdef Q_OS_LINUX
#include <sys/timerfd.h>
#include <unistd.h>
#endif

/// A one-shot wake-up for the one coroutine that awaits it.
class ContinuousClockSleeper::Wake
{
public:
    bool isDone() const { return m_done; }

    void fire()
    {
        if (m_done)
            return;
        m_done = true;
        if (std::coroutine_handle<> waiter = std::exchange(m_waiter, {}))
            waiter.resume();
    }

    struct Awaiter
    {
        Wake &wake;
        bool await_ready() const noexcept { return wake.m_done; }
        void await_suspend(std::coroutine_handle<> waiter) noexcept { wake.m_waiter = waiter; }
        void await_resume() const noexcept {}
    };

    Awaiter operator co_await() { return Awaiter{*this}; }

private:
    bool m_done = false;
    std::coroutine_handle<> m_waiter;
};

ContinuousClockSleeper::ContinuousClockSleeper(QObject *parent) : QObject(parent) {}

ContinuousClockSleeper::~ContinuousClockSleeper()
{
    cancel();
}

void ContinuousClockSleeper::cancel()
{
    // A resumed sleeper may start the next sleep at once; that one is not cancelled here.
    const std::vector<std::shared_ptr<Wake>> pending = std::exchange(m_pending, {});
    for (const std::shared_ptr<Wake> &wake : pending)
        wake->fire();
}

QCoro::Task<void> ContinuousClockSleeper::sleep(std::chrono::milliseconds duration)
{
    std::erase_if(m_pending, [](const std::shared_ptr<Wake> &wake) { return wake->isDone(); });
    auto wake = std::make_shared<Wake>();
    m_pending.push_back(wake);
    const qint64 milliseconds = std::max<qint64>(duration.count(), 1);

    // The wake-up resumes this coroutine from inside the notifier's or timer's own signal, and
    // the coroutine then destroys them; both Qt classes allow that. Nothing is left queued that
    // could reach a sleep which has ended.
    int timerDescriptor = -1;
    std::unique_ptr<QSocketNotifier> notifier;
    std::unique_ptr<QTimer> fallbackTimer;
#ifdef Q_OS_LINUX
    timerDescriptor = timerfd_create(CLOCK_BOOTTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (timerDescriptor >= 0) {
        itimerspec deadline{};
        deadline.it_value.tv_sec = time_t(milliseconds / 1000);
        deadline.it_value.tv_nsec = long(milliseconds % 1000) * 1000000L;
        if (timerfd_settime(timerDescriptor, 0, &deadline, nullptr) == 0) {
            notifier = std::make_unique<QSocketNotifier>(qintptr(timerDescriptor), QSocketNotifier::Read);
            connect(notifier.get(), &QSocketNotifier::activated, notifier.get(), [wake] { wake->fire(); });
        } else {
            ::close(std::exchange(timerDescriptor, -1));
        }
    }
#endif
    if (!notifier) {
        fallbackTimer = std::make_unique<QTimer>();
        fallbackTimer->setSingleShot(true);
        fallbackTimer->setTimerType(Qt::VeryCoarseTimer);
        fallbackTimer->setInterval(std::chrono::milliseconds(std::min<qint64>(milliseconds, INT_MAX)));
        connect(fallbackTimer.get(), &QTimer::timeout, fallbackTimer.get(), [wake] { wake->fire(); });
        fallbackTimer->start();
    }

    co_await *wake;

    // `this` may be gone here (cancel() from the destructor); only locals are touched.
    notifier.reset();
    fallbackTimer.reset();
#ifdef Q_OS_LINUX
    if (timerDescriptor >= 0)
        ::close(timerDescriptor);
#endif
}
