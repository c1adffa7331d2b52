#pragma once

#include <QHashFunctions>
#include <QList>
#include <QString>

#include <optional>

/// The chart periods, in the order of the period picker.
enum class StockChartPeriod { intraday, day, week, month, year };

namespace chartperiod {
QString rawValue(StockChartPeriod period);
/// Exact, case-sensitive match of a raw value.
std::optional<StockChartPeriod> fromRawValue(const QString &text);
/// The short name ("分时", "日 K", ...).
QString title(StockChartPeriod period);
/// The heading of the chart section ("当日分时", "日 K 走势", ...).
QString chartTitle(StockChartPeriod period);
QList<StockChartPeriod> allCases();
} // namespace chartperiod

inline size_t qHash(StockChartPeriod period, size_t seed = 0)
{
    return qHash(chartperiod::rawValue(period), seed);
}
