#pragma once

#include "alerts/StockAlertCondition.h"
#include "marketdata/records/StockQuote.h"

#include <QString>

#include <optional>

/// Where a new rule's threshold starts: one per cent beyond the price rounded to whole cents, but
/// never below 0.01 (so 0.005 suggests 0.01); where that rounding lands on the price or on its
/// wrong side (0.05 × 1.01 is 0.05), the cents at least one cent beyond it instead. For the
/// percent conditions one percentage point beyond today's change in the rule's direction, at
/// least 1. Without a quote, 1.
double suggestedAlertThreshold(StockAlertCondition condition, const std::optional<StockQuote> &quote);

/// A stored threshold as the editor's field shows it: two decimals, or as many as the value has.
QString alertThresholdText(double threshold);

/// The title of the threshold field: "提醒值（元）" for the price conditions, whatever the
/// stock's market, and "提醒值（%）" for the others.
QString alertThresholdFieldTitle(StockAlertCondition condition);

/// The quote's value for the condition, or "等待行情" while there is no quote.
QString alertCurrentValueText(StockAlertCondition condition, const std::optional<StockQuote> &quote);
