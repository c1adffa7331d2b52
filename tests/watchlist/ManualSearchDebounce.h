#pragma once

#include "watchlist/SearchDebounce.h"

#include <QList>

#include <chrono>
#include <functional>

/// The pause before a search ends when the test says so.
class ManualSearchDebounce final : public SearchDebounce
{
public:
    /// Every delay asked for, in order.
    QList<std::chrono::milliseconds> scheduled;

    void schedule(std::chrono::milliseconds delay, std::function<void()> fire) override
    {
        scheduled.append(delay);
        m_fire = std::move(fire);
    }

    void cancel() override { m_fire = {}; }

    bool isPending() const { return bool(m_fire); }

    /// Ends the pending pause.
    void elapse()
    {
        Q_ASSERT(isPending());
        std::exchange(m_fire, {})();
    }

private:
    std::function<void()> m_fire;
};
