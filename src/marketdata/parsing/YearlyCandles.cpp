/*
 * Folds daily or monthly candles into one candle per calendar year. aggregateYearlyCandles groups
 * the candles by the year their timestamp falls in, read in the given time zone. It then hands
 * each group to aggregateYearCandle, which sorts that group and merges it into a single candle.
 */
#include "YearlyCandles.h"

#include <algorithm>
#include <map>

QList<KLinePoint> aggregateYearlyCandles(const QList<KLinePoint> &candles, const QTimeZone &timeZone)
{
    // std::map keeps its keys ascending, so the years come out oldest first whatever order the
    // input has.
    std::map<int, QList<KLinePoint>> byYear;
    for (const KLinePoint &candle : candles)
        byYear[candle.timestamp.toTimeZone(timeZone).date().year()].append(candle);

    QList<KLinePoint> years;
    for (auto &[year, group] : byYear) {
        if (std::optional<KLinePoint> candle = aggregateYearCandle(std::move(group)))
            years.append(*candle);
    }
    return years;
}

std::optional<KLinePoint> aggregateYearCandle(QList<KLinePoint> candles)
{
    if (candles.isEmpty())
        return std::nullopt;
    std::stable_sort(candles.begin(), candles.end(),
                     [](const KLinePoint &a, const KLinePoint &b) { return a.timestamp < b.timestamp; });

    // Copying the latest candle gives the year its close and its timestamp.
    KLinePoint year = candles.last();
    year.open = candles.first().open;
    year.high = candles.first().high;
    year.low = candles.first().low;
    // Volumes are summed only where they are present, so volumes 100, none and 50 give 150, and a
    // year with no volume at all keeps none.
    year.volume.reset();
    for (const KLinePoint &candle : candles) {
        if (candle.high > year.high)
            year.high = candle.high;
        if (candle.low < year.low)
            year.low = candle.low;
        if (candle.volume)
            year.volume = year.volume.value_or(0) + *candle.volume;
    }
    return year;
}
