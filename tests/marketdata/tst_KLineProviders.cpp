/*
 * Tests the two K-line providers against a local fixture HTTP server set up by ChartServicesTest.
 * The Tencent provider asks Tencent first and passes the same stock and period to an East Money
 * provider when that fails; the East Money provider can also run on its own. Each test registers
 * replies in m_tencent or m_eastMoney, keyed by the symbol each service receives. It then builds
 * providers on the shared network manager and waits for the coroutine result. Finally it checks
 * both the returned series and the requests the server recorded.
 */
#include "marketdata/providers/EastMoneyKLineProvider.h"
#include "marketdata/providers/TencentPrimaryKLineProvider.h"

#include "support/AwaitTask.h"
#include "support/ChartReplyBodies.h"
#include "support/ChartServicesTest.h"
#include "support/ErrorNames.h"

#include <QTest>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

// QTest data columns of type FixtureReply need the type registered as a metatype, which the _data
// functions below rely on.
Q_DECLARE_METATYPE(FixtureReply)

namespace {

using fixture::stock;

// Request paths of the two services: the base class serves fixtures on them, and the tests count
// recorded requests by them.
const QString tencentPath = u"/appstock/app/fqkline/get"_s;
const QString eastMoneyPath = u"/api/qt/stock/kline/get"_s;

// A successful Tencent body for symbol whose only list is the adjusted daily one, with days rows
// generated from 2024-01-01; the default of 180 is the count a day request asks for.
FixtureReply tencentDays(const QString &symbol, int days = 180)
{
    return FixtureReply::json(chartreplies::tencentKLineBody(
        symbol, {{u"qfqday"_s, chartreplies::tencentKLineDays(QDate(2024, 1, 1), days)}}));
}

// East Money counterpart of tencentDays. The body carries no code, so parsed series take the
// symbol of the resolved stock.
FixtureReply eastMoneyDays(int days = 180)
{
    return FixtureReply::json(
        chartreplies::eastMoneyKLineBody(chartreplies::eastMoneyKLineDays(QDate(2024, 1, 1), days)));
}

/// The symbol part of a Tencent "param" query value.
QString paramSymbol(const FixtureRequest &request)
{
    // For param=sh600519,day,,,180,qfq this yields sh600519, the key tests insert Tencent fixtures
    // under, so one fixture answers every period of a stock.
    return request.queryValue(u"param").section(u',', 0, 0);
}

} // namespace

class TestKLineProviders : public ChartServicesTest
{
    Q_OBJECT

public:
    // Tencent requests are matched to fixtures through paramSymbol, because Tencent carries the
    // symbol inside the param value rather than under a key of its own.
    TestKLineProviders()
        : ChartServicesTest(tencentPath, paramSymbol, eastMoneyPath)
    {
    }

private:
    // Returned as a shared pointer because the Tencent provider's constructor takes its fallback
    // that way; the 250 ms timeouts some tests pass keep failing cases short.
    std::shared_ptr<EastMoneyKLineProvider> eastMoney(std::chrono::milliseconds timeout = 2s)
    {
        return std::make_shared<EastMoneyKLineProvider>(HttpClient(m_manager), endpoints(), timeout);
    }

    // The two timeouts are separate so a test can shorten only the fallback's, as eastMoneyErrors
    // does, while Tencent keeps 2 s.
    TencentPrimaryKLineProvider tencent(std::chrono::milliseconds tencentTimeout = 2s,
                                        std::chrono::milliseconds eastMoneyTimeout = 2s)
    {
        return TencentPrimaryKLineProvider(HttpClient(m_manager), endpoints(), eastMoney(eastMoneyTimeout),
                                           tencentTimeout);
    }

    // Blocks until the provider's coroutine finishes and wraps the outcome in a Result, so tests
    // read value() or error() synchronously.
    static Result<KLineSeries> fetch(StockKLineProvider &provider, const Stock &stock, StockChartPeriod period)
    {
        return fixture::waitForResult(provider.fetchKLineSeries(stock, period));
    }

private Q_SLOTS:
    // QTest calls init before every test function; it fails the test at once if the fixture server
    // is not listening, then resets the base class's services.
    void init()
    {
        QVERIFY(m_server.isListening());
        resetServices();
    }

    // A 180-row adjusted daily list satisfies Tencent, so the fallback is never contacted, and the
    // returned symbol is the plain code rather than the prefixed sh600519.
    void dailyCandlesFromTencent()
    {
        m_tencent.insert(u"sh600519"_s, tencentDays(u"sh600519"_s));
        TencentPrimaryKLineProvider provider = tencent();
        const Result<KLineSeries> result = fetch(provider, stock(u"600519"_s), StockChartPeriod::day);
        QVERIFY2(result.hasValue(), qPrintable(result.errorMessage()));
        QCOMPARE(result.value().points.size(), 180);
        QCOMPARE(result.value().period, StockChartPeriod::day);
        QCOMPARE(result.value().source, QuoteSource::tencent);
        QCOMPARE(result.value().symbol, u"600519"_s);

        QVERIFY(m_server.requestsTo(eastMoneyPath).isEmpty());
        const QList<FixtureRequest> received = m_server.requestsTo(tencentPath);
        QCOMPARE(received.size(), 1);
        // The exact target pins the format: a single param key holding symbol, period, two empty
        // fields, count 180 and qfq, with the commas left unencoded.
        QCOMPARE(received[0].target, QByteArray("/appstock/app/fqkline/get?param=sh600519,day,,,180,qfq"));
        QCOMPARE(received[0].queryKeys(), QStringList{u"param"_s});
        QCOMPARE(received[0].header("Referer"), fixture::tencentReferer);
        QCOMPARE(received[0].header("Cache-Control"), QByteArray("no-cache"));
    }

    // Each period maps to one Tencent param and one pair of East Money klt and lmt values. The
    // year row asks Tencent for months, 40 years × 12 = 480 of them, but asks East Money for 40
    // candles directly.
    void eachPeriodsRequests_data()
    {
        QTest::addColumn<StockChartPeriod>("period");
        QTest::addColumn<QString>("param");
        QTest::addColumn<QString>("klt");
        QTest::addColumn<QString>("lmt");
        QTest::newRow("day") << StockChartPeriod::day << u"sh600519,day,,,180,qfq"_s << u"101"_s << u"180"_s;
        QTest::newRow("week") << StockChartPeriod::week << u"sh600519,week,,,156,qfq"_s << u"102"_s << u"156"_s;
        QTest::newRow("month") << StockChartPeriod::month << u"sh600519,month,,,120,qfq"_s << u"103"_s << u"120"_s;
        QTest::newRow("year: forty years of months")
            << StockChartPeriod::year << u"sh600519,month,,,480,qfq"_s << u"106"_s << u"40"_s;
    }

    void eachPeriodsRequests()
    {
        QFETCH(StockChartPeriod, period);
        QFETCH(QString, param);
        QFETCH(QString, klt);
        QFETCH(QString, lmt);
        // A 500 from Tencent forces the fallback, so one run records both services' requests for
        // the period. Three East Money lines are enough for a series, and they serve every period
        // because East Money candles are taken as sent.
        m_tencent.insert(u"sh600519"_s, FixtureReply::withBody("busy", 500));
        m_eastMoney.insert(u"1.600519"_s, eastMoneyDays(3));

        TencentPrimaryKLineProvider provider = tencent();
        const Result<KLineSeries> result = fetch(provider, stock(u"600519"_s), period);
        QVERIFY2(result.hasValue(), qPrintable(result.errorMessage()));
        QCOMPARE(result.value().period, period);
        QCOMPARE(result.value().source, QuoteSource::eastMoney);

        QCOMPARE(m_server.requestsTo(tencentPath).size(), 1);
        QCOMPARE(m_server.requestsTo(tencentPath).first().queryValue(u"param"), param);
        const QList<FixtureRequest> received = m_server.requestsTo(eastMoneyPath);
        QCOMPARE(received.size(), 1);
        const FixtureRequest &request = received.first();
        // The query is compared as an ordered list, so key order, the fixed values and the absence
        // of any extra key are all pinned.
        QCOMPARE(request.query,
                 (QList<QPair<QString, QString>>{
                     {u"secid"_s, u"1.600519"_s},
                     {u"klt"_s, klt},
                     {u"fqt"_s, u"1"_s},
                     {u"lmt"_s, lmt},
                     {u"end"_s, u"20500101"_s},
                     {u"iscca"_s, u"1"_s},
                     {u"fields1"_s, u"f1,f2,f3,f4,f5,f6"_s},
                     {u"fields2"_s, u"f51,f52,f53,f54,f55,f56,f57,f58,f59,f60,f61"_s},
                 }));
        QVERIFY(request.header("Referer").isNull());
        QVERIFY(request.header("Cache-Control").isNull());
    }

    // Twenty-six month rows, Nov 2022 to Dec 2024, each dated on its month's last day, fold into
    // candles for 2022, 2023 and 2024, the last dated 2024-12-31. Tencent alone answers, so East
    // Money is never asked.
    void yearsFoldedFromTencentMonths()
    {
        QJsonArray months;
        for (int i = 0; i < 26; ++i) {
            const QDate month = QDate(2022, 11, 1).addMonths(i);
            months.append(chartreplies::tencentKLineRow(
                QDate(month.year(), month.month(), month.daysInMonth()).toString(Qt::ISODate), 10 + i, 11 + i, 20 + i,
                5 + i));
        }
        m_tencent.insert(u"sh600519"_s,
                         FixtureReply::json(chartreplies::tencentKLineBody(u"sh600519"_s, {{u"qfqmonth"_s, months}})));
        TencentPrimaryKLineProvider provider = tencent();
        const Result<KLineSeries> result = fetch(provider, stock(u"600519"_s), StockChartPeriod::year);
        QVERIFY2(result.hasValue(), qPrintable(result.errorMessage()));
        QCOMPARE(result.value().period, StockChartPeriod::year);
        QCOMPARE(result.value().points.size(), 3);
        QCOMPARE(result.value().points.last().timestamp.date(), QDate(2024, 12, 31));
        QVERIFY(m_server.requestsTo(eastMoneyPath).isEmpty());
    }

    // Every row is a Tencent reply the provider treats as failure, each expected to end in one
    // East Money request returning 180 candles. A single candle counts as failure, and an empty
    // adjusted list is not replaced by the full plain list beside it.
    void anyTencentFailureAsksTheFallback_data()
    {
        QTest::addColumn<FixtureReply>("reply");
        const QByteArray good = chartreplies::tencentKLineBody(
            u"sh600519"_s, {{u"qfqday"_s, chartreplies::tencentKLineDays(QDate(2024, 1, 1), 5)}});
        QTest::newRow("not JSON") << FixtureReply::withBody("<html>busy</html>");
        QTest::newRow("code not 0") << FixtureReply::json(R"({"code":-1,"msg":"bad param","data":[]})");
        QTest::newRow("one candle") << tencentDays(u"sh600519"_s, 1);
        QTest::newRow("empty adjusted list beside a full plain one")
            << FixtureReply::json(chartreplies::tencentKLineBody(
                   u"sh600519"_s,
                   {{u"qfqday"_s, QJsonArray{}}, {u"day"_s, chartreplies::tencentKLineDays(QDate(2024, 1, 1), 5)}}));
        // One non-numeric close fails the whole reply even though the row before it is valid.
        QTest::newRow("close not a number") << FixtureReply::json(chartreplies::tencentKLineBody(
            u"sh600519"_s,
            {{u"qfqday"_s,
              QJsonArray{chartreplies::tencentKLineRow(u"2024-01-02"_s, 1, 2, 3, 1),
                         QJsonArray{u"2024-01-03"_s, u"1"_s, u"n/a"_s, u"3"_s, u"1"_s}}}}));
    }

    void anyTencentFailureAsksTheFallback()
    {
        QFETCH(FixtureReply, reply);
        m_tencent.insert(u"sh600519"_s, reply);
        m_eastMoney.insert(u"1.600519"_s, eastMoneyDays());

        TencentPrimaryKLineProvider provider = tencent(250ms);
        const Result<KLineSeries> result = fetch(provider, stock(u"600519"_s), StockChartPeriod::day);
        QVERIFY2(result.hasValue(), qPrintable(result.errorMessage()));
        QCOMPARE(result.value().source, QuoteSource::eastMoney);
        QCOMPARE(result.value().points.size(), 180);
        QCOMPARE(m_server.requestsTo(eastMoneyPath).size(), 1);
    }

    void eastMoneyErrors_data()
    {
        QTest::addColumn<FixtureReply>("reply");
        QTest::addColumn<QString>("error");
        QTest::newRow("not JSON") << FixtureReply::withBody("{rc:0}") << u"json:dataCorrupted"_s;
        QTest::newRow("rc not 0") << FixtureReply::json(R"({"rc":100,"data":null})") << u"missingData"_s;
        QTest::newRow("data null") << FixtureReply::json(R"({"rc":0,"data":null})") << u"missingData"_s;
        QTest::newRow("one candle") << eastMoneyDays(1) << u"missingData"_s;
    }

    void eastMoneyErrors()
    {
        QFETCH(FixtureReply, reply);
        QFETCH(QString, error);
        // A reply with code 1 makes Tencent fail, so the primary provider always reaches the same
        // East Money fixture.
        m_tencent.insert(u"sh600519"_s, FixtureReply::json(R"({"code":1,"data":{}})"));
        m_eastMoney.insert(u"1.600519"_s, reply);
        const Stock moutai = stock(u"600519"_s);

        // On its own, and as the Tencent provider's fallback: the same error.
        std::shared_ptr<EastMoneyKLineProvider> alone = eastMoney(250ms);
        QCOMPARE(errornames::of(fetch(*alone, moutai, StockChartPeriod::day).error()), error);
        // Checked before the primary provider runs, so it shows the standalone provider sent
        // nothing to Tencent.
        QVERIFY(m_server.requestsTo(tencentPath).isEmpty());
        TencentPrimaryKLineProvider primary = tencent(2s, 250ms);
        QCOMPARE(errornames::of(fetch(primary, moutai, StockChartPeriod::day).error()), error);
        // One Tencent request was made, yet the error returned is the fallback's, passed through
        // unchanged.
        QCOMPARE(m_server.requestsTo(tencentPath).size(), 1);
    }

    void unresolvableSymbolAsksNobody()
    {
        // A name instead of a code does not resolve even with a market set, so both providers fail
        // with unsupportedSymbol before any network access, and the message quotes the input.
        const Stock odd = stock(u"贵州茅台"_s, StockMarket::hongKong);
        TencentPrimaryKLineProvider primary = tencent();
        const Result<KLineSeries> result = fetch(primary, odd, StockChartPeriod::day);
        QCOMPARE(errornames::of(result.error()), u"unsupportedSymbol"_s);
        QCOMPARE(result.errorMessage(), u"无法识别股票代码：贵州茅台"_s);
        QCOMPARE(errornames::of(fetch(*eastMoney(), odd, StockChartPeriod::week).error()), u"unsupportedSymbol"_s);
        QVERIFY(m_server.requests().isEmpty());
    }

    // Neither provider offers intraday candles: both answer missingData without a request,
    // although fixtures for the stock are registered.
    void intradayIsMissingDataWithoutARequest()
    {
        m_tencent.insert(u"sh600519"_s, tencentDays(u"sh600519"_s));
        m_eastMoney.insert(u"1.600519"_s, eastMoneyDays());
        TencentPrimaryKLineProvider primary = tencent();
        QCOMPARE(errornames::of(fetch(primary, stock(u"600519"_s), StockChartPeriod::intraday).error()),
                 u"missingData"_s);
        // East Money refuses before it even resolves the symbol.
        QCOMPARE(errornames::of(fetch(*eastMoney(), stock(u"贵州茅台"_s), StockChartPeriod::intraday).error()),
                 u"missingData"_s);
        QVERIFY(m_server.requests().isEmpty());
    }

    // Three fetches start before any is awaited and are awaited in reverse order. A fallback or
    // failure in one must not disturb the others: 600519 succeeds on Tencent, 000001 falls back
    // after a 503, and 00700 fails on both because East Money returns null data.
    void oneFailingStockAmongSucceedingOnes()
    {
        m_tencent.insert(u"sh600519"_s, tencentDays(u"sh600519"_s));
        m_tencent.insert(u"sz000001"_s, FixtureReply::withBody("busy", 503));
        m_eastMoney.insert(u"0.000001"_s, eastMoneyDays());
        m_tencent.insert(u"hk00700"_s, FixtureReply::withBody("busy", 503));
        m_eastMoney.insert(u"116.00700"_s, FixtureReply::json(R"({"rc":0,"data":null})"));
        TencentPrimaryKLineProvider primary = tencent();

        // Loads of several stocks at once, as the detail pages make them.
        QCoro::Task<KLineSeries> first = primary.fetchKLineSeries(stock(u"600519"_s), StockChartPeriod::day);
        QCoro::Task<KLineSeries> second =
            primary.fetchKLineSeries(stock(u"000001"_s, StockMarket::shenzhen), StockChartPeriod::day);
        QCoro::Task<KLineSeries> third =
            primary.fetchKLineSeries(stock(u"00700"_s, StockMarket::hongKong), StockChartPeriod::day);
        const Result<KLineSeries> failing = fixture::waitForResult(std::move(third));
        const Result<KLineSeries> fromEastMoney = fixture::waitForResult(std::move(second));
        const Result<KLineSeries> fromTencent = fixture::waitForResult(std::move(first));
        QCOMPARE(fromTencent.value().source, QuoteSource::tencent);
        QCOMPARE(fromEastMoney.value().source, QuoteSource::eastMoney);
        QCOMPARE(errornames::of(failing.error()), u"missingData"_s);
        // Three Tencent requests, one per stock, but only two to East Money, since the stock
        // Tencent served never falls back.
        QCOMPARE(m_server.requestsTo(tencentPath).size(), 3);
        QCOMPARE(m_server.requestsTo(eastMoneyPath).size(), 2);
    }

    // No fixture is registered, so both services answer 404. The code, containing a comma, an
    // ampersand and a hash, is uppercased and must stay inside one query value. Tencent still sees
    // only param, and East Money only its 8 keys, with the code inside secid after the 1. prefix.
    void codesCannotChangeTheRequest()
    {
        TencentPrimaryKLineProvider primary = tencent();
        const Result<KLineSeries> result = fetch(primary, stock(u"600519,week&x=1#y"_s), StockChartPeriod::day);
        QCOMPARE(errornames::of(result.error()), u"invalidResponse"_s); // both answered 404

        const QList<FixtureRequest> received = m_server.requests();
        QCOMPARE(received.size(), 2);
        QCOMPARE(received[0].path, tencentPath);
        QCOMPARE(received[0].queryKeys(), QStringList{u"param"_s});
        QCOMPARE(received[0].queryValue(u"param"), u"sh600519,WEEK&X=1#Y,day,,,180,qfq"_s);
        QCOMPARE(received[1].path, eastMoneyPath);
        QCOMPARE(received[1].queryValue(u"secid"), u"1.600519,WEEK&X=1#Y"_s);
        QCOMPARE(received[1].queryKeys().size(), 8);
    }

    // The market stored on the stock decides the prefixes: 000001 stored as Shanghai is asked for
    // as sh000001, and 123456 stored as Hong Kong becomes secid 116.123456.
    void storedMarketIsHonoured()
    {
        m_tencent.insert(u"sh000001"_s, tencentDays(u"sh000001"_s));
        m_eastMoney.insert(u"116.123456"_s, eastMoneyDays());
        TencentPrimaryKLineProvider primary = tencent();
        QCOMPARE(fetch(primary, stock(u"000001"_s, StockMarket::shanghai), StockChartPeriod::day).value().source,
                 QuoteSource::tencent);
        QCOMPARE(fetch(*eastMoney(), stock(u"123456"_s, StockMarket::hongKong), StockChartPeriod::day).value().source,
                 QuoteSource::eastMoney);
        QCOMPARE(m_server.requestsTo(tencentPath).first().queryValue(u"param"), u"sh000001,day,,,180,qfq"_s);
        QCOMPARE(m_server.requestsTo(eastMoneyPath).first().queryValue(u"secid"), u"116.123456"_s);
    }

    // The provider is destroyed when the lambda returns, while its fetch still waits on a Tencent
    // reply delayed by 50 ms. The task must still finish through the East Money fallback, so the
    // coroutine cannot depend on the provider object staying alive.
    void providerMayGoAwayMidFetch()
    {
        FixtureReply late = FixtureReply::withBody("busy", 500);
        late.delay = 50ms;
        m_tencent.insert(u"sh600519"_s, late);
        m_eastMoney.insert(u"1.600519"_s, eastMoneyDays());
        QCoro::Task<KLineSeries> task = [&] {
            TencentPrimaryKLineProvider primary = tencent();
            return primary.fetchKLineSeries(stock(u"600519"_s), StockChartPeriod::day);
        }();
        const Result<KLineSeries> result = fixture::waitForResult(std::move(task));
        QVERIFY2(result.hasValue(), qPrintable(result.errorMessage()));
        QCOMPARE(result.value().source, QuoteSource::eastMoney);
    }
};

QTEST_GUILESS_MAIN(TestKLineProviders)
#include "tst_KLineProviders.moc"
