#include "SearchDebounce.h"

TimerSearchDebounce::TimerSearchDebounce()
{
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
        // The call may schedule the next one; take it out first.
        if (std::function<void()> fire = std::exchange(m_fire, {}))
            fire();
    });
}

void TimerSearchDebounce::schedule(std::chrono::milliseconds delay, std::function<void()> fire)
{
    m_fire = std::move(fire);
    m_timer.start(delay);
}

void TimerSearchDebounce::cancel()
{
    m_timer.stop();
    m_fire = {};
}
