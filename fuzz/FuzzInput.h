#pragma once

// What every harness shares: the input as Qt types, a fixed clock, and the two outcomes a
// parser may have besides its value.

#include "marketdata/records/UserFacingError.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace fuzz {

inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

inline QString utf8(const uint8_t *data, size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
}

/// The instant that stands in for "now", so that a run repeats exactly.
inline QDateTime now()
{
    return QDateTime::fromSecsSinceEpoch(1704438003, Qt::UTC);
}

/// Runs a parser: its value, or one of the program's own errors, is a fine outcome; any other
/// exception escapes and ends the run as a crash.
template<typename Parse>
void parse(Parse &&parser)
{
    try {
        parser();
    } catch (const UserFacingError &) {
    }
}

/// A property every input must keep; a broken one is a finding like a crash.
inline void require(bool holds, const char *what)
{
    if (!holds) {
        std::fprintf(stderr, "property broken: %s\n", what);
        std::abort();
    }
}

} // namespace fuzz
