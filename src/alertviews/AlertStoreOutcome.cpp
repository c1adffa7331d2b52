/*
 * Turns an awaited store operation into an outcome value, so that a view checks a flag instead of
 * catching exceptions.
 */
#include "AlertStoreOutcome.h"

#include "marketdata/records/UserFacingError.h"

QCoro::Task<AlertStoreOutcome> outcomeOf(QCoro::Task<void> operation, QString fallbackMessage)
{
    try {
        co_await operation;
    } catch (const UserFacingError &error) {
        co_return AlertStoreOutcome{true, error.message()};
    } catch (...) {
        co_return AlertStoreOutcome{true, fallbackMessage};
    }
    co_return AlertStoreOutcome{};
}
