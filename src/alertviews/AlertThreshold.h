#pragma once

#include "alerts/StockAlertCondition.h"
#include "marketdata/records/StockMarket.h"
#include "marketdata/records/StockQuote.h"

#include <QString>

#include <optional>

/// Where a new rule's threshold starts: one per cent beyond the price in whole cents, and at
/// least one cent beyond it, or one percentage point beyond today's change in the rule's
/// direction; never below 0.01 (prices) or 1 (percentages), and 1 while no quote has arrived.
double suggestedAlertThreshold(StockAlertCondition condition, const std::optional<StockQuote> &quote);

/// A stored threshold as the editor's field shows it: two decimals, or as many as the value has.
QString alertThresholdText(double threshold);

/// The currency a market quotes its prices in: "元", "港元" or "美元".
QString marketCurrencyUnit(StockMarket market);

/// The unit of a threshold: the market's currency for the price conditions, "%" for the others.
QString alertThresholdUnit(StockAlertCondition condition, StockMarket market);

/// The title of the threshold field, "提醒值（元）" or "提醒值（%）".
QString alertThresholdFieldTitle(StockAlertCondition condition, StockMarket market);

/// The quote's value for the condition, or "等待行情" while there is no quote.
QString alertCurrentValueText(StockAlertCondition condition, const std::optional<StockQuote> &quote);
