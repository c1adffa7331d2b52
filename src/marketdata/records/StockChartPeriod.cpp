/*
 * Builds the chart section heading from the period's picker title, with its own wording for
 * intraday.
 */
#include "StockChartPeriod.h"

QString chartperiod::chartTitle(StockChartPeriod period)
{
    if (period == StockChartPeriod::intraday)
        return QStringLiteral("当日分时");
    return title(period) + QStringLiteral(" 走势");
}
