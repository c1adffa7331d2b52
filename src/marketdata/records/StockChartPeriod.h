#pragma once

#include "marketdata/records/EnumCases.h"

#include <QHashFunctions>

/// The chart periods, in the order of the period picker.
enum class StockChartPeriod { intraday, day, week, month, year };

/// Stored as the case name; the title is the short name in the period picker.
template<>
struct EnumCaseTable<StockChartPeriod>
{
    static constexpr EnumCase<StockChartPeriod> cases[] = {
        {StockChartPeriod::intraday, u"intraday", u"分时"}, {StockChartPeriod::day, u"day", u"日 K"},
        {StockChartPeriod::week, u"week", u"周 K"},         {StockChartPeriod::month, u"month", u"月 K"},
        {StockChartPeriod::year, u"year", u"年 K"},
    };
};

struct chartperiod final : RawValueEnum<StockChartPeriod>
{
    /// The heading of the chart section ("当日分时", "日 K 走势", ...).
    static QString chartTitle(StockChartPeriod period);
};

inline size_t qHash(StockChartPeriod period, size_t seed = 0)
{
    return qHash(chartperiod::rawValue(period), seed);
}
