/*
 * Turns a Tencent quote reply, a "~"-separated field list inside double quotes, into a StockQuote.
 * The body is decoded as UTF-8 when the bytes are valid UTF-8, and as GB18030 otherwise. Fields
 * are read by fixed position, the price must be positive, and optional fields that fail to parse
 * stay empty. An undecodable body or missing quote marks raise invalidResponse; too few fields or
 * no usable price raise missingData.
 */
#include "TencentQuoteReply.h"

#include "marketdata/parsing/MarketDateParser.h"
#include "marketdata/parsing/ServiceNumber.h"
#include "marketdata/parsing/StockName.h"
#include "marketdata/parsing/TextCharacters.h"
#include "marketdata/records/QuoteProviderError.h"

#include <QStringDecoder>
#include <QStringList>

#include <cmath>

namespace {

std::optional<QString> decodeStrictly(const QByteArray &bytes, const char *encoding)
{
    // The decoder is stateless and its hasError flag is checked, so invalid bytes make the decode
    // fail instead of being silently replaced.
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    if (!decoder.isValid())
        return std::nullopt;
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace

std::optional<QString> decodeTencentText(const QByteArray &body)
{
    // UTF-8 is tried first, so bytes that are valid UTF-8 are read as UTF-8 even when GB18030
    // would also accept them.
    if (auto text = decodeStrictly(body, "UTF-8"))
        return text;
    return decodeStrictly(body, "GB18030");
}

std::optional<QDateTime> parseTencentTime(const std::optional<QString> &text, const QTimeZone &timeZone)
{
    if (!text)
        return std::nullopt;
    // Characters as a reader sees them: a digit carrying a combining mark is not a digit.
    const std::optional<QStringView> digits = textcharacters::prefix(*text, 14);
    if (!digits)
        return std::nullopt;
    return MarketDateParser(QStringLiteral("yyyyMMddHHmmss"), timeZone).parse(*digits);
}

StockQuote parseTencentQuote(const QString &text, StockMarket market, const QDateTime &now)
{
    const qsizetype first = text.indexOf(u'"');
    const qsizetype last = text.lastIndexOf(u'"');
    // first >= last also covers a body with a single quote mark, where both searches find the same
    // index.
    if (first < 0 || first >= last)
        throw QuoteProviderError::invalidResponse();
    const QStringList fields = text.mid(first + 1, last - first - 1).split(u'~');
    // 35 fields reach index 34, the last one always read; field 37 is read only when there are at
    // least 38 fields.
    if (fields.size() < 35)
        throw QuoteProviderError::missingData();
    const auto number = [&fields](qsizetype index) { return parseServiceNumber(fields.at(index)); };
    // A stock not traded yet or suspended shows a price of 0: no price, so the fallback is asked.
    const std::optional<double> price = number(3);
    if (!price || !std::isfinite(*price) || *price <= 0)
        throw QuoteProviderError::missingData();

    StockQuote quote;
    quote.name = stockname::limited(fields.at(1));
    quote.symbol = fields.at(2);
    quote.price = *price;
    quote.previousClose = number(4);
    quote.open = number(5);
    quote.volume = number(6);
    // A time that is missing or unreadable falls back to the caller's now.
    quote.updateTime = parseTencentTime(fields.at(30), marketTimeZone(market)).value_or(now);
    quote.change = number(31).value_or(0);
    quote.changePercent = number(32).value_or(0);
    quote.high = number(33);
    quote.low = number(34);
    if (fields.size() >= 38) {
        // Delivered in units of ten thousand; a huge field must not become an infinite amount.
        if (const auto amount = number(37); amount && std::isfinite(*amount * 10000))
            quote.amount = *amount * 10000;
    }
    quote.source = QuoteSource::tencent;
    return quote;
}

StockQuote parseTencentQuoteReply(const QByteArray &body, const ResolvedStockCode &code, const QDateTime &now)
{
    const std::optional<QString> text = decodeTencentText(body);
    if (!text)
        throw QuoteProviderError::invalidResponse();
    return parseTencentQuote(*text, code.market, now);
}
