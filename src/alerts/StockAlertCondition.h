#pragma once

#include "marketdata/records/EnumCases.h"
#include "marketdata/records/StockQuote.h"

#include <QHashFunctions>

/// What an alert rule watches on its stock's latest quote. The order of the cases is the
/// order of every list of conditions.
enum class StockAlertCondition { priceAbove, priceBelow, percentRise, percentFall };

/// Stored as the case name; the title is the condition's name in every list.
template<>
struct EnumCaseTable<StockAlertCondition>
{
    static constexpr EnumCase<StockAlertCondition> cases[] = {
        {StockAlertCondition::priceAbove, u"priceAbove", u"价格高于"},
        {StockAlertCondition::priceBelow, u"priceBelow", u"价格低于"},
        {StockAlertCondition::percentRise, u"percentRise", u"涨幅达到"},
        {StockAlertCondition::percentFall, u"percentFall", u"跌幅达到"},
    };
};

struct stockalertcondition final : RawValueEnum<StockAlertCondition>
{
    /// True for the two price conditions, false for the two percent conditions.
    static bool isPriceCondition(StockAlertCondition condition);
    /// Whether the quote meets the condition at this threshold; equality counts as met, any
    /// comparison with NaN fails, and a quote without a usable price meets nothing.
    static bool holds(StockAlertCondition condition, double threshold, const StockQuote &quote);
};

inline size_t qHash(StockAlertCondition condition, size_t seed = 0)
{
    return qHash(int(condition), seed);
}
