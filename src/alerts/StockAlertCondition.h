#pragma once

#include "marketdata/records/StockQuote.h"

#include <QHashFunctions>
#include <QList>
#include <QString>

#include <optional>

/// What an alert rule watches on its stock's latest quote. The order of the cases is the
/// order of every list of conditions.
enum class StockAlertCondition { priceAbove, priceBelow, percentRise, percentFall };

namespace stockalertcondition {
/// The stored text: the case name.
QString rawValue(StockAlertCondition condition);
/// Exact, case-sensitive match of a stored text.
std::optional<StockAlertCondition> fromRawValue(const QString &text);
/// "价格高于", "价格低于", "涨幅达到" or "跌幅达到".
QString title(StockAlertCondition condition);
QList<StockAlertCondition> allCases();
/// True for the two price conditions, false for the two percent conditions.
bool isPriceCondition(StockAlertCondition condition);
/// Whether the quote meets the condition at this threshold; equality counts as met, any
/// comparison with NaN fails, and a quote without a usable price meets nothing.
bool holds(StockAlertCondition condition, double threshold, const StockQuote &quote);
} // namespace stockalertcondition

inline size_t qHash(StockAlertCondition condition, size_t seed = 0)
{
    return qHash(int(condition), seed);
}
