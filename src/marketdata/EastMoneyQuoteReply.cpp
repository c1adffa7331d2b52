/*
 * Turns a quote reply body into an envelope of optional fields, then into a StockQuote. fromJson
 * does the parsing; eastMoneyQuote applies the rules for missing values and throws when there is
 * no object under "data" or no price. Both steps are split so each can be tested on its own.
 */
#include "EastMoneyQuoteReply.h"

#include "JsonReply.h"
#include "QuoteProviderError.h"

#include <cmath>

using namespace Qt::StringLiterals;

// When there is no object under "data", the envelope comes back with no data, and the error is
// raised later by eastMoneyQuote.
EastMoneyEnvelope EastMoneyEnvelope::fromJson(const QByteArray &body)
{
    const QJsonObject root = jsonreply::parseObject(body);
    EastMoneyEnvelope envelope;
    const auto data = jsonreply::optionalObject(root, "data"_L1);
    if (!data)
        return envelope;
    // Every field is read as optional, so a missing or non-numeric key leaves that field empty
    // instead of failing the parse.
    const auto number = [&data](QLatin1StringView key) { return jsonreply::optionalNumber(*data, key); };
    EastMoneyItem item;
    item.price = number("f43"_L1);
    item.high = number("f44"_L1);
    item.low = number("f45"_L1);
    item.open = number("f46"_L1);
    item.volume = number("f47"_L1);
    item.amount = number("f48"_L1);
    item.previousClose = number("f60"_L1);
    item.change = number("f169"_L1);
    item.percent = number("f170"_L1);
    item.timestamp = number("f86"_L1);
    item.symbol = jsonreply::optionalString(*data, "f57"_L1);
    item.name = jsonreply::optionalString(*data, "f58"_L1);
    envelope.data = item;
    return envelope;
}

namespace {

std::optional<QDateTime> unixTime(std::optional<double> seconds)
{
    // Outside a few hundred million years a millisecond count would overflow.
    if (!seconds || !(std::fabs(*seconds) < 9.0e12))
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(*seconds * 1000.0)), Qt::UTC);
}

} // namespace

StockQuote eastMoneyQuote(const EastMoneyEnvelope &envelope, const ResolvedStockCode &code, const QDateTime &now)
{
    if (!envelope.data)
        throw QuoteProviderError::missingData();
    const EastMoneyItem &item = *envelope.data;
    // Without a price there is no quote: a price of 0 would show as real and trip alerts.
    if (!item.price)
        throw QuoteProviderError::missingData();

    StockQuote quote;
    // If the reply has no symbol or name, both fall back to the requested code. Change and percent
    // default to 0, while open, close, high, low, volume and amount stay empty when the reply has
    // none.
    quote.symbol = item.symbol.value_or(code.code);
    quote.name = item.name.value_or(code.code);
    quote.price = *item.price;
    quote.change = item.change.value_or(0);
    quote.changePercent = item.percent.value_or(0);
    quote.open = item.open;
    quote.previousClose = item.previousClose;
    quote.high = item.high;
    quote.low = item.low;
    quote.volume = item.volume;
    quote.amount = item.amount;
    // If there is no valid timestamp, the quote is marked with the time the caller passed in.
    quote.updateTime = unixTime(item.timestamp).value_or(now);
    quote.source = QuoteSource::eastMoney;
    return quote;
}
