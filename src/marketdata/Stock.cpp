#include "Stock.h"

#include "ValueHashing.h"

#include <QJsonValue>

QString uuidText(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

QJsonObject Stock::toJson() const
{
    return QJsonObject{
        {QStringLiteral("id"), uuidText(id)},
        {QStringLiteral("symbol"), symbol},
        {QStringLiteral("name"), name},
        {QStringLiteral("market"), stockmarket::rawValue(market)},
        {QStringLiteral("sortIndex"), sortIndex},
        {QStringLiteral("createdAt"), createdAt},
    };
}

namespace {

std::optional<qint64> integerValue(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    // Whole numbers that fit in 64 bits. An integer written by toJson() is read back exactly,
    // also beyond the 2^53 a double holds, so no detour through toDouble().
    const qint64 number = value.toInteger(0);
    if (number == 0 && value.toInteger(1) != 0)
        return std::nullopt;
    return number;
}

} // namespace

std::optional<Stock> Stock::fromJson(const QJsonObject &object)
{
    const QJsonValue id = object.value(QStringLiteral("id"));
    const QJsonValue symbol = object.value(QStringLiteral("symbol"));
    const QJsonValue name = object.value(QStringLiteral("name"));
    const QJsonValue market = object.value(QStringLiteral("market"));
    const QJsonValue createdAt = object.value(QStringLiteral("createdAt"));
    const std::optional<qint64> sortIndex = integerValue(object.value(QStringLiteral("sortIndex")));
    if (!id.isString() || !symbol.isString() || !name.isString() || !market.isString()
        || !createdAt.isDouble() || !sortIndex)
        return std::nullopt;

    const QUuid uuid = QUuid::fromString(id.toString());
    // A null QUuid also stands for unreadable text; the all-zero UUID itself is a valid id.
    const bool readableID = !uuid.isNull() || id.toString() == uuidText(QUuid());
    const std::optional<StockMarket> stockMarket = stockmarket::fromRawValue(market.toString());
    if (!readableID || id.toString().size() != 36 || !stockMarket)
        return std::nullopt;

    return Stock{uuid, symbol.toString(), name.toString(), *stockMarket, *sortIndex, createdAt.toDouble()};
}

size_t qHash(const Stock &stock, size_t seed)
{
    return valuehash::fields(seed, stock.id, stock.symbol, stock.name, stock.market, stock.sortIndex,
                             stock.createdAt);
}
