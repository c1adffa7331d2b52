#pragma once

#include <QDateTime>

#include <cmath>

// Stored instants are seconds since 2001-01-01T00:00:00Z, kept as a double so that
// a value read from a file and written back is bit-for-bit the same.
namespace referencedate {

inline QDateTime epoch()
{
    return QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
}

inline double secondsFrom(const QDateTime &time)
{
    return double(epoch().msecsTo(time)) / 1000.0;
}

/// The instant of stored seconds; a value beyond what a date can hold (non-finite, or from a
/// hand-edited file) reads as the epoch itself rather than overflowing.
inline QDateTime toDateTime(double seconds)
{
    const double milliseconds = seconds * 1000.0;
    const bool fits = std::isfinite(milliseconds) && std::abs(milliseconds) < 8.64e15;
    return epoch().addMSecs(fits ? qint64(milliseconds) : 0);
}

inline double now()
{
    return secondsFrom(QDateTime::currentDateTimeUtc());
}

} // namespace referencedate
