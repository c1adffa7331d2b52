/*
 * Decides whether a quote meets an alert condition. A quote that is not usable meets nothing.
 * Price conditions compare the price with the threshold, percent conditions compare the change
 * percent, and the bound itself counts as met.
 */
#include "StockAlertCondition.h"

#include "core/UsableQuote.h"

bool stockalertcondition::isPriceCondition(StockAlertCondition condition)
{
    return condition == StockAlertCondition::priceAbove || condition == StockAlertCondition::priceBelow;
}

bool stockalertcondition::holds(StockAlertCondition condition, double threshold, const StockQuote &quote)
{
    if (!isUsableQuote(quote))
        return false;
    switch (condition) {
    case StockAlertCondition::priceAbove: return quote.price >= threshold;
    case StockAlertCondition::priceBelow: return quote.price <= threshold;
    case StockAlertCondition::percentRise: return quote.changePercent >= threshold;
    // A fall takes a positive threshold: threshold 3 is met by a changePercent of -3 or below.
    case StockAlertCondition::percentFall: return quote.changePercent <= -threshold;
    }
    // Reached only for a value outside the four enum cases.
    return false;
}
