#pragma once

#include "StockAlertCondition.h"

#include "marketdata/records/StockQuote.h"

#include "marketdata/records/UuidKey.h"
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <QUuid>

#include <optional>

/// One alert rule on one stock. Rules fire once: the store switches a rule off and stamps
/// the firing time, and the user re-arms it.
struct StockAlertRule
{
    QUuid id;
    /// The `id` of the watched stock.
    QUuid stockID;
    StockAlertCondition condition = StockAlertCondition::priceAbove;
    /// A price for the price conditions, a percentage (3 means 3 %) for the percent ones;
    /// always positive, the direction comes from the condition.
    double threshold = 0;
    bool isEnabled = true;
    /// Seconds since 2001-01-01T00:00:00Z.
    double createdAt = 0;
    /// Seconds since 2001-01-01T00:00:00Z of the last firing; none until the rule fires,
    /// cleared again when the user re-arms it.
    std::optional<double> triggeredAt;

    /// All seven fields; a NaN threshold is never equal.
    bool operator==(const StockAlertRule &) const = default;

    /// "价格高于 12.50", "跌幅达到 -2.00%": the condition's title and the threshold text.
    QString summaryText() const;
    /// The threshold with two decimals; the percent conditions add their sign and "%".
    static QString formattedThreshold(StockAlertCondition condition, double value);
    /// What the quote shows for the condition: the price, or the change percentage with "+"
    /// in front of a rise and "%" after it.
    static QString currentValueText(StockAlertCondition condition, const StockQuote &quote);

    /// The stored form: the field names as keys, UUIDs upper-case, "triggeredAt" only when set.
    QJsonObject toJson() const;
    /// Reads the stored form: the six fields other than "triggeredAt" are required with their
    /// types, UUIDs of either case, a known condition; a missing or null "triggeredAt" is none.
    static std::optional<StockAlertRule> fromJson(const QJsonObject &object);
};

/// The ids of the enabled rules whose stock has a quote in the map and whose condition that
/// quote meets, in the order of the rule list.
QList<QUuid> triggeredRuleIDs(const QList<StockAlertRule> &rules, const UuidHash<StockQuote> &quotes);
