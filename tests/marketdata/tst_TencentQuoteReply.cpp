/*
 * Tests the pure parsing side of Tencent quotes. parseTencentQuote reads a "~"-separated reply by
 * field position for a given market and clock time. parseTencentQuoteReply does the same from raw
 * bytes and a resolved code. parseTencentTime reads the time field in an exchange's zone, and
 * decodeTencentText picks the text encoding. A fixed now is the time used when a reply has no
 * readable time. Field rows are built with fixture::tencentQuoteText, which fills the listed
 * positions and produces the given field count.
 */
#include "marketdata/records/QuoteProviderError.h"
#include "marketdata/tencent/TencentQuoteReply.h"
#include "support/QuoteReplies.h"

#include <QStringEncoder>
#include <QTest>

using OptionalNumber = std::optional<double>;
using Fields = QMap<int, QString>;
// These types appear as data columns, so QTest needs them as metatypes.
Q_DECLARE_METATYPE(OptionalNumber)
Q_DECLARE_METATYPE(Fields)
Q_DECLARE_METATYPE(QuoteProviderError::Kind)
Q_DECLARE_METATYPE(StockMarket)

namespace {
// The time used whenever a reply has no readable time of its own.
const QDateTime now(QDate(2024, 3, 1), QTime(10, 0), Qt::UTC);

// Puts a valid price at position 3, so a row fails or passes only on the fields it sets.
Fields priced(Fields fields)
{
    fields.insert(3, QStringLiteral("12.30"));
    return fields;
}
} // namespace

class TestTencentQuoteReply : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // All fields come from one fixture quote; the update time is expected in UTC.
    void readsTheFields()
    {
        const QString text = fixture::tencentQuoteText(QStringLiteral("sh600519"), QStringLiteral("600519"),
                                                       QStringLiteral("贵州茅台"), 1700.5);
        const StockQuote quote = parseTencentQuote(text, StockMarket::shanghai, now);
        QCOMPARE(quote.name, QStringLiteral("贵州茅台"));
        QCOMPARE(quote.symbol, QStringLiteral("600519"));
        QCOMPARE(quote.price, 1700.5);
        QCOMPARE(quote.previousClose, OptionalNumber(100));
        QCOMPARE(quote.open, OptionalNumber(101));
        QCOMPARE(quote.volume, OptionalNumber(12345));
        QCOMPARE(quote.updateTime, QDateTime(QDate(2024, 1, 5), QTime(7, 0, 3), Qt::UTC));
        QCOMPARE(quote.change, 1.5);
        QCOMPARE(quote.changePercent, 1.48);
        QCOMPARE(quote.high, OptionalNumber(103));
        QCOMPARE(quote.low, OptionalNumber(99));
        QCOMPARE(quote.amount, OptionalNumber(25000));
        QCOMPARE(quote.source, QuoteSource::tencent);
    }

    // Position 37 is the amount, present only when the reply has 38 or more fields. Unset
    // positions come out as 0 in these rows.
    void optionalFields_data()
    {
        QTest::addColumn<Fields>("fields");
        QTest::addColumn<int>("count");
        QTest::addColumn<OptionalNumber>("previousClose");
        QTest::addColumn<double>("change");
        QTest::addColumn<double>("changePercent");
        QTest::addColumn<OptionalNumber>("high");
        QTest::addColumn<OptionalNumber>("amount");
        const OptionalNumber none;
        QTest::newRow("35 fields: no amount")
            << priced({{37, "9"}}) << 35 << OptionalNumber(0) << 0.0 << 0.0 << OptionalNumber(0) << none;
        // 37 fields end at position 36, so the value set there does not make an amount appear.
        QTest::newRow("37 fields: no amount")
            << priced({{36, "9"}}) << 37 << OptionalNumber(0) << 0.0 << 0.0 << OptionalNumber(0) << none;
        // The amount is scaled by 10000: 1.25 gives 12500.
        QTest::newRow("38 fields: amount x 10000") << priced({{37, "1.25"}}) << 38 << OptionalNumber(0) << 0.0 << 0.0
                                                   << OptionalNumber(0) << OptionalNumber(12500);
        // The change fields (31, 32) fall back to 0 when empty; previous close (4), high (33) and
        // amount (37) become absent instead.
        QTest::newRow("empty change fields are 0") << priced({{31, ""}, {32, ""}}) << 40 << OptionalNumber(0) << 0.0
                                                   << 0.0 << OptionalNumber(0) << OptionalNumber(0);
        QTest::newRow("empty optional fields are absent")
            << priced({{4, ""}, {33, ""}, {37, ""}}) << 40 << none << 0.0 << 0.0 << none << none;
        QTest::newRow("nan and inf are no numbers")
            << priced({{4, "nan"}, {31, "inf"}, {32, "NaN"}, {33, "-inf"}, {37, "nan"}}) << 40 << none << 0.0 << 0.0
            << none << none;
        // 1e305 times 10000 is beyond the largest double, so the amount is infinite and treated as
        // absent.
        QTest::newRow("amount overflowing to infinity")
            << priced({{37, "1e305"}}) << 40 << OptionalNumber(0) << 0.0 << 0.0 << OptionalNumber(0) << none;
        QTest::newRow("negative change") << priced({{31, "-0.45"}, {32, "-2.1"}}) << 40 << OptionalNumber(0) << -0.45
                                         << -2.1 << OptionalNumber(0) << OptionalNumber(0);
    }

    void optionalFields()
    {
        QFETCH(Fields, fields);
        QFETCH(int, count);
        const StockQuote quote = parseTencentQuote(fixture::tencentQuoteText(QStringLiteral("sz000001"), fields, count),
                                                   StockMarket::shenzhen, now);
        QTEST(quote.previousClose, "previousClose");
        QTEST(quote.change, "change");
        QTEST(quote.changePercent, "changePercent");
        QTEST(quote.high, "high");
        QTEST(quote.amount, "amount");
        QCOMPARE(quote.price, 12.3);
    }

    // Name (1) and symbol (2) are empty, yet the price at 3 is still read from its own position.
    void emptyFieldsAreKept()
    {
        // a~~b: the empty field between two "~" still counts, so positions do not shift.
        Fields fields = priced({{1, ""}, {2, ""}});
        const StockQuote quote =
            parseTencentQuote(fixture::tencentQuoteText(QStringLiteral("x"), fields, 35), StockMarket::shanghai, now);
        QCOMPARE(quote.name, QString());
        QCOMPARE(quote.price, 12.3);
    }

    // A reply without a complete quoted string is an invalid response. The no-match marker, too
    // few fields, and a price that is empty, padded, non-finite, zero or negative all count as
    // missing data. A price with a leading space is rejected rather than trimmed.
    void failures_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QuoteProviderError::Kind>("kind");
        using K = QuoteProviderError::Kind;
        QTest::newRow("no quote") << "v_sh600519=1~2~3;" << K::invalidResponse;
        QTest::newRow("one quote") << "v_sh600519=\"1~2~3;" << K::invalidResponse;
        QTest::newRow("empty") << "" << K::invalidResponse;
        QTest::newRow("v_pv_none_match") << "v_pv_none_match=\"1\";" << K::missingData;
        QTest::newRow("34 fields") << fixture::tencentQuoteText("sh600519", priced({}), 34) << K::missingData;
        QTest::newRow("empty price") << fixture::tencentQuoteText("sh600519", {{3, ""}}, 40) << K::missingData;
        QTest::newRow("space before price")
            << fixture::tencentQuoteText("sh600519", {{3, " 12.3"}}, 40) << K::missingData;
        QTest::newRow("nan price") << fixture::tencentQuoteText("sh600519", {{3, "nan"}}, 40) << K::missingData;
        QTest::newRow("infinite price") << fixture::tencentQuoteText("sh600519", {{3, "inf"}}, 40) << K::missingData;
        QTest::newRow("zero price: not traded yet")
            << fixture::tencentQuoteText("sh600519", {{3, "0.00"}}, 40) << K::missingData;
        QTest::newRow("negative price") << fixture::tencentQuoteText("sh600519", {{3, "-1.5"}}, 40) << K::missingData;
    }

    // Passes only if the parse throws QuoteProviderError of the expected kind; QFAIL stops a row
    // that parses.
    void failures()
    {
        QFETCH(QString, text);
        QFETCH(QuoteProviderError::Kind, kind);
        try {
            parseTencentQuote(text, StockMarket::shanghai, now);
            QFAIL("parsed");
        } catch (const QuoteProviderError &error) {
            QCOMPARE(error.kind(), kind);
        }
    }

    // Times are 14 digits, yyyyMMddHHmmss, in the given zone. Anything after the fourteenth
    // character is ignored, except a combining mark joined to that digit. An invalid month or hour
    // gives no time.
    void time_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected");
        const QDateTime none;
        const QTimeZone shanghai("Asia/Shanghai");
        QTest::newRow("fourteen digits") << "20240105093015"
                                         << QDateTime(QDate(2024, 1, 5), QTime(9, 30, 15), shanghai);
        QTest::newRow("extra characters ignored")
            << "20240105093015xyz" << QDateTime(QDate(2024, 1, 5), QTime(9, 30, 15), shanghai);
        QTest::newRow("twelve characters") << "202401050930" << none;
        QTest::newRow("fourteenth digit with a combining mark") << QStringLiteral("20240105093015\u0301") << none;
        QTest::newRow("month 13") << "20241305093015" << none;
        QTest::newRow("hour 24") << "20240105243015" << none;
        QTest::newRow("not digits") << "2024-01-05 09:3" << none;
        QTest::newRow("empty") << "" << none;
    }

    void time()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        const QTimeZone shanghai("Asia/Shanghai");
        const auto parsed = parseTencentTime(text, shanghai);
        QCOMPARE(parsed.value_or(QDateTime()), expected);
        // A missing field gives no time either.
        QVERIFY(!parseTencentTime(std::nullopt, shanghai));
    }

    // Shanghai, Shenzhen and Beijing are UTC+8: 09:30 is 01:30Z. New York 16:00 is 21:00Z in
    // January and 20:00Z in July.
    void timeIsTheExchangesOwn_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<StockMarket>("market");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("utc");
        // Whatever zone this machine is in, it cannot match all of these.
        QTest::newRow("Shanghai") << "sh600519" << StockMarket::shanghai << "20240105150003"
                                  << "2024-01-05T07:00:03Z";
        QTest::newRow("Shenzhen") << "sz000001" << StockMarket::shenzhen << "20240105093000"
                                  << "2024-01-05T01:30:00Z";
        QTest::newRow("Beijing") << "bj830799" << StockMarket::beijing << "20240105093000"
                                 << "2024-01-05T01:30:00Z";
        QTest::newRow("Hong Kong") << "hk00700" << StockMarket::hongKong << "20240105161000"
                                   << "2024-01-05T08:10:00Z";
        // Shanghai kept daylight time that summer, Hong Kong did not.
        QTest::newRow("Hong Kong, 1990 summer") << "hk00700" << StockMarket::hongKong << "19900701120000"
                                                << "1990-07-01T04:00:00Z";
        QTest::newRow("New York, winter") << "usAAPL" << StockMarket::unitedStates << "20240105160000"
                                          << "2024-01-05T21:00:00Z";
        QTest::newRow("New York, summer") << "usAAPL" << StockMarket::unitedStates << "20240705160000"
                                          << "2024-07-05T20:00:00Z";
    }

    // Both entry points must agree. parseTencentQuoteReply reads bytes and takes its market from
    // resolveStockCode, which must map the prefixed symbol to the row's market.
    void timeIsTheExchangesOwn()
    {
        QFETCH(QString, symbol);
        QFETCH(StockMarket, market);
        QFETCH(QString, time);
        QFETCH(QString, utc);
        const QString text = fixture::tencentQuoteText(symbol, priced({{30, time}}), 40);
        QCOMPARE(parseTencentQuote(text, market, now).updateTime.toUTC().toString(Qt::ISODate), utc);
        const ResolvedStockCode code = resolveStockCode(symbol);
        QCOMPARE(code.market, market);
        QCOMPARE(parseTencentQuoteReply(text.toUtf8(), code, now).updateTime.toUTC().toString(Qt::ISODate), utc);
    }

    // Month 13 cannot be read, so the quote takes now instead.
    void unreadableTimeIsNow()
    {
        const StockQuote quote = parseTencentQuote(fixture::tencentQuoteText("x", priced({{30, "20241305093015"}}), 35),
                                                   StockMarket::shanghai, now);
        QCOMPARE(quote.updateTime, now);
    }

    // UTF-8 is tried first. The inequality check makes sure the GB18030 bytes really differ from
    // UTF-8, so the second decode exercises the fallback. Bytes valid in neither encoding give no
    // text.
    void decodesUtf8ThenGb18030()
    {
        const QString text = QStringLiteral("v_sh600519=\"1~贵州茅台~600519\";");
        QCOMPARE(decodeTencentText(text.toUtf8()), std::optional(text));
        const QByteArray gb = QStringEncoder("GB18030").encode(text);
        QVERIFY(gb != text.toUtf8());
        QCOMPARE(decodeTencentText(gb), std::optional(text));
        QVERIFY(!decodeTencentText(QByteArray("v=\"\x81\x20\";")).has_value());
    }
};

QTEST_GUILESS_MAIN(TestTencentQuoteReply)
#include "tst_TencentQuoteReply.moc"
