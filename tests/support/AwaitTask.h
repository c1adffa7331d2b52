#pragma once

#include "marketdata/records/Result.h"

#include <QCoroTask>

#include <exception>
#include <variant>

namespace fixture {

namespace detail {
template<typename T>
QCoro::Task<Result<T>> capture(QCoro::Task<T> task)
{
    try {
        co_return Result<T>(co_await std::move(task));
    } catch (...) {
        co_return Result<T>(std::current_exception());
    }
}

inline QCoro::Task<Result<std::monostate>> capture(QCoro::Task<void> task)
{
    try {
        co_await std::move(task);
        co_return Result<std::monostate>(std::monostate());
    } catch (...) {
        co_return Result<std::monostate>(std::current_exception());
    }
}
} // namespace detail

/// Runs the event loop until the task finishes and returns its value or the error it threw.
/// (QCoro::waitFor alone never returns when the task throws.)
template<typename T>
Result<T> waitForResult(QCoro::Task<T> task)
{
    return QCoro::waitFor(detail::capture(std::move(task)));
}

/// The same for a task without a value: an empty value when it finished, else its error.
inline Result<std::monostate> waitForCompletion(QCoro::Task<void> task)
{
    return QCoro::waitFor(detail::capture(std::move(task)));
}

} // namespace fixture
