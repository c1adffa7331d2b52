#pragma once

#include "UuidKey.h"

#include <QHashFunctions>
#include <QList>

#include <optional>

// Hash helpers that agree with the records' equality: +0 and -0 hash alike, an optional
// adds a presence flag before its value, a list its length before its elements.
namespace valuehash {

inline size_t combine(size_t seed, size_t value)
{
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

inline size_t of(double value, size_t seed = 0)
{
    return qHash(value == 0.0 ? 0.0 : value, seed);
}

/// Every byte of an id (Qt's qHash(QUuid) does not tell many ids apart).
inline size_t of(const QUuid &value, size_t seed = 0)
{
    return qHashUuidBytes(value, seed);
}

template<typename T>
size_t of(const T &value, size_t seed = 0)
{
    return qHash(value, seed);
}

template<typename T>
size_t of(const std::optional<T> &value, size_t seed = 0)
{
    size_t h = combine(seed, value.has_value() ? 1 : 0);
    return value ? combine(h, of(*value)) : h;
}

template<typename T>
size_t of(const QList<T> &values, size_t seed = 0)
{
    size_t h = combine(seed, size_t(values.size()));
    for (const T &value : values)
        h = combine(h, of(value));
    return h;
}

/// Hashes the fields in order: fields(seed, a, b, c).
template<typename... Fields>
size_t fields(size_t seed, const Fields &...values)
{
    size_t h = seed;
    ((h = combine(h, of(values))), ...);
    return h;
}

} // namespace valuehash
