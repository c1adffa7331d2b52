#pragma once

#include "marketdata/parsing/StockCodeResolver.h"
#include "marketdata/records/StockQuote.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

/// The "data" object of an East Money quote reply. A missing key or JSON null is absent.
struct EastMoneyItem
{
    std::optional<double> price; // f43
    std::optional<double> high; // f44
    std::optional<double> low; // f45
    std::optional<double> open; // f46
    std::optional<double> volume; // f47
    std::optional<double> amount; // f48
    std::optional<double> previousClose; // f60
    std::optional<double> change; // f169
    std::optional<double> percent; // f170
    /// Seconds since 1970-01-01T00:00:00Z.
    std::optional<double> timestamp; // f86
    std::optional<QString> symbol; // f57
    std::optional<QString> name; // f58

    bool operator==(const EastMoneyItem &) const = default;
};

struct EastMoneyEnvelope
{
    std::optional<EastMoneyItem> data;

    bool operator==(const EastMoneyEnvelope &) const = default;

    /// Throws JsonReplyError when the body is not JSON or a present value has the wrong type.
    static EastMoneyEnvelope fromJson(const QByteArray &body);
};

/// The quote of a decoded reply. Throws QuoteProviderError::missingData when there is no data
/// or no price. `now` stands in for a missing time.
StockQuote eastMoneyQuote(const EastMoneyEnvelope &envelope, const ResolvedStockCode &code, const QDateTime &now);

/// The quote in a reply body: fromJson, then eastMoneyQuote.
StockQuote parseEastMoneyQuoteReply(const QByteArray &body, const ResolvedStockCode &code, const QDateTime &now);
