#pragma once

#include <QDateTime>

#include <memory>

/// Where "now" comes from wherever a time is stamped: a quote that arrives without its own
/// time, a store's last update. Tests hand in a clock they set themselves.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

/// The computer's clock.
std::shared_ptr<const Clock> systemClock();
