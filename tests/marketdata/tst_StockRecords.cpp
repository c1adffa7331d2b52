/*
 * Tests the stored stock record and the quote record: reading and writing a stock as JSON, and how
 * both records compare and hash. Two helpers build a valid stored object and a filled quote. Most
 * tests start from one of them and change a single field, so a failure points at that field. Each
 * data-driven slot pairs with a `_data` method of the same name that supplies its rows. The tests
 * cover round trips, refusal of missing, null or mistyped keys, equality over every field, signed
 * zeros, NaN, and the spelling and title of each market.
 */
#include "marketdata/records/QuoteSource.h"
#include "marketdata/records/Stock.h"
#include "marketdata/records/StockQuote.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <cmath>
#include <functional>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// Baseline stored object holding every key `fromJson` requires, with the id in upper case with
// hyphens; the refusal rows are generated from its key list, so adding a key here adds a missing
// and a null row for it.
QJsonObject validStoredStock()
{
    return QJsonObject{
        {u"id"_s, u"3F2504E0-4F89-11D3-9A0C-0305E82C3301"_s},
        {u"symbol"_s, u"600519"_s},
        {u"name"_s, u"贵州茅台"_s},
        {u"market"_s, u"shanghai"_s},
        {u"sortIndex"_s, 2},
        {u"createdAt"_s, 725846400.25},
    };
}

// Filled quote used as the starting point for the equality tests; `previousClose` and `volume` are
// set, so the absent-versus-zero rows also cover optionals that held a value.
StockQuote sampleQuote()
{
    StockQuote quote;
    quote.symbol = u"600519"_s;
    quote.name = u"贵州茅台"_s;
    quote.price = 1500.5;
    quote.change = -3.25;
    quote.changePercent = -0.22;
    quote.previousClose = 1503.75;
    quote.volume = 12345;
    quote.updateTime = QDateTime(QDate(2024, 1, 2), QTime(15, 0), Qt::UTC);
    quote.source = QuoteSource::tencent;
    return quote;
}

using StockChange = std::function<void(Stock &)>;
using OptionalQuoteField = std::optional<double> StockQuote::*;

} // namespace

// Checks the stock and quote records through their JSON form and their `==` and `qHash` behaviour.
class TestStockRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The createdAt literal has more digits than a double holds, so the test compares the
    // already-rounded double after a trip through JSON text; the separate createdAt check confirms
    // that no further rounding happens there.
    void storedStockRoundTrips()
    {
        const Stock stock{QUuid::createUuid(),   u"600519"_s, u"贵州茅台"_s,
                          StockMarket::shanghai, 3,           787654321.123456789};
        const QJsonObject json = stock.toJson();
        QCOMPARE(json.value(u"id"_s).toString(), uuidText(stock.id));
        // The id is written in upper case, and its 36 characters (32 hex digits plus 4 hyphens)
        // rule out braces.
        QCOMPARE(json.value(u"id"_s).toString(), json.value(u"id"_s).toString().toUpper());
        QCOMPARE(json.value(u"id"_s).toString().size(), 36);
        QCOMPARE(json.value(u"market"_s).toString(), u"shanghai"_s);
        // Sorting makes the comparison independent of key order, and the exact list proves that no
        // extra key is written.
        QStringList keys = json.keys();
        keys.sort();
        QCOMPARE(keys, (QStringList{u"createdAt"_s, u"id"_s, u"market"_s, u"name"_s, u"sortIndex"_s, u"symbol"_s}));

        // Going through serialized bytes checks how numbers are printed as text, not just the
        // in-memory object.
        const QByteArray bytes = QJsonDocument(json).toJson();
        const auto read = Stock::fromJson(QJsonDocument::fromJson(bytes).object());
        QVERIFY(read.has_value());
        QCOMPARE(*read, stock);
        QCOMPARE(read->createdAt, stock.createdAt);
    }

    void storedValuesRoundTrip_data()
    {
        QTest::addColumn<QUuid>("id");
        QTest::addColumn<qint64>("sortIndex");
        const QUuid id = QUuid::createUuid();
        QTest::newRow("index zero") << id << qint64(0);
        QTest::newRow("index negative") << id << qint64(-1);
        // 2^53 + 1 is the first integer a double cannot hold; if the index passed through a double
        // it would read back one lower.
        QTest::newRow("index past the integers a double holds") << id << qint64((1LL << 53) + 1);
        QTest::newRow("index largest") << id << std::numeric_limits<qint64>::max();
        // The smallest one itself is refused: it cannot be told from a number below 64 bits.
        QTest::newRow("index above the smallest") << id << std::numeric_limits<qint64>::min() + 1;
        // A null QUuid must be written and read back like any other id.
        QTest::newRow("all-zero id") << QUuid() << qint64(4);
    }

    void storedValuesRoundTrip()
    {
        QFETCH(QUuid, id);
        QFETCH(qint64, sortIndex);
        // `createdAt` of 1.5 is exact in binary, so any mismatch comes from the fetched id or
        // index.
        const Stock stock{id, u"00700"_s, u"腾讯控股"_s, StockMarket::hongKong, sortIndex, 1.5};
        const QByteArray bytes = QJsonDocument(stock.toJson()).toJson();
        const auto read = Stock::fromJson(QJsonDocument::fromJson(bytes).object());
        QVERIFY(read.has_value());
        QCOMPARE(read->sortIndex, sortIndex);
        QCOMPARE(*read, stock);
    }

    void storedStockReads()
    {
        const auto read = Stock::fromJson(validStoredStock());
        QVERIFY(read.has_value());
        // The id is stored in upper case but matches a lower-case parse, because QUuid comparison
        // is on the value, not the text.
        QCOMPARE(read->id, QUuid(u"3f2504e0-4f89-11d3-9a0c-0305e82c3301"_s));
        QCOMPARE(read->symbol, u"600519"_s);
        QCOMPARE(read->name, u"贵州茅台"_s);
        QCOMPARE(read->market, StockMarket::shanghai);
        QCOMPARE(read->sortIndex, qint64(2));
        QCOMPARE(read->createdAt, 725846400.25);

        // Unknown keys, even null ones, are ignored: the result equals the plain read.
        QJsonObject extra = validStoredStock();
        extra.insert(u"exchange"_s, u"SSE"_s);
        extra.insert(u"price"_s, QJsonValue::Null);
        QVERIFY(Stock::fromJson(extra) == read);
    }

    void storedStockRejects_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");

        const QJsonValue missing(QJsonValue::Undefined);
        // With the six baseline keys this yields twelve rows; an Undefined value stands for
        // removing the key.
        for (const QString &key : validStoredStock().keys()) {
            QTest::addRow("%s missing", qPrintable(key)) << key << missing;
            QTest::addRow("%s null", qPrintable(key)) << key << QJsonValue(QJsonValue::Null);
        }
        QTest::newRow("id as a number") << u"id"_s << QJsonValue(42);
        QTest::newRow("id not a uuid") << u"id"_s << QJsonValue(u"not-a-uuid"_s);
        // Braces are refused even though QUuid itself can parse them, so only the bare
        // 36-character form is accepted.
        QTest::newRow("id with braces") << u"id"_s << QJsonValue(u"{3F2504E0-4F89-11D3-9A0C-0305E82C3301}"_s);
        QTest::newRow("symbol as a number") << u"symbol"_s << QJsonValue(600519);
        QTest::newRow("name as an array") << u"name"_s << QJsonValue(QJsonArray{u"贵州茅台"_s});
        // Market names are matched case-sensitively, and the display title is not accepted in the
        // file.
        QTest::newRow("market in other case") << u"market"_s << QJsonValue(u"Shanghai"_s);
        QTest::newRow("market unknown") << u"market"_s << QJsonValue(u"tokyo"_s);
        QTest::newRow("market as a title") << u"market"_s << QJsonValue(u"沪市"_s);
        QTest::newRow("sortIndex as text") << u"sortIndex"_s << QJsonValue(u"2"_s);
        QTest::newRow("sortIndex fractional") << u"sortIndex"_s << QJsonValue(1.5);
        // 1.0e19 is above the qint64 maximum of about 9.22e18.
        QTest::newRow("sortIndex beyond 64 bits") << u"sortIndex"_s << QJsonValue(1.0e19);
        QTest::newRow("sortIndex as a boolean") << u"sortIndex"_s << QJsonValue(true);
        QTest::newRow("createdAt as text") << u"createdAt"_s << QJsonValue(u"725846400"_s);
        QTest::newRow("createdAt as an object") << u"createdAt"_s << QJsonValue(QJsonObject{});
    }

    void storedStockRejects()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QJsonObject json = validStoredStock();
        // Exactly one key differs from the valid baseline, so the refusal can only be caused by
        // that key.
        if (value.isUndefined())
            json.remove(key);
        else
            json.insert(key, value);
        QVERIFY(!Stock::fromJson(json).has_value());
    }

    void stocksCompareEveryField_data()
    {
        QTest::addColumn<StockChange>("change");
        QTest::newRow("id") << StockChange([](Stock &s) { s.id = QUuid::createUuid(); });
        QTest::newRow("symbol") << StockChange([](Stock &s) { s.symbol = u"600520"_s; });
        QTest::newRow("name") << StockChange([](Stock &s) { s.name = u"茅台"_s; });
        QTest::newRow("market") << StockChange([](Stock &s) { s.market = StockMarket::shenzhen; });
        QTest::newRow("sortIndex") << StockChange([](Stock &s) { s.sortIndex = 3; });
        // Near 7.26e8 adjacent doubles are about 1.2e-7 apart, so adding 1e-6 changes the value by
        // several steps; equality must be exact, with no tolerance.
        QTest::newRow("createdAt") << StockChange([](Stock &s) { s.createdAt += 1e-6; });
    }

    void stocksCompareEveryField()
    {
        QFETCH(StockChange, change);
        // The copy must match in value and hash before the change; afterwards only inequality is
        // checked, since different values may still share a hash.
        const Stock stock = *Stock::fromJson(validStoredStock());
        Stock other = stock;
        QCOMPARE(other, stock);
        QCOMPARE(qHash(other), qHash(stock));
        change(other);
        QVERIFY(!(other == stock));
    }

    void absentDiffersFromZero_data()
    {
        // Each row is a pointer to one optional double member of StockQuote.
        QTest::addColumn<OptionalQuoteField>("field");
        QTest::newRow("open") << &StockQuote::open;
        QTest::newRow("previousClose") << &StockQuote::previousClose;
        QTest::newRow("high") << &StockQuote::high;
        QTest::newRow("low") << &StockQuote::low;
        QTest::newRow("volume") << &StockQuote::volume;
        QTest::newRow("amount") << &StockQuote::amount;
    }

    void absentDiffersFromZero()
    {
        QFETCH(OptionalQuoteField, field);
        StockQuote absent = sampleQuote();
        absent.*field = std::nullopt;
        StockQuote zero = absent;
        zero.*field = 0.0;
        // Hashes must differ, so hashing has to fold in whether a value is present, not only the
        // value with a zero fallback.
        QVERIFY(!(absent == zero));
        QVERIFY(qHash(absent) != qHash(zero));
    }

    void signedZerosAreEqualAndHashAlike()
    {
        StockQuote positive = sampleQuote();
        // 0.0 and -0.0 compare equal but have different bit patterns, so a hash taken over raw
        // bits would break the rule that equal values hash alike.
        positive.change = 0.0;
        positive.open = 0.0;
        StockQuote negative = positive;
        negative.change = -0.0;
        negative.open = -0.0;
        QCOMPARE(positive, negative);
        QCOMPARE(qHash(positive), qHash(negative));
        // Repeated with a seed to show that the seed is applied the same way to both.
        QCOMPARE(qHash(positive, 99), qHash(negative, 99));
    }

    void nanPricesNeverEqual()
    {
        StockQuote quote = sampleQuote();
        // A NaN price makes a quote unequal to itself, because equality follows double `==`; the
        // second half shows the same for a NaN inside an optional field.
        quote.price = std::nan("");
        QVERIFY(!(quote == quote));
        StockQuote optionalNan = sampleQuote();
        optionalNan.high = std::nan("");
        QVERIFY(!(optionalNan == optionalNan));
    }

    void marketsInTheFileAndOnScreen_data()
    {
        QTest::addColumn<StockMarket>("market");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("title");
        QTest::newRow("shanghai") << StockMarket::shanghai << u"shanghai"_s << u"沪市"_s;
        QTest::newRow("shenzhen") << StockMarket::shenzhen << u"shenzhen"_s << u"深市"_s;
        QTest::newRow("beijing") << StockMarket::beijing << u"beijing"_s << u"北交所"_s;
        QTest::newRow("hong kong") << StockMarket::hongKong << u"hongKong"_s << u"港股"_s;
        // The stored spelling keeps the enum case's camel case, as in `hongKong`; the title is the
        // on-screen text.
        QTest::newRow("united states") << StockMarket::unitedStates << u"unitedStates"_s << u"美股"_s;
    }

    void marketsInTheFileAndOnScreen()
    {
        QFETCH(StockMarket, market);
        QFETCH(QString, stored);
        QFETCH(QString, title);
        Stock stock = *Stock::fromJson(validStoredStock());
        stock.market = market;
        QCOMPARE(stock.toJson().value(u"market"_s).toString(), stored);

        QJsonObject file = validStoredStock();
        file.insert(u"market"_s, stored);
        QCOMPARE(Stock::fromJson(file)->market, market);
        // Upper-casing the stored spelling must be refused, checked for every market.
        file.insert(u"market"_s, stored.toUpper());
        QVERIFY(!Stock::fromJson(file));

        QCOMPARE(stockmarket::title(market), title);
        QVERIFY(stockmarket::allCases().contains(market));
    }

    void quoteSourcesNameTheirService()
    {
        // The raw value of each source is the display name of its service.
        QCOMPARE(quotesource::rawValue(QuoteSource::tencent), u"腾讯财经"_s);
        QCOMPARE(quotesource::rawValue(QuoteSource::eastMoney), u"东方财富"_s);
    }
};

// Runs the tests with a QCoreApplication; the `.moc` include is needed because the Q_OBJECT class
// is declared in this `.cpp`.
QTEST_GUILESS_MAIN(TestStockRecords)
#include "tst_StockRecords.moc"
