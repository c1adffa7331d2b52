/*
 * Reads the East Money K-line reply in two steps. decode maps the JSON into an envelope.
 * parseEastMoneyKLineReply then checks rc and data and turns each kline line into a candle,
 * dropping lines that do not read. The series takes its code from the reply when present, and
 * otherwise from the resolved code.
 */
#include "EastMoneyKLineReply.h"

#include "marketdata/parsing/JsonReader.h"
#include "marketdata/parsing/ServiceNumber.h"
#include "marketdata/records/QuoteProviderError.h"

EastMoneyKLineEnvelope EastMoneyKLineEnvelope::decode(const QByteArray &body)
{
    const JsonReader root = JsonReader::document(body);
    EastMoneyKLineEnvelope envelope;
    envelope.rc = root[QStringLiteral("rc")].integer();
    const JsonReader data = root[QStringLiteral("data")];
    if (!data.isAbsent()) {
        envelope.data = EastMoneyKLineItem{
            data[QStringLiteral("code")].optionalText(),
            data[QStringLiteral("klines")].textList(),
        };
    }
    return envelope;
}

std::optional<KLinePoint> parseEastMoneyKLineLine(QStringView line, const MarketDateParser &parser)
{
    const QList<QStringView> fields = line.split(u',');
    // Six fields are the minimum: date, open, close, high, low and volume. Any fields after the
    // sixth are ignored.
    if (fields.size() < 6)
        return std::nullopt;
    const std::optional<QDateTime> day = parser.parse(fields[0]);
    if (!day)
        return std::nullopt;
    const std::optional<double> open = parseServiceNumber(fields[1]);
    const std::optional<double> close = parseServiceNumber(fields[2]);
    const std::optional<double> high = parseServiceNumber(fields[3]);
    const std::optional<double> low = parseServiceNumber(fields[4]);
    if (!open || !close || !high || !low)
        return std::nullopt;
    return KLinePoint{*day, *open, *close, *high, *low, parseServiceNumber(fields[5])};
}

KLineSeries parseEastMoneyKLineReply(const QByteArray &body, const ResolvedStockCode &code, StockChartPeriod period)
{
    const EastMoneyKLineEnvelope envelope = EastMoneyKLineEnvelope::decode(body);
    // A nonzero rc or absent data counts as missing data, not as a decoding error.
    if (envelope.rc != 0 || !envelope.data)
        throw QuoteProviderError::missingData();

    // Dates are read as days in the stock's market time zone.
    const MarketDateParser parser = makeDateFormatter(QStringLiteral("yyyy-MM-dd"), marketTimeZone(code.market));
    KLineSeries series{envelope.data->code.value_or(code.code), period, {}, QuoteSource::eastMoney};
    for (const QString &line : envelope.data->klines) {
        if (std::optional<KLinePoint> candle = parseEastMoneyKLineLine(line, parser))
            series.points.append(*candle);
    }
    // Fewer than two readable candles after bad lines are dropped counts as no data. For example,
    // one good line and two broken ones fails.
    if (series.points.size() < 2)
        throw QuoteProviderError::missingData();
    return series;
}
