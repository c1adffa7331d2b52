/*
 * Tests TencentIntradayProvider against a local fixture server that answers a minute endpoint and
 * a trends endpoint. Each stock first asks the minute endpoint. In the failing cases tried here
 * (bad JSON, error code, too few minutes, an unexpected shape, HTTP errors, an unusable base
 * address) it then asks the trends endpoint. If that also fails, the trends error becomes the
 * stock's result. `fetchAllIntradaySeries` returns a per-stock Result keyed by stock id, so one
 * stock's failure leaves the others intact. Tests fill `m_tencent` and `m_eastMoney` with replies
 * keyed by request code, fetch, then inspect the requests the server recorded.
 */
#include "marketdata/providers/TencentIntradayProvider.h"

#include "support/AwaitTask.h"
#include "support/ChartReplyBodies.h"
#include "support/ChartServicesTest.h"
#include "support/ErrorNames.h"

#include <QTest>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

// Lets FixtureReply be stored in a QTest data column.
Q_DECLARE_METATYPE(FixtureReply)

namespace {

using fixture::stock;

const QString minutePath = u"/appstock/app/minute/query"_s;
const QString trendsPath = u"/api/qt/stock/trends2/get"_s;

// A full day defaults to 240 minute lines; tests pass a count of one to make the reply too short.
FixtureReply tencentDay(const QString &symbol, int minutes = 240)
{
    return FixtureReply::json(
        chartreplies::tencentMinuteBody(symbol, u"20240105"_s, chartreplies::tencentMinuteLines(minutes)));
}

// The fallback reply defaults to 241 lines; a single line is refused.
FixtureReply eastMoneyDay(int minutes = 241)
{
    return FixtureReply::json(
        chartreplies::eastMoneyTrendBody(chartreplies::eastMoneyTrendLines(u"2024-01-05"_s, minutes)));
}

/// The Tencent symbol a minute request asks for.
QString minuteCode(const FixtureRequest &request)
{
    return request.queryValue(u"code");
}

} // namespace

class TestTencentIntradayProvider : public ChartServicesTest
{
    Q_OBJECT

public:
    // Hands the fixture base both paths and `minuteCode`.
    TestTencentIntradayProvider()
        : ChartServicesTest(minutePath, minuteCode, trendsPath)
    {
    }

private:
    // Each call builds a new provider on the shared network manager and the fixture endpoints.
    // Tests shorten the first timeout when the minute reply is bad and the second when the trends
    // reply is.
    TencentIntradayProvider provider(IntradayTimeouts timeouts = {2s, 2s})
    {
        return TencentIntradayProvider(HttpClient(m_manager), endpoints(), timeouts);
    }

    // Waits for the coroutine to finish. A failure of the call as a whole aborts the run, because
    // per-stock failures are expected to sit inside the map.
    IntradayResults fetchAll(const QList<Stock> &stocks, IntradayTimeouts timeouts = {2s, 2s})
    {
        TencentIntradayProvider intraday = provider(timeouts);
        Result<IntradayResults> results = fixture::waitForResult(intraday.fetchAllIntradaySeries(stocks));
        if (!results.hasValue())
            qFatal("fetchAllIntradaySeries failed as a whole");
        return results.value();
    }

    // Collects the values into a set, so the order of requests and repeated requests do not
    // matter.
    QSet<QString> askedFor(const QString &path, QStringView key) const
    {
        QSet<QString> values;
        for (const FixtureRequest &request : m_server.requestsTo(path))
            values.insert(request.queryValue(key));
        return values;
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_server.isListening());
        resetServices();
    }

    void minutesFromTencent()
    {
        m_tencent.insert(u"sh600519"_s, tencentDay(u"sh600519"_s));
        // The lower-case `aapl` is sent upper-cased as `usAAPL`; a two-minute US reply is accepted
        // where a one-minute reply is refused.
        m_tencent.insert(u"usAAPL"_s, tencentDay(u"usAAPL"_s, 2));
        const Stock moutai = stock(u"600519"_s);
        const Stock apple = stock(u"aapl"_s, StockMarket::unitedStates);

        const IntradayResults results = fetchAll({moutai, apple});
        QCOMPARE(results.size(), 2);
        QVERIFY2(results[moutai.id].hasValue(), qPrintable(results[moutai.id].errorMessage()));
        const IntradaySeries series = results[moutai.id].value();
        QCOMPARE(series.points.size(), 240);
        QCOMPARE(series.source, QuoteSource::tencent);
        QCOMPARE(series.symbol, u"600519"_s);
        QCOMPARE(series.tradingDate, u"20240105"_s);
        QVERIFY(results[apple.id].hasValue());
        QCOMPARE(results[apple.id].value().points.first().timestamp.toUTC(),
                 QDateTime(QDate(2024, 1, 5), QTime(14, 30), Qt::UTC));

        // With both minute replies good, the trends endpoint must not be asked.
        QVERIFY(m_server.requestsTo(trendsPath).isEmpty());
        const QList<FixtureRequest> received = m_server.requestsTo(minutePath);
        QCOMPARE(received.size(), 2);
        for (const FixtureRequest &request : received) {
            QCOMPARE(request.method, QByteArray("GET"));
            QCOMPARE(request.queryKeys(), QStringList{u"code"_s});
            QCOMPARE(request.header("Referer"), fixture::tencentReferer);
            QCOMPARE(request.header("Cache-Control"), QByteArray("no-cache"));
        }
        // The two requests may arrive in either order, so either position may hold the Shanghai
        // code.
        QVERIFY(received[0].target == "/appstock/app/minute/query?code=sh600519"
                || received[1].target == "/appstock/app/minute/query?code=sh600519");
    }

    void anyTencentFailureAsksEastMoney_data()
    {
        QTest::addColumn<FixtureReply>("tencent");
        const QByteArray good =
            chartreplies::tencentMinuteBody(u"sh600519"_s, u"20240105"_s, chartreplies::tencentMinuteLines(240));
        QTest::newRow("not JSON") << FixtureReply::withBody("<html>busy</html>");
        QTest::newRow("code not 0") << FixtureReply::json(R"({"code":-1,"msg":"param error","data":{}})");
        QTest::newRow("one minute only") << tencentDay(u"sh600519"_s, 1);
        // Extra `qt` content under the code with an unexpected shape must also count as a failure.
        QTest::newRow("qt of another shape") << FixtureReply::json(
            chartreplies::tencentMinuteBody(u"sh600519"_s, u"20240105"_s, chartreplies::tencentMinuteLines(240),
                                            QJsonObject{{u"sh600519"_s, u"1700"_s}}));
    }

    void anyTencentFailureAsksEastMoney()
    {
        QFETCH(FixtureReply, tencent);
        m_tencent.insert(u"sh600519"_s, tencent);
        m_eastMoney.insert(u"1.600519"_s, eastMoneyDay());
        const Stock moutai = stock(u"600519"_s);

        const IntradayResults results = fetchAll({moutai}, {250ms, 2s});
        QVERIFY2(results[moutai.id].hasValue(), qPrintable(results[moutai.id].errorMessage()));
        QCOMPARE(results[moutai.id].value().source, QuoteSource::eastMoney);
        QCOMPARE(results[moutai.id].value().points.size(), 241);
        QCOMPARE(results[moutai.id].value().tradingDate, u"2024-01-05"_s);

        const QList<FixtureRequest> received = m_server.requestsTo(trendsPath);
        QCOMPARE(received.size(), 1);
        const FixtureRequest &request = received.first();
        // The `sh` market becomes secid prefix `1.`, and the field list and flags are sent in this
        // exact order.
        QCOMPARE(request.target,
                 QByteArray("/api/qt/stock/trends2/get?secid=1.600519"
                            "&fields1=f1,f2,f3,f4,f5,f6,f7,f8,f9,f10,f11,f12,f13"
                            "&fields2=f51,f52,f53,f54,f55,f56,f57,f58&ndays=1&iscr=0&iscca=0"));
        QCOMPARE(request.queryKeys(),
                 (QStringList{u"secid"_s, u"fields1"_s, u"fields2"_s, u"ndays"_s, u"iscr"_s, u"iscca"_s}));
        // The trends request carries neither header that the minute request sends.
        QVERIFY(request.header("Referer").isNull());
        QVERIFY(request.header("Cache-Control").isNull());
    }

    void eastMoneyErrorIsTheStocksError_data()
    {
        QTest::addColumn<FixtureReply>("eastMoney");
        QTest::addColumn<QString>("error");
        QTest::newRow("not JSON") << FixtureReply::withBody("rc=0") << u"json:dataCorrupted"_s;
        QTest::newRow("rc not 0") << FixtureReply::json(R"({"rc":102,"data":null})") << u"missingData"_s;
        QTest::newRow("data null") << FixtureReply::json(R"({"rc":0,"data":null})") << u"missingData"_s;
        QTest::newRow("one minute only") << eastMoneyDay(1) << u"missingData"_s;
    }

    void eastMoneyErrorIsTheStocksError()
    {
        QFETCH(FixtureReply, eastMoney);
        QFETCH(QString, error);
        // A one-minute reply forces the fallback, so the stock's error must be the trends
        // endpoint's error, not the minute endpoint's.
        m_tencent.insert(u"sh600519"_s, tencentDay(u"sh600519"_s, 1));
        m_eastMoney.insert(u"1.600519"_s, eastMoney);
        const Stock moutai = stock(u"600519"_s);

        const IntradayResults results = fetchAll({moutai}, {2s, 250ms});
        QCOMPARE(results.size(), 1);
        QCOMPARE(errornames::of(results[moutai.id].error()), error);
        QCOMPARE(m_server.requestsTo(minutePath).size(), 1);
        // Qt itself sends a request again when a kept-alive connection closes under it.
        QVERIFY(!m_server.requestsTo(trendsPath).isEmpty());
    }

    void oneStocksFailureLeavesTheOthers()
    {
        const Stock fromTencent = stock(u"600519"_s);
        const Stock fromEastMoney = stock(u"000001"_s, StockMarket::shenzhen);
        const Stock failing = stock(u"00700"_s, StockMarket::hongKong);
        // Chinese text as a US symbol cannot be turned into a code, so the stock fails with
        // unsupportedSymbol before any request.
        const Stock unresolvable = stock(u"贵州茅台"_s, StockMarket::unitedStates);
        m_tencent.insert(u"sh600519"_s, tencentDay(u"sh600519"_s));
        // The HTTP statuses 503 and 500 also lead to the trends endpoint; `sz` maps to secid
        // prefix `0.` and `hk` to `116.`.
        m_tencent.insert(u"sz000001"_s, FixtureReply::withBody("busy", 503));
        m_eastMoney.insert(u"0.000001"_s, eastMoneyDay());
        m_tencent.insert(u"hk00700"_s, FixtureReply::withBody("", 500));
        m_eastMoney.insert(u"116.00700"_s, FixtureReply::json(R"({"rc":0,"data":null})"));

        const IntradayResults results = fetchAll({fromTencent, fromEastMoney, failing, unresolvable});
        QCOMPARE(results.size(), 4);
        QCOMPARE(results[fromTencent.id].value().source, QuoteSource::tencent);
        QCOMPARE(results[fromEastMoney.id].value().source, QuoteSource::eastMoney);
        QCOMPARE(errornames::of(results[failing.id].error()), u"missingData"_s);
        QCOMPARE(errornames::of(results[unresolvable.id].error()), u"unsupportedSymbol"_s);
        QCOMPARE(results[unresolvable.id].errorMessage(), u"无法识别股票代码：贵州茅台"_s);
        // Three stocks asked Tencent, two of them East Money; the unresolvable one asked nobody.
        QCOMPARE(m_server.requests().size(), 5);
        QCOMPARE(askedFor(minutePath, u"code"), (QSet<QString>{u"sh600519"_s, u"sz000001"_s, u"hk00700"_s}));
        QCOMPARE(askedFor(trendsPath, u"secid"), (QSet<QString>{u"0.000001"_s, u"116.00700"_s}));
    }

    void emptyListAsksNothing()
    {
        // An empty stock list gives an empty map and sends nothing.
        QVERIFY(fetchAll({}).isEmpty());
        QVERIFY(m_server.requests().isEmpty());
    }

    void storedMarketIsHonoured()
    {
        m_tencent.insert(u"sh000001"_s, tencentDay(u"sh000001"_s));
        // Code `000001` goes out as `sh000001` because the stored market decides the prefix; the
        // same digits stored as Shenzhen become `sz000001` above.
        const Stock index = stock(u"000001"_s, StockMarket::shanghai);
        QVERIFY(fetchAll({index})[index.id].hasValue());
        QCOMPARE(m_server.requestsTo(minutePath).first().queryValue(u"code"), u"sh000001"_s);
    }

    void codesCannotChangeTheRequest()
    {
        // The odd characters are upper-cased and carried as one query value, so the server still
        // sees only the expected keys; with no reply set, both endpoints answer 404.
        const Stock odd = stock(u"600519&x=1#y/../z"_s);
        const IntradayResults results = fetchAll({odd});
        QCOMPARE(errornames::of(results[odd.id].error()), u"invalidResponse"_s); // both answered 404

        const QList<FixtureRequest> received = m_server.requests();
        QCOMPARE(received.size(), 2);
        QCOMPARE(received[0].path, minutePath);
        QCOMPARE(received[0].queryKeys(), QStringList{u"code"_s});
        QCOMPARE(received[0].queryValue(u"code"), u"sh600519&X=1#Y/../Z"_s);
        QCOMPARE(received[1].path, trendsPath);
        QCOMPARE(received[1].queryValue(u"secid"), u"1.600519&X=1#Y/../Z"_s);
        QCOMPARE(received[1].queryKeys().size(), 6);
    }

    void badBaseAddressAsksEastMoney()
    {
        m_eastMoney.insert(u"1.600519"_s, eastMoneyDay());
        MarketDataEndpoints badChart = endpoints();
        // A minute base address that cannot be parsed skips the minute request entirely and goes
        // straight to the trends endpoint.
        badChart.tencentChart = u"not a url"_s;
        TencentIntradayProvider intraday(HttpClient(m_manager), badChart);
        const Stock moutai = stock(u"600519"_s);
        const Result<IntradaySeries> result = fixture::waitForResult(intraday.fetchIntradaySeries(moutai));
        QVERIFY2(result.hasValue(), qPrintable(result.errorMessage()));
        QCOMPARE(result.value().source, QuoteSource::eastMoney);
        QVERIFY(m_server.requestsTo(minutePath).isEmpty());
    }

    void providerMayGoAwayMidFetch()
    {
        FixtureReply late = tencentDay(u"sh600519"_s);
        // The 50 ms delay makes the reply arrive after the provider is destroyed at the end of the
        // lambda; the task must still finish with a value.
        late.delay = 50ms;
        m_tencent.insert(u"sh600519"_s, late);
        const Stock moutai = stock(u"600519"_s);
        QCoro::Task<IntradayResults> task = [&] {
            auto intraday = std::make_unique<TencentIntradayProvider>(provider());
            return intraday->fetchAllIntradaySeries({moutai});
        }();
        const Result<IntradayResults> results = fixture::waitForResult(std::move(task));
        QVERIFY(results.hasValue());
        QVERIFY(results.value()[moutai.id].hasValue());
    }
};

QTEST_GUILESS_MAIN(TestTencentIntradayProvider)
#include "tst_TencentIntradayProvider.moc"
