/*
 * Decodes the Tencent minute reply and builds the resolved stock's intraday series. decode keeps
 * each entry's minute lines, its trading date and its optional quote fields.
 * parseTencentMinuteReply checks the reply code and the date. It then parses each line into an
 * instant and a price and drops the lines that fail. When the quote fields are present, it takes
 * the previous close from them.
 */
#include "TencentMinuteReply.h"

#include "marketdata/parsing/JsonReader.h"
#include "marketdata/parsing/ServiceNumber.h"
#include "marketdata/parsing/TextCharacters.h"
#include "marketdata/records/QuoteProviderError.h"

TencentMinuteEnvelope TencentMinuteEnvelope::decode(const QByteArray &body)
{
    const JsonReader root = JsonReader::document(body);
    TencentMinuteEnvelope envelope;
    envelope.code = root[QStringLiteral("code")].integer();
    envelope.data = root[QStringLiteral("data")].map([](const JsonReader &entry) {
        TencentMinuteItem item;
        const JsonReader minutes = entry[QStringLiteral("data")];
        item.data.data = minutes[QStringLiteral("data")].textList();
        item.data.date = minutes[QStringLiteral("date")].text();
        const JsonReader qt = entry[QStringLiteral("qt")];
        // qt may be missing or null; leaving it unset keeps the decode from failing and leaves the
        // previous close empty.
        if (!qt.isAbsent())
            item.qt = qt.map([](const JsonReader &fields) { return fields.textList(); });
        return item;
    });
    return envelope;
}

std::optional<IntradayPoint> parseTencentMinuteLine(QStringView line, const QString &tradingDate,
                                                    const MarketDateParser &parser)
{
    QList<QStringView> pieces;
    qsizetype start = -1;
    // Splits on runs of whitespace; letting i reach size() makes the end of the line act as a
    // final separator. Example: "0931 1702.50 1234" gives three pieces.
    for (qsizetype i = 0; i <= line.size(); ++i) {
        const bool separator = i == line.size() || line[i].isSpace();
        if (separator && start >= 0) {
            pieces.append(line.mid(start, i - start));
            start = -1;
        } else if (!separator && start < 0) {
            start = i;
        }
    }
    if (pieces.size() < 2)
        return std::nullopt;
    const std::optional<double> price = parseServiceNumber(pieces[1]);
    if (!price)
        return std::nullopt;
    // The first four characters of the first piece are the HHmm time. Example: "0931" behind the
    // date "20240105" gives "20240105 0931", which the "yyyyMMdd HHmm" parser reads.
    const std::optional<QStringView> time = textcharacters::prefix(pieces[0], 4);
    if (!time)
        return std::nullopt;
    QString stamp = tradingDate;
    stamp += u' ';
    stamp += *time;
    const std::optional<QDateTime> instant = parser.parse(stamp);
    if (!instant)
        return std::nullopt;
    return IntradayPoint{*instant, *price};
}

IntradaySeries parseTencentMinuteReply(const QByteArray &body, const ResolvedStockCode &code)
{
    const TencentMinuteEnvelope envelope = TencentMinuteEnvelope::decode(body);
    const auto entry = envelope.data.constFind(code.tencentSymbol);
    if (envelope.code != 0 || entry == envelope.data.constEnd())
        throw QuoteProviderError::missingData();
    const TencentMinuteItem &item = entry.value();
    // The date's length is checked here, once, not per line: every line's time is read behind
    // it, and a date of any other length than eight digits spoils them all.
    if (item.data.data.isEmpty() || item.data.date.size() != 8)
        throw QuoteProviderError::missingData();

    const MarketDateParser parser = makeDateFormatter(QStringLiteral("yyyyMMdd HHmm"), marketTimeZone(code.market));
    IntradaySeries series;
    for (const QString &line : item.data.data) {
        if (std::optional<IntradayPoint> point = parseTencentMinuteLine(line, item.data.date, parser))
            series.points.append(*point);
    }
    // Lines that failed were dropped above, so this count covers only the minutes that were read.
    if (series.points.size() < 2)
        throw QuoteProviderError::missingData();

    if (item.qt) {
        const auto fields = item.qt->constFind(code.tencentSymbol);
        // Index 4 of the stock's quote fields is read as the previous close, so at least five
        // fields are needed; a value that does not parse leaves it unset.
        if (fields != item.qt->constEnd() && fields->size() >= 5)
            series.previousClose = parseServiceNumber(fields->at(4));
    }
    series.symbol = code.code;
    series.tradingDate = item.data.date;
    series.source = QuoteSource::tencent;
    return series;
}
