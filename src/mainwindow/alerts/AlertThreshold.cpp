/*
 * Suggests a starting threshold for a new alert from the current quote, and names the threshold's
 * unit and field title. Without a quote the suggestion is 1 and the current-value text is a
 * waiting placeholder.
 */
#include "AlertThreshold.h"

#include "alerts/StockAlertRule.h"

#include <algorithm>

double suggestedAlertThreshold(StockAlertCondition condition, const std::optional<StockQuote> &quote)
{
    if (!quote)
        return 1;
    switch (condition) {
    // Price conditions start 1% away from the price, never below 0.01; for example, a price of
    // 10.00 gives 10.10 above and 9.90 below.
    case StockAlertCondition::priceAbove: return std::max(0.01, quote->price * 1.01);
    case StockAlertCondition::priceBelow: return std::max(0.01, quote->price * 0.99);
    // Percent conditions start one point past today's change, at least 1; for example, a change of
    // +2.5 gives 3.5 for a rise, and 1 for a fall because 1 - 2.5 is clamped.
    case StockAlertCondition::percentRise: return std::max(1.0, quote->changePercent + 1);
    case StockAlertCondition::percentFall: return std::max(1.0, 1 - quote->changePercent);
    }
    return 1;
}

QString marketCurrencyUnit(StockMarket market)
{
    switch (market) {
    case StockMarket::shanghai:
    case StockMarket::shenzhen:
    // The three mainland markets share one unit, and the fallback after the switch returns the
    // same one.
    case StockMarket::beijing: return QStringLiteral("元");
    case StockMarket::hongKong: return QStringLiteral("港元");
    case StockMarket::unitedStates: return QStringLiteral("美元");
    }
    return QStringLiteral("元");
}

QString alertThresholdUnit(StockAlertCondition condition, StockMarket market)
{
    // Percent conditions use a percent sign whatever the market.
    return stockalertcondition::isPriceCondition(condition) ? marketCurrencyUnit(market) : QStringLiteral("%");
}

QString alertThresholdFieldTitle(StockAlertCondition condition, StockMarket market)
{
    return QStringLiteral("提醒值（") + alertThresholdUnit(condition, market) + QStringLiteral("）");
}

QString alertCurrentValueText(StockAlertCondition condition, const std::optional<StockQuote> &quote)
{
    if (!quote)
        return QStringLiteral("等待行情");
    return StockAlertRule::currentValueText(condition, *quote);
}
