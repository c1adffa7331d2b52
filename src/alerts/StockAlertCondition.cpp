#include "StockAlertCondition.h"

namespace stockalertcondition {

QString rawValue(StockAlertCondition condition)
{
    switch (condition) {
    case StockAlertCondition::priceAbove: return QStringLiteral("priceAbove");
    case StockAlertCondition::priceBelow: return QStringLiteral("priceBelow");
    case StockAlertCondition::percentRise: return QStringLiteral("percentRise");
    case StockAlertCondition::percentFall: return QStringLiteral("percentFall");
    }
    return {};
}

std::optional<StockAlertCondition> fromRawValue(const QString &text)
{
    for (StockAlertCondition condition : allCases()) {
        if (rawValue(condition) == text)
            return condition;
    }
    return std::nullopt;
}

QString title(StockAlertCondition condition)
{
    switch (condition) {
    case StockAlertCondition::priceAbove: return QStringLiteral("价格高于");
    case StockAlertCondition::priceBelow: return QStringLiteral("价格低于");
    case StockAlertCondition::percentRise: return QStringLiteral("涨幅达到");
    case StockAlertCondition::percentFall: return QStringLiteral("跌幅达到");
    }
    return {};
}

QList<StockAlertCondition> allCases()
{
    return {StockAlertCondition::priceAbove, StockAlertCondition::priceBelow,
            StockAlertCondition::percentRise, StockAlertCondition::percentFall};
}

bool isPriceCondition(StockAlertCondition condition)
{
    return condition == StockAlertCondition::priceAbove || condition == StockAlertCondition::priceBelow;
}

bool holds(StockAlertCondition condition, double threshold, const StockQuote &quote)
{
    switch (condition) {
    case StockAlertCondition::priceAbove: return quote.price >= threshold;
    case StockAlertCondition::priceBelow: return quote.price <= threshold;
    case StockAlertCondition::percentRise: return quote.changePercent >= threshold;
    case StockAlertCondition::percentFall: return quote.changePercent <= -threshold;
    }
    return false;
}

} // namespace stockalertcondition
