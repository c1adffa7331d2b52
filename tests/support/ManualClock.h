#pragma once

#include "marketdata/records/Clock.h"

#include <QDateTime>

namespace fixture {

/// A clock that stands where it is put.
class ManualClock final : public Clock
{
public:
    explicit ManualClock(QDateTime now)
        : m_now(std::move(now))
    {
    }

    QDateTime now() const override { return m_now; }
    void set(QDateTime now) { m_now = std::move(now); }

private:
    QDateTime m_now;
};

} // namespace fixture
