#include "StockChartPeriod.h"

#include "marketdata/records/EnumCases.h"

namespace {

constexpr auto cases = enumCases<StockChartPeriod>({
    {StockChartPeriod::intraday, u"intraday", u"分时"},
    {StockChartPeriod::day, u"day", u"日 K"},
    {StockChartPeriod::week, u"week", u"周 K"},
    {StockChartPeriod::month, u"month", u"月 K"},
    {StockChartPeriod::year, u"year", u"年 K"},
});

} // namespace

namespace chartperiod {

QString rawValue(StockChartPeriod period)
{
    return cases.rawValue(period).toString();
}

std::optional<StockChartPeriod> fromRawValue(const QString &text)
{
    return cases.fromRawValue(text);
}

QString title(StockChartPeriod period)
{
    return cases.title(period);
}

QString chartTitle(StockChartPeriod period)
{
    if (period == StockChartPeriod::intraday)
        return QStringLiteral("当日分时");
    return title(period) + QStringLiteral(" 走势");
}

QList<StockChartPeriod> allCases()
{
    return cases.allCases();
}

} // namespace chartperiod
