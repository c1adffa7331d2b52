/*
 * Maps each chart period to what the K-line request asks for: its type, its row count, and the two
 * reply keys to read, forward-adjusted first.
 */
#include "TencentKLineParameters.h"

std::optional<TencentKLineParameters> tencentKLineParameters(StockChartPeriod period)
{
    switch (period) {
    case StockChartPeriod::intraday: return std::nullopt;
    case StockChartPeriod::day:
        return TencentKLineParameters{QStringLiteral("day"), 180, QStringLiteral("qfqday"), QStringLiteral("day")};
    case StockChartPeriod::week:
        return TencentKLineParameters{QStringLiteral("week"), 156, QStringLiteral("qfqweek"), QStringLiteral("week")};
    case StockChartPeriod::month:
        return TencentKLineParameters{QStringLiteral("month"), 120, QStringLiteral("qfqmonth"),
                                      QStringLiteral("month")};
    // Years ask for 480 monthly rows (40 × 12); parseTencentKLineReply folds the resulting monthly
    // candles into yearly ones.
    case StockChartPeriod::year:
        return TencentKLineParameters{QStringLiteral("month"), 40 * 12, QStringLiteral("qfqmonth"),
                                      QStringLiteral("month")};
    }
    // Reached only for a value outside the enum's cases.
    return std::nullopt;
}
