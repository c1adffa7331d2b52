#pragma once

#include <QHashFunctions>

#include <optional>
#include <utility>

// The records hash their fields with qHashMulti, which agrees with their equality: Qt's
// qHash(double) hashes +0 and -0 alike. Qt has no qHash for std::optional; this turns one
// into a pair it hashes, so that an absent value hashes apart from a zero.
namespace valuehash {

template<typename T>
std::pair<bool, T> hashable(const std::optional<T> &value)
{
    return {value.has_value(), value.value_or(T())};
}

} // namespace valuehash
