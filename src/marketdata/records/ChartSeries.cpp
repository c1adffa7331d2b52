/*
 * Compares and hashes the chart records. Point lists are compared element by element, and each
 * point's fields are fed to qHashMulti. Optional values go through valuehash::hashable before
 * hashing.
 */
#include "ChartSeries.h"

#include "marketdata/records/ValueHashing.h"

#include <algorithm>

namespace {

// QList's own == takes two lists sharing their data as equal without looking at the
// elements, which would make a not-a-number point equal to itself.
template<typename T>
bool sameElements(const QList<T> &a, const QList<T> &b)
{
    // The four-iterator std::equal also returns false when the lengths differ.
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend());
}

} // namespace

bool IntradaySeries::operator==(const IntradaySeries &other) const
{
    // Every field takes part, so two series for the same day from different sources are unequal.
    return symbol == other.symbol && tradingDate == other.tradingDate && previousClose == other.previousClose
        && sameElements(points, other.points) && source == other.source;
}

bool KLineSeries::operator==(const KLineSeries &other) const
{
    return symbol == other.symbol && period == other.period && sameElements(points, other.points)
        && source == other.source;
}

size_t qHash(const IntradayPoint &point, size_t seed)
{
    return qHashMulti(seed, point.timestamp, point.price);
}

size_t qHash(const IntradaySeries &series, size_t seed)
{
    // previousClose is optional, so it is hashed through valuehash::hashable. The points list is
    // hashed with the per-point qHash defined above.
    return qHashMulti(seed, series.symbol, series.tradingDate, valuehash::hashable(series.previousClose), series.points,
                      series.source);
}

size_t qHash(const KLinePoint &point, size_t seed)
{
    // Covers the same fields the defaulted == compares, with the optional volume wrapped like
    // previousClose.
    return qHashMulti(seed, point.timestamp, point.open, point.close, point.high, point.low,
                      valuehash::hashable(point.volume));
}

size_t qHash(const KLineSeries &series, size_t seed)
{
    return qHashMulti(seed, series.symbol, series.period, series.points, series.source);
}
