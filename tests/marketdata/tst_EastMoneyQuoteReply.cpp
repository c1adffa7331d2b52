/*
 * Tests reading a quote reply in two stages. EastMoneyEnvelope::fromJson decodes the JSON and
 * throws JsonReplyError on bad syntax or a wrong type. eastMoneyQuote then builds a StockQuote,
 * using the fixed code and time as fallbacks, and throws QuoteProviderError when there is no
 * price. Numeric fields map to the quote's prices, volume and amount, and unknown fields are
 * ignored.
 */
#include "marketdata/eastmoney/EastMoneyQuoteReply.h"
#include "marketdata/records/JsonReplyError.h"
#include "marketdata/records/QuoteProviderError.h"

#include <QTest>

using OptionalNumber = std::optional<double>;
// This lets the error kind be a column of the data table.
Q_DECLARE_METATYPE(JsonReplyError::Kind)

namespace {
// This is the time a quote takes when the reply gives none.
const QDateTime now(QDate(2024, 3, 1), QTime(10, 0), Qt::UTC);
// The plain code is what symbol and name fall back to.
const ResolvedStockCode code{QStringLiteral("600519"), StockMarket::shanghai, QStringLiteral("sh600519"),
                             QStringLiteral("1.600519")};

// Both stages run in one call, so a test can reach errors from either.
StockQuote quoteOf(const QByteArray &json)
{
    return eastMoneyQuote(EastMoneyEnvelope::fromJson(json), code, now);
}
} // namespace

class TestEastMoneyQuoteReply : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsEveryField()
    {
        // f999 is not a known field and must be skipped without error.
        const StockQuote quote = quoteOf(R"({"rc":0,"data":{"f43":1700.5,"f44":1710,"f45":1690,"f46":1695,
            "f47":23456,"f48":3.98e9,"f57":"600519","f58":"贵州茅台","f60":1688,"f86":1704438003.25,
            "f169":12.5,"f170":0.74,"f999":"ignored"}})");
        QCOMPARE(quote.price, 1700.5);
        QCOMPARE(quote.high, OptionalNumber(1710));
        QCOMPARE(quote.low, OptionalNumber(1690));
        QCOMPARE(quote.open, OptionalNumber(1695));
        QCOMPARE(quote.volume, OptionalNumber(23456));
        QCOMPARE(quote.amount, OptionalNumber(3.98e9));
        QCOMPARE(quote.previousClose, OptionalNumber(1688));
        QCOMPARE(quote.change, 12.5);
        QCOMPARE(quote.changePercent, 0.74);
        QCOMPARE(quote.symbol, QStringLiteral("600519"));
        QCOMPARE(quote.name, QStringLiteral("贵州茅台"));
        // The fraction of the seconds is kept.
        QCOMPARE(quote.updateTime, QDateTime::fromMSecsSinceEpoch(1704438003250, Qt::UTC));
        QCOMPARE(quote.source, QuoteSource::eastMoney);
    }

    void absentFieldsTakeDefaults()
    {
        // A null previous close is read as absent, the same as a missing one.
        const StockQuote quote = quoteOf(R"({"data":{"f43":9.5,"f60":null}})");
        QCOMPARE(quote.price, 9.5);
        QCOMPARE(quote.change, 0.0);
        QCOMPARE(quote.changePercent, 0.0);
        // With no symbol or name in the reply, both take the code the request was made for.
        QCOMPARE(quote.symbol, code.code);
        QCOMPARE(quote.name, code.code);
        QCOMPARE(quote.updateTime, now);
        QCOMPARE(quote.previousClose, OptionalNumber());
        QCOMPARE(quote.open, OptionalNumber());
        QCOMPARE(quote.amount, OptionalNumber());
    }

    void missingData_data()
    {
        QTest::addColumn<QByteArray>("json");
        // A null data object, a missing one, data without a price, empty data and a null price all
        // give the same missing-data error.
        QTest::newRow("data null") << QByteArray(R"({"rc":0,"data":null})");
        // A non-zero rc with no data is still reported as missing data.
        QTest::newRow("no data key") << QByteArray(R"({"rc":102})");
        QTest::newRow("data without price") << QByteArray(R"({"data":{"f57":"600519","f58":"贵州茅台"}})");
        QTest::newRow("empty data") << QByteArray(R"({"data":{}})");
        QTest::newRow("price null") << QByteArray(R"({"data":{"f43":null,"f57":"600519"}})");
    }

    void missingData()
    {
        QFETCH(QByteArray, json);
        try {
            // The quote must throw; reaching the next line fails the row.
            quoteOf(json);
            QFAIL("gave a quote");
        } catch (const QuoteProviderError &error) {
            QCOMPARE(error.kind(), QuoteProviderError::Kind::missingData);
            QCOMPARE(error.message(), QStringLiteral("行情接口未返回数据"));
        }
    }

    void undecodable_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<JsonReplyError::Kind>("kind");
        using K = JsonReplyError::Kind;
        // Anything the JSON parser rejects counts as corrupted data.
        QTest::newRow("not JSON") << QByteArray("<html>") << K::dataCorrupted;
        QTest::newRow("truncated") << QByteArray(R"({"data":{"f43":1)") << K::dataCorrupted;
        // 1e999 overflows a double, and that is reported as corruption, not as a type mismatch.
        QTest::newRow("huge number") << QByteArray(R"({"data":{"f43":1e999}})") << K::dataCorrupted;
        // A dash string where a number belongs is a type mismatch.
        QTest::newRow("price as a dash string") << QByteArray(R"({"data":{"f43":"-"}})") << K::typeMismatch;
        QTest::newRow("name as a number") << QByteArray(R"({"data":{"f43":1,"f58":5}})") << K::typeMismatch;
        QTest::newRow("data as a string") << QByteArray(R"({"data":"none"})") << K::typeMismatch;
        // The top level must be an object; an array is a type mismatch.
        QTest::newRow("top level array") << QByteArray(R"([{"data":{}}])") << K::typeMismatch;
    }

    void undecodable()
    {
        QFETCH(QByteArray, json);
        QFETCH(JsonReplyError::Kind, kind);
        try {
            // Only decoding runs, so these errors come before any quote is built.
            EastMoneyEnvelope::fromJson(json);
            QFAIL("decoded");
        } catch (const JsonReplyError &error) {
            QCOMPARE(error.kind(), kind);
            QVERIFY(!error.message().isEmpty());
        }
    }
};

QTEST_GUILESS_MAIN(TestEastMoneyQuoteReply)
#include "tst_EastMoneyQuoteReply.moc"
