#include "AlertThreshold.h"

#include "alerts/StockAlertRule.h"

#include "core/Formatting.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

// Binary doubles sit a hair off their decimal values (1234.5 × 1.01 is just below 1246.845).
constexpr double centTolerance = 1e-6;

double roundedToCents(double value)
{
    return std::floor(value * 100 + 0.5 + centTolerance) / 100;
}

double centsAtOrAbove(double value)
{
    return std::ceil(value * 100 - centTolerance) / 100;
}

double centsAtOrBelow(double value)
{
    return std::floor(value * 100 + centTolerance) / 100;
}

} // namespace

double suggestedAlertThreshold(StockAlertCondition condition, const std::optional<StockQuote> &quote)
{
    if (!quote)
        return 1;
    const double price = quote->price;
    switch (condition) {
    case StockAlertCondition::priceAbove: {
        const double suggestion = std::max(0.01, roundedToCents(price * 1.01));
        // The field shows two decimals: below about 0.50 one per cent rounds back onto the price,
        // which the store refuses as already met. Only then the suggestion moves on to the first
        // whole cent at least a cent beyond the price.
        return suggestion > price + centTolerance / 100 ? suggestion : centsAtOrAbove(price + 0.01);
    }
    case StockAlertCondition::priceBelow: {
        const double suggestion = std::max(0.01, roundedToCents(price * 0.99));
        return suggestion < price - centTolerance / 100 ? suggestion : std::max(0.01, centsAtOrBelow(price - 0.01));
    }
    case StockAlertCondition::percentRise: return std::max(1.0, quote->changePercent + 1);
    case StockAlertCondition::percentFall: return std::max(1.0, 1 - quote->changePercent);
    }
    return 1;
}

QString alertThresholdFieldTitle(StockAlertCondition condition)
{
    return stockalertcondition::isPriceCondition(condition) ? QStringLiteral("提醒值（元）")
                                                            : QStringLiteral("提醒值（%）");
}

QString alertCurrentValueText(StockAlertCondition condition, const std::optional<StockQuote> &quote)
{
    if (!quote)
        return QStringLiteral("等待行情");
    return StockAlertRule::currentValueText(condition, *quote);
}

QString alertThresholdText(double threshold)
{
    // As many fraction digits as the stored value has, at least two: 1.234 stays 1.234.
    const QString shortest = QString::number(threshold, 'f', QLocale::FloatingPointShortest);
    const qsizetype point = shortest.indexOf(QLatin1Char('.'));
    const qsizetype digits = point < 0 ? 0 : shortest.size() - point - 1;
    if (digits <= 2)
        return formatTwoDecimals(threshold);
    return QLocale().toString(threshold, 'f', int(digits));
}
