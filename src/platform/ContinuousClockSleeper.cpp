#include "ContinuousClockSleeper.h"

#include <QSocketNotifier>

#include <algorithm>
#include <ctime>

#include <sys/timerfd.h>
#include <unistd.h>

namespace {

/// A timer descriptor on CLOCK_BOOTTIME that expires once, closed with its owner on every way
/// out of a sleep.
class BootTimeTimer final
{
public:
    explicit BootTimeTimer(std::chrono::milliseconds duration)
        : m_descriptor(timerfd_create(CLOCK_BOOTTIME, TFD_NONBLOCK | TFD_CLOEXEC))
    {
        if (m_descriptor < 0)
            return;
        const qint64 milliseconds = std::max<qint64>(duration.count(), 1);
        itimerspec deadline{};
        deadline.it_value.tv_sec = time_t(milliseconds / 1000);
        deadline.it_value.tv_nsec = long(milliseconds % 1000) * 1000000L;
        if (timerfd_settime(m_descriptor, 0, &deadline, nullptr) != 0) {
            ::close(m_descriptor);
            m_descriptor = -1;
        }
    }

    ~BootTimeTimer()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }

    BootTimeTimer(const BootTimeTimer &) = delete;
    BootTimeTimer &operator=(const BootTimeTimer &) = delete;

    /// Whether the timer runs; false where the system could not make or set one.
    bool isArmed() const { return m_descriptor >= 0; }
    int descriptor() const { return m_descriptor; }

private:
    int m_descriptor;
};

} // namespace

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
    const BootTimeTimer timer(duration);
    if (!timer.isArmed()) {
        co_await m_fallback.sleep(duration);
        co_return;
    }

    const std::shared_ptr<SleepWake> wake = m_wakes.add();
    QSocketNotifier notifier(qintptr(timer.descriptor()), QSocketNotifier::Read);
    // The expired timer stays readable until this coroutine resumes and closes it: heed it once.
    connect(&notifier, &QSocketNotifier::activated, &notifier, [wake, &notifier] {
        notifier.setEnabled(false);
        wake->fire();
    });
    co_await *wake;
    // `this` may be gone here (cancel() from the destructor). The notifier goes before the
    // descriptor it watches.
}
