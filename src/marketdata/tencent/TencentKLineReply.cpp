/*
 * Decodes the Tencent K-line JSON reply and turns the resolved stock's rows into a chart series.
 * decode reads the envelope into per-symbol items, each holding up to six optional row lists.
 * parseTencentKLineReply finds the stock's item, picks a list by the period's parameters and reads
 * each row's date in the market's time zone. For the year period it then folds the monthly candles
 * into yearly ones. A price text that does not parse raises the reader's error. A failed code, a
 * missing entry or too few candles raise missingData.
 */
#include "TencentKLineReply.h"

#include "marketdata/parsing/JsonReader.h"
#include "marketdata/parsing/ServiceNumber.h"
#include "marketdata/parsing/YearlyCandles.h"
#include "marketdata/records/QuoteProviderError.h"
#include "marketdata/tencent/TencentKLineParameters.h"

namespace {

// A required price: text that does not parse fails the reader, which throws, as decode's contract
// states, so the dereference below is reached only with a number.
double numericText(const JsonReader &element)
{
    const std::optional<double> number = parseServiceNumber(element.text());
    if (!number)
        element.fail(JsonReplyError::Kind::dataCorrupted, QStringLiteral("Expected numeric string"));
    return *number;
}

// Volume is optional: a sixth element that is not a string gives none instead of failing the whole
// row.
std::optional<double> optionalNumericText(const JsonReader &element)
{
    if (!element.value().isString())
        return std::nullopt;
    return parseServiceNumber(element.value().toString());
}

TencentKLineRow decodeRow(const JsonReader &row)
{
    return TencentKLineRow{
        row.at(0).text(),       numericText(row.at(1)), numericText(row.at(2)),
        numericText(row.at(3)), numericText(row.at(4)), optionalNumericText(row.at(5)),
    };
}

// A missing or null key gives no list, so that rows() can tell an absent list from a present but
// empty one.
std::optional<TencentKLineRows> decodeRows(const JsonReader &rows)
{
    if (rows.isAbsent())
        return std::nullopt;
    return rows.list(decodeRow);
}

} // namespace

const std::optional<TencentKLineRows> *TencentKLineItem::rows(QStringView key) const
{
    if (key == u"qfqday")
        return &qfqday;
    if (key == u"day")
        return &day;
    if (key == u"qfqweek")
        return &qfqweek;
    if (key == u"week")
        return &week;
    if (key == u"qfqmonth")
        return &qfqmonth;
    if (key == u"month")
        return &month;
    return nullptr;
}

TencentKLineEnvelope TencentKLineEnvelope::decode(const QByteArray &body)
{
    const JsonReader root = JsonReader::document(body);
    TencentKLineEnvelope envelope;
    envelope.code = root[QStringLiteral("code")].integer();
    envelope.data = root[QStringLiteral("data")].map([](const JsonReader &entry) {
        return TencentKLineItem{
            decodeRows(entry[QStringLiteral("qfqday")]),   decodeRows(entry[QStringLiteral("day")]),
            decodeRows(entry[QStringLiteral("qfqweek")]),  decodeRows(entry[QStringLiteral("week")]),
            decodeRows(entry[QStringLiteral("qfqmonth")]), decodeRows(entry[QStringLiteral("month")]),
        };
    });
    return envelope;
}

QList<KLinePoint> makeKLinePoints(const TencentKLineRows &rows, const MarketDateParser &parser)
{
    QList<KLinePoint> candles;
    candles.reserve(rows.size());
    for (const TencentKLineRow &row : rows) {
        if (const std::optional<QDateTime> day = parser.parse(row.date))
            candles.append(KLinePoint{*day, row.open, row.close, row.high, row.low, row.volume});
    }
    return candles;
}

KLineSeries parseTencentKLineReply(const QByteArray &body, const ResolvedStockCode &code, StockChartPeriod period)
{
    const TencentKLineEnvelope envelope = TencentKLineEnvelope::decode(body);
    const auto entry = envelope.data.constFind(code.tencentSymbol);
    if (envelope.code != 0 || entry == envelope.data.constEnd())
        throw QuoteProviderError::missingData();
    const std::optional<TencentKLineParameters> parameters = tencentKLineParameters(period);
    if (!parameters)
        throw QuoteProviderError::missingData();

    // The first list present wins, even an empty one: an empty forward-adjusted list is not
    // replaced by unadjusted prices.
    TencentKLineRows rows;
    for (const QString &key : {parameters->adjustedRowsKey, parameters->plainRowsKey}) {
        const std::optional<TencentKLineRows> *list = entry->rows(key);
        // list is null for a key that rows() does not know, and *list is empty when the reply
        // lacked that key; both cases are skipped. When neither list is present, rows stays empty
        // and the candle count check below throws.
        if (list && *list) {
            rows = **list;
            break;
        }
    }

    // Rows whose date fails to parse are dropped by makeKLinePoints rather than failing the reply.
    const MarketDateParser parser = makeDateFormatter(QStringLiteral("yyyy-MM-dd"), marketTimeZone(code.market));
    QList<KLinePoint> candles = makeKLinePoints(rows, parser);
    if (period == StockChartPeriod::year)
        candles = aggregateYearlyCandles(candles, parser.timeZone());
    // The count is checked after folding, so a year chart needs at least two yearly candles, not
    // just two monthly rows.
    if (candles.size() < 2)
        throw QuoteProviderError::missingData();
    return KLineSeries{code.code, period, std::move(candles), QuoteSource::tencent};
}
