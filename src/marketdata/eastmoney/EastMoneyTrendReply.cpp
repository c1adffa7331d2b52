/*
 * Reads the East Money trends reply into an IntradaySeries. decode only checks the JSON shape and
 * collects rc, code, preClose and the raw minute lines. parseEastMoneyTrendReply rejects a failed
 * or empty reply. It turns each line into a point with parseEastMoneyTrendLine in the market's
 * time zone, skipping lines that do not read, and requires at least two points.
 */
#include "EastMoneyTrendReply.h"

#include "marketdata/parsing/JsonReader.h"
#include "marketdata/parsing/ServiceNumber.h"
#include "marketdata/parsing/TextCharacters.h"
#include "marketdata/records/QuoteProviderError.h"

EastMoneyTrendEnvelope EastMoneyTrendEnvelope::decode(const QByteArray &body)
{
    const JsonReader root = JsonReader::document(body);
    EastMoneyTrendEnvelope envelope;
    envelope.rc = root[QStringLiteral("rc")].integer();
    const JsonReader data = root[QStringLiteral("data")];
    if (!data.isAbsent()) {
        EastMoneyTrendItem item;
        item.code = data[QStringLiteral("code")].optionalText();
        item.preClose = data[QStringLiteral("preClose")].optionalNumber();
        item.trends = data[QStringLiteral("trends")].textList();
        envelope.data = std::move(item);
    }
    return envelope;
}

std::optional<IntradayPoint> parseEastMoneyTrendLine(QStringView line, const MarketDateParser &parser)
{
    // Field 0 is the minute and field 2 the price; field 1 is ignored.
    const QList<QStringView> fields = line.split(u',');
    if (fields.size() < 3)
        return std::nullopt;
    // The price is checked before the time, so a line with an unreadable price never reaches the
    // date parser.
    const std::optional<double> price = parseServiceNumber(fields[2]);
    if (!price)
        return std::nullopt;
    const std::optional<QDateTime> instant = parser.parse(fields[0]);
    if (!instant)
        return std::nullopt;
    return IntradayPoint{*instant, *price};
}

IntradaySeries parseEastMoneyTrendReply(const QByteArray &body, const ResolvedStockCode &code)
{
    const EastMoneyTrendEnvelope envelope = EastMoneyTrendEnvelope::decode(body);
    // A nonzero rc counts as a failed reply even when data is present.
    if (envelope.rc != 0 || !envelope.data)
        throw QuoteProviderError::missingData();
    const EastMoneyTrendItem &item = *envelope.data;

    const MarketDateParser parser = makeDateFormatter(QStringLiteral("yyyy-MM-dd HH:mm"), marketTimeZone(code.market));
    IntradaySeries series;
    for (const QString &line : item.trends) {
        if (std::optional<IntradayPoint> point = parseEastMoneyTrendLine(line, parser))
            series.points.append(*point);
    }
    // Two points are the least a chart line needs. This check also guarantees that trends is not
    // empty when first() is taken below.
    if (series.points.size() < 2)
        throw QuoteProviderError::missingData();

    // The symbol falls back to the resolved code; "yyyy-MM-dd" is the ten characters taken for the
    // trading date.
    series.symbol = item.code.value_or(code.code);
    // The first line names the day even when its own minute did not read.
    series.tradingDate = textcharacters::leading(item.trends.first(), 10).toString();
    series.previousClose = item.preClose;
    series.source = QuoteSource::eastMoney;
    return series;
}
