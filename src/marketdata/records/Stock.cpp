/*
 * Converts Stock records to and from their stored JSON object, and hashes them. uuidText writes an
 * id in its stored text and uuidFromJson reads it back. toJson writes all six fields. fromJson
 * refuses an object that lacks any field, has a field of the wrong type or names an unknown
 * market. qHash combines every field that equality compares, hashing the id through UuidKey.
 */
#include "Stock.h"

#include "marketdata/parsing/JsonReader.h"
#include "marketdata/records/UuidKey.h"

#include <QJsonValue>

QString uuidText(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

std::optional<QUuid> uuidFromJson(const QJsonValue &value)
{
    if (!value.isString())
        return std::nullopt;
    const QString text = value.toString();
    // The 36-character form only (QUuid would also take braces). A null QUuid also stands for
    // unreadable text; the all-zero UUID itself is a valid id.
    const QUuid uuid = QUuid::fromString(text);
    // The length is tested on the raw text, so a braced 38-character form is refused even though
    // QUuid reads it. A null result is accepted only when the text is the canonical text of the
    // null id, so other unreadable text is refused.
    if (text.size() != 36 || (uuid.isNull() && text != uuidText(QUuid())))
        return std::nullopt;
    return uuid;
}

QJsonObject Stock::toJson() const
{
    return QJsonObject{
        {QStringLiteral("id"), uuidText(id)},     {QStringLiteral("symbol"), symbol},
        {QStringLiteral("name"), name},           {QStringLiteral("market"), stockmarket::rawValue(market)},
        {QStringLiteral("sortIndex"), sortIndex}, {QStringLiteral("createdAt"), createdAt},
    };
}

std::optional<Stock> Stock::fromJson(const QJsonObject &object)
{
    const std::optional<QUuid> id = uuidFromJson(object.value(QStringLiteral("id")));
    const QJsonValue symbol = object.value(QStringLiteral("symbol"));
    const QJsonValue name = object.value(QStringLiteral("name"));
    const QJsonValue market = object.value(QStringLiteral("market"));
    const QJsonValue createdAt = object.value(QStringLiteral("createdAt"));
    const std::optional<qint64> sortIndex = exactJsonInteger(object.value(QStringLiteral("sortIndex")));
    if (!id || !symbol.isString() || !name.isString() || !market.isString() || !createdAt.isDouble() || !sortIndex)
        return std::nullopt;

    // The market text must match a case's raw value exactly, as toJson writes it; any other text
    // refuses the whole record instead of falling back to a default market.
    const std::optional<StockMarket> stockMarket = stockmarket::fromRawValue(market.toString());
    if (!stockMarket)
        return std::nullopt;

    return Stock{*id, symbol.toString(), name.toString(), *stockMarket, *sortIndex, createdAt.toDouble()};
}

// Covers every field that operator== compares, so equal stocks hash alike; the id goes through
// UuidKey for its all-byte hash.
size_t qHash(const Stock &stock, size_t seed)
{
    return qHashMulti(seed, UuidKey(stock.id), stock.symbol, stock.name, stock.market, stock.sortIndex,
                      stock.createdAt);
}
