/*
 * Converts chart periods to and from their stored raw text and to their display titles.
 * fromRawValue finds a period by comparing the text with rawValue of each case in allCases. A new
 * case therefore needs an entry in both rawValue and allCases before it can be read back.
 */
#include "StockChartPeriod.h"

namespace chartperiod {

QString rawValue(StockChartPeriod period)
{
    switch (period) {
    case StockChartPeriod::intraday: return QStringLiteral("intraday");
    case StockChartPeriod::day: return QStringLiteral("day");
    case StockChartPeriod::week: return QStringLiteral("week");
    case StockChartPeriod::month: return QStringLiteral("month");
    case StockChartPeriod::year: return QStringLiteral("year");
    }
    // Reached only for a value outside the cases. The empty text it returns matches no period in
    // fromRawValue.
    return {};
}

std::optional<StockChartPeriod> fromRawValue(const QString &text)
{
    for (StockChartPeriod period : allCases()) {
        if (rawValue(period) == text)
            return period;
    }
    return std::nullopt;
}

QString title(StockChartPeriod period)
{
    switch (period) {
    case StockChartPeriod::intraday: return QStringLiteral("分时");
    case StockChartPeriod::day: return QStringLiteral("日 K");
    case StockChartPeriod::week: return QStringLiteral("周 K");
    case StockChartPeriod::month: return QStringLiteral("月 K");
    case StockChartPeriod::year: return QStringLiteral("年 K");
    }
    return {};
}

QString chartTitle(StockChartPeriod period)
{
    if (period == StockChartPeriod::intraday)
        return QStringLiteral("当日分时");
    // Every K-line period gets its title followed by a space and a fixed suffix. Intraday instead
    // has a whole title of its own.
    return title(period) + QStringLiteral(" 走势");
}

QList<StockChartPeriod> allCases()
{
    // Each case must be listed here, or its raw text is never read back.
    return {StockChartPeriod::intraday, StockChartPeriod::day, StockChartPeriod::week,
            StockChartPeriod::month, StockChartPeriod::year};
}

} // namespace chartperiod
