/*
 * Maps each chart period to the query values of the two K-line services. Intraday has none, so the
 * URL builders return an invalid URL for it.
 */
#include "KLineRequestParameters.h"

namespace klineparameters {

std::optional<TencentKLineParameters> tencent(StockChartPeriod period)
{
    switch (period) {
    case StockChartPeriod::intraday:
        return std::nullopt;
    case StockChartPeriod::day:
        return TencentKLineParameters{QStringLiteral("day"), 180, QStringLiteral("qfqday"), QStringLiteral("day")};
    case StockChartPeriod::week:
        return TencentKLineParameters{QStringLiteral("week"), 156, QStringLiteral("qfqweek"), QStringLiteral("week")};
    case StockChartPeriod::month:
        return TencentKLineParameters{QStringLiteral("month"), 120, QStringLiteral("qfqmonth"),
                                      QStringLiteral("month")};
    // Years are requested as 480 monthly rows (40 × 12) from the monthly lists, so a yearly chart
    // is built from months rather than asked for as years.
    case StockChartPeriod::year:
        return TencentKLineParameters{QStringLiteral("month"), 40 * 12, QStringLiteral("qfqmonth"),
                                      QStringLiteral("month")};
    }
    // Reached only for a value outside the enum's cases, which is then treated like intraday.
    return std::nullopt;
}

std::optional<EastMoneyKLineParameters> eastMoney(StockChartPeriod period)
{
    switch (period) {
    case StockChartPeriod::intraday: return std::nullopt;
    case StockChartPeriod::day: return EastMoneyKLineParameters{101, 180};
    case StockChartPeriod::week: return EastMoneyKLineParameters{102, 156};
    case StockChartPeriod::month: return EastMoneyKLineParameters{103, 120};
    // East Money takes a year code directly, so 40 rows cover 40 years, against Tencent's 480
    // months.
    case StockChartPeriod::year: return EastMoneyKLineParameters{106, 40};
    }
    return std::nullopt;
}

} // namespace klineparameters
