/*
 * Gives the text and JSON forms of an alert rule and picks the rules that fire. summaryText and
 * currentValueText build the notification body. toJson and fromJson carry the stored fields, and
 * fromJson rejects any object with a missing or mistyped field. triggeredRuleIDs checks each
 * enabled rule against its stock's quote.
 */
#include "StockAlertRule.h"

#include "core/Formatting.h"
#include "marketdata/records/Stock.h"

#include <QJsonValue>

QString StockAlertRule::summaryText() const
{
    // The condition's title, a space, and the threshold formatted for that condition.
    return stockalertcondition::title(condition) + QLatin1Char(' ') + formattedThreshold(condition, threshold);
}

QString StockAlertRule::formattedThreshold(StockAlertCondition condition, double value)
{
    switch (condition) {
    case StockAlertCondition::priceAbove:
    case StockAlertCondition::priceBelow: return formatTwoDecimals(value);
    // The sign comes from the condition, not from the value: percentRise 3 gives "+", the
    // formatted 3 and "%", and percentFall 3 gives "-", the formatted 3 and "%".
    case StockAlertCondition::percentRise: return QLatin1Char('+') + formatTwoDecimals(value) + QLatin1Char('%');
    case StockAlertCondition::percentFall: return QLatin1Char('-') + formatTwoDecimals(value) + QLatin1Char('%');
    }
    return {};
}

QString StockAlertRule::currentValueText(StockAlertCondition condition, const StockQuote &quote)
{
    if (stockalertcondition::isPriceCondition(condition))
        return formatTwoDecimals(quote.price);
    // Only a positive change gets an added "+"; zero and negative values are shown as
    // formatTwoDecimals gives them.
    return (quote.changePercent > 0 ? QStringLiteral("+") : QString()) + formatTwoDecimals(quote.changePercent)
        + QLatin1Char('%');
}

QJsonObject StockAlertRule::toJson() const
{
    QJsonObject object{
        {QStringLiteral("id"), uuidText(id)},
        {QStringLiteral("stockID"), uuidText(stockID)},
        {QStringLiteral("condition"), stockalertcondition::rawValue(condition)},
        {QStringLiteral("threshold"), threshold},
        {QStringLiteral("isEnabled"), isEnabled},
        {QStringLiteral("createdAt"), createdAt},
    };
    // An absent firing time is left out of the object, which fromJson reads back as none.
    if (triggeredAt)
        object.insert(QStringLiteral("triggeredAt"), *triggeredAt);
    return object;
}

std::optional<StockAlertRule> StockAlertRule::fromJson(const QJsonObject &object)
{
    const std::optional<QUuid> id = uuidFromJson(object.value(QStringLiteral("id")));
    const std::optional<QUuid> stockID = uuidFromJson(object.value(QStringLiteral("stockID")));
    const QJsonValue condition = object.value(QStringLiteral("condition"));
    const QJsonValue threshold = object.value(QStringLiteral("threshold"));
    const QJsonValue isEnabled = object.value(QStringLiteral("isEnabled"));
    const QJsonValue createdAt = object.value(QStringLiteral("createdAt"));
    const QJsonValue triggeredAt = object.value(QStringLiteral("triggeredAt"));
    // Each required field must have the exact JSON type: a threshold or time stored as a string,
    // or isEnabled stored as a number, rejects the rule.
    if (!id || !stockID || !condition.isString() || !threshold.isDouble() || !isEnabled.isBool()
        || !createdAt.isDouble())
        return std::nullopt;
    const std::optional<StockAlertCondition> stockCondition = stockalertcondition::fromRawValue(condition.toString());
    if (!stockCondition)
        return std::nullopt;

    StockAlertRule rule{
        *id, *stockID, *stockCondition, threshold.toDouble(), isEnabled.toBool(), createdAt.toDouble(), std::nullopt};
    // A firing time may be a number, absent or null, where the last two both mean none; any other
    // type rejects the whole rule.
    if (triggeredAt.isDouble())
        rule.triggeredAt = triggeredAt.toDouble();
    else if (!triggeredAt.isUndefined() && !triggeredAt.isNull())
        return std::nullopt;
    return rule;
}

// Keeps the order of rules; disabled rules and rules whose stock has no quote in the hash are
// skipped, and a rule is included when holds is true for its stock's quote.
QList<QUuid> triggeredRuleIDs(const QList<StockAlertRule> &rules, const UuidHash<StockQuote> &quotes)
{
    QList<QUuid> ids;
    for (const StockAlertRule &rule : rules) {
        if (!rule.isEnabled)
            continue;
        const auto quote = quotes.constFind(rule.stockID);
        if (quote == quotes.constEnd())
            continue;
        if (stockalertcondition::holds(rule.condition, rule.threshold, *quote))
            ids.append(rule.id);
    }
    return ids;
}
