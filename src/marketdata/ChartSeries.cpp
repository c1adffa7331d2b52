/*
 * Gives each chart point and series type a qHash overload that combines the listed fields into one
 * value with the given seed, so these types can be used as QHash and QSet keys. Each series
 * overload passes its points list along with the other fields.
 */
#include "ChartSeries.h"

#include "ValueHashing.h"

size_t qHash(const IntradayPoint &point, size_t seed)
{
    return valuehash::fields(seed, point.timestamp, point.price);
}

size_t qHash(const IntradaySeries &series, size_t seed)
{
    // Every field of the series is included, so two series hash alike only when their symbol,
    // date, previous close, points and source are all equal.
    return valuehash::fields(seed, series.symbol, series.tradingDate, series.previousClose, series.points,
                             series.source);
}

size_t qHash(const KLinePoint &point, size_t seed)
{
    return valuehash::fields(seed, point.timestamp, point.open, point.close, point.high, point.low,
                             point.volume);
}

size_t qHash(const KLineSeries &series, size_t seed)
{
    return valuehash::fields(seed, series.symbol, series.period, series.points, series.source);
}
