#include "Stock.h"

#include "ValueHashing.h"

#include <QJsonValue>

#include <cmath>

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
    const double number = value.toDouble();
    // Whole numbers only, and inside the range a double holds exactly.
    if (!std::isfinite(number) || std::trunc(number) != number || std::fabs(number) > 9007199254740992.0)
        return std::nullopt;
    return qint64(number);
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
    const std::optional<StockMarket> stockMarket = stockmarket::fromRawValue(market.toString());
    if (uuid.isNull() || id.toString().size() != 36 || !stockMarket)
        return std::nullopt;

    return Stock{uuid, symbol.toString(), name.toString(), *stockMarket, *sortIndex, createdAt.toDouble()};
}

size_t qHash(const Stock &stock, size_t seed)
{
    return valuehash::fields(seed, stock.id, stock.symbol, stock.name, stock.market, stock.sortIndex,
                             stock.createdAt);
}
