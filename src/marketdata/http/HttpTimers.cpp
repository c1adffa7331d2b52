/*
 * Supplies the default HttpTimers, which build single-shot QTimers on the event loop. Each
 * SystemTimer forwards its QTimer's timeout signal, and start restarts the countdown from the full
 * interval.
 */
#include "HttpTimers.h"

#include <QTimer>

#include <algorithm>
#include <limits>

namespace {

class SystemTimer final : public HttpTimer
{
public:
    explicit SystemTimer(std::chrono::milliseconds interval)
    {
        // QTimer counts in int milliseconds.
        m_timer.setInterval(std::clamp(interval, std::chrono::milliseconds(0),
                                       std::chrono::milliseconds(std::numeric_limits<int>::max())));
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, &HttpTimer::timeout);
    }

    void start() override { m_timer.start(); }
    void stop() override { m_timer.stop(); }

private:
    QTimer m_timer;
};

class SystemTimers final : public HttpTimers
{
public:
    // The role is ignored; idle and deadline timers behave the same here.
    std::unique_ptr<HttpTimer> make(HttpTimerRole, std::chrono::milliseconds interval) override
    {
        return std::make_unique<SystemTimer>(interval);
    }
};

} // namespace

std::shared_ptr<HttpTimers> HttpTimers::system()
{
    // One instance, created on first call, is shared by every client that passes no timers.
    static const std::shared_ptr<HttpTimers> timers = std::make_shared<SystemTimers>();
    return timers;
}
