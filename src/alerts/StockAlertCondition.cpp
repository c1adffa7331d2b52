#include "StockAlertCondition.h"

#include "core/UsableQuote.h"
#include "marketdata/records/EnumCases.h"

namespace {

constexpr auto cases = enumCases<StockAlertCondition>({
    {StockAlertCondition::priceAbove, u"priceAbove", u"价格高于"},
    {StockAlertCondition::priceBelow, u"priceBelow", u"价格低于"},
    {StockAlertCondition::percentRise, u"percentRise", u"涨幅达到"},
    {StockAlertCondition::percentFall, u"percentFall", u"跌幅达到"},
});

} // namespace

namespace stockalertcondition {

QString rawValue(StockAlertCondition condition)
{
    return cases.rawValue(condition).toString();
}

std::optional<StockAlertCondition> fromRawValue(const QString &text)
{
    return cases.fromRawValue(text);
}

QString title(StockAlertCondition condition)
{
    return cases.title(condition);
}

QList<StockAlertCondition> allCases()
{
    return cases.allCases();
}

bool isPriceCondition(StockAlertCondition condition)
{
    return condition == StockAlertCondition::priceAbove || condition == StockAlertCondition::priceBelow;
}

bool holds(StockAlertCondition condition, double threshold, const StockQuote &quote)
{
    if (!isUsableQuote(quote))
        return false;
    switch (condition) {
    case StockAlertCondition::priceAbove: return quote.price >= threshold;
    case StockAlertCondition::priceBelow: return quote.price <= threshold;
    case StockAlertCondition::percentRise: return quote.changePercent >= threshold;
    case StockAlertCondition::percentFall: return quote.changePercent <= -threshold;
    }
    return false;
}

} // namespace stockalertcondition
