/*
 * Supplies the default clock, which reports the current UTC time.
 */
#include "Clock.h"

namespace {

class SystemClock final : public Clock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTimeUtc(); }
};

} // namespace

std::shared_ptr<const Clock> systemClock()
{
    // A function-local static is created once, thread-safely, so every caller shares the same
    // instance.
    static const std::shared_ptr<const Clock> clock = std::make_shared<SystemClock>();
    return clock;
}
