#pragma once

#include "marketdata/records/StockMarket.h"

#include "marketdata/records/UuidKey.h"
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <QUuid>

#include <optional>

/// One watched security.
struct Stock
{
    QUuid id;
    /// The bare code without market prefix (600519, 00700, AAPL).
    QString symbol;
    /// Equals the symbol until a quote supplies the security's name.
    QString name;
    StockMarket market = StockMarket::shanghai;
    /// 0-based position in the watchlist.
    qint64 sortIndex = 0;
    /// Seconds since 2001-01-01T00:00:00Z.
    double createdAt = 0;

    bool operator==(const Stock &) const = default;

    /// The stored form: an object with exactly the six field names as keys, the id upper-case.
    QJsonObject toJson() const;
    /// Reads the stored form strictly: every key present with its type, a known market text.
    static std::optional<Stock> fromJson(const QJsonObject &object);
};

size_t qHash(const Stock &stock, size_t seed = 0);

/// The canonical upper-case text of a UUID, as files store it.
QString uuidText(const QUuid &id);
/// Reads a stored UUID: a string in the 36-character form (any letter case), else none.
std::optional<QUuid> uuidFromJson(const QJsonValue &value);
