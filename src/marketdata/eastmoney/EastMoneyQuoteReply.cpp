/*
 * Turns the body of an East Money quote reply into a StockQuote in two steps.
 * EastMoneyEnvelope::fromJson only decodes the JSON "data" object into optional fields.
 * eastMoneyQuote then decides what is usable: it throws missingData when data or price is absent,
 * and fills a missing symbol, name and time from the resolved code and the given time.
 * parseEastMoneyQuoteReply chains the two.
 */
#include "EastMoneyQuoteReply.h"

#include "marketdata/parsing/JsonReader.h"
#include "marketdata/parsing/StockName.h"
#include "marketdata/records/QuoteProviderError.h"

#include <cmath>

using namespace Qt::StringLiterals;

EastMoneyEnvelope EastMoneyEnvelope::fromJson(const QByteArray &body)
{
    const JsonReader data = JsonReader::document(body)[u"data"_s];
    EastMoneyEnvelope envelope;
    // A body without "data" is not an error here; the empty envelope reaches eastMoneyQuote, which
    // throws missingData for it.
    if (data.isAbsent())
        return envelope;
    const auto number = [&data](const QString &key) { return data[key].optionalNumber(); };
    EastMoneyItem item;
    item.price = number(u"f43"_s);
    item.high = number(u"f44"_s);
    item.low = number(u"f45"_s);
    item.open = number(u"f46"_s);
    item.volume = number(u"f47"_s);
    item.amount = number(u"f48"_s);
    item.previousClose = number(u"f60"_s);
    item.change = number(u"f169"_s);
    item.percent = number(u"f170"_s);
    item.timestamp = number(u"f86"_s);
    item.symbol = data[u"f57"_s].optionalText();
    item.name = data[u"f58"_s].optionalText();
    envelope.data = item;
    return envelope;
}

namespace {

std::optional<QDateTime> unixTime(std::optional<double> seconds)
{
    // Outside a few hundred million years a millisecond count would overflow.
    if (!seconds || !(std::fabs(*seconds) < 9.0e12))
        return std::nullopt;
    // NaN and infinities fail the comparison above and give nothing. A finite value is rounded to
    // whole milliseconds, so 1.5 seconds becomes 1500.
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
    // The symbol and name fall back to the resolved code, so a reply without them still yields a
    // labelled quote.
    quote.symbol = item.symbol.value_or(code.code);
    quote.name = stockname::limited(item.name.value_or(code.code));
    quote.price = *item.price;
    // Change and percent default to 0, while the other optional fields stay absent in the quote.
    quote.change = item.change.value_or(0);
    quote.changePercent = item.percent.value_or(0);
    quote.open = item.open;
    quote.previousClose = item.previousClose;
    quote.high = item.high;
    quote.low = item.low;
    quote.volume = item.volume;
    quote.amount = item.amount;
    quote.updateTime = unixTime(item.timestamp).value_or(now);
    quote.source = QuoteSource::eastMoney;
    return quote;
}

StockQuote parseEastMoneyQuoteReply(const QByteArray &body, const ResolvedStockCode &code, const QDateTime &now)
{
    return eastMoneyQuote(EastMoneyEnvelope::fromJson(body), code, now);
}
