#pragma once

#include "marketdata/records/UserFacingError.h"

#include <exception>
#include <optional>
#include <utility>
#include <variant>

/// The outcome of one fallible operation: its value, or the error it raised.
/// Fan-outs over many stocks collect one of these per stock id.
template<typename T>
class Result
{
public:
    /// No outcome yet: neither a value nor an error (lets results live in Qt containers).
    Result()
        : m_state(std::exception_ptr())
    {
    }
    Result(T value)
        : m_state(std::move(value))
    {
    }
    Result(std::exception_ptr error)
        : m_state(std::move(error))
    {
    }

    template<typename E>
    static Result failure(E error)
    {
        return Result(std::make_exception_ptr(std::move(error)));
    }

    bool hasValue() const { return std::holds_alternative<T>(m_state); }
    const T &value() const { return std::get<T>(m_state); }
    T &value() { return std::get<T>(m_state); }
    std::exception_ptr error() const
    {
        return hasValue() ? std::exception_ptr() : std::get<std::exception_ptr>(m_state);
    }
    QString errorMessage() const { return ::errorMessage(error()); }

    /// A copy of the error when it is of type E; nothing when there is a value or the error is of
    /// another type. (The exception object itself may be a copy that lives only inside this call.)
    template<typename E>
    std::optional<E> errorAs() const
    {
        const std::exception_ptr failure = error();
        if (!failure) // a value, or no outcome yet
            return std::nullopt;
        try {
            std::rethrow_exception(failure);
        } catch (const E &e) {
            return e;
        } catch (...) {
            return std::nullopt;
        }
    }

private:
    std::variant<T, std::exception_ptr> m_state;
};
