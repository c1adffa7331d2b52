/*
 * Checks that TencentQuoteProvider asks a Tencent route "/q=<prefix><code>" for each stock and,
 * whenever that answer is unusable, asks an EastMoney-style JSON endpoint for the same stock by
 * secid. Every request goes to a local FixtureServer. Before each test, init clears its routes and
 * recorded requests and installs a handler that serves m_eastMoney by secid. Each test registers
 * replies, runs fetch() or its own provider, and then checks two things: the per-stock results
 * keyed by Stock id, and the exact requests the server recorded. A failing stock only fails its
 * own entry, so a fetch as a whole is expected to succeed.
 */
#include "marketdata/http/HttpError.h"
#include "marketdata/providers/TencentQuoteProvider.h"
#include "marketdata/records/JsonReplyError.h"
#include "marketdata/records/QuoteProviderError.h"
#include "support/AwaitTask.h"
#include "support/FixtureServer.h"
#include "support/ManualClock.h"
#include "support/QuoteReplies.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// Path of the EastMoney-style endpoint; any request recorded here means the provider fell back for
// some stock.
const QString quotePath = QStringLiteral("/api/qt/stock/get");
// The fields list the provider must send to EastMoney, compared character for character.
const QString emFields = QStringLiteral("f43,f44,f45,f46,f47,f48,f57,f58,f60,f86,f169,f170");

// Results are keyed by Stock id, so each call gets a fresh random id; two stocks with the same
// symbol still get separate entries.
Stock stock(const char *symbol, StockMarket market = StockMarket::shanghai)
{
    Stock s;
    s.id = QUuid::createUuid();
    s.symbol = QString::fromUtf8(symbol);
    s.name = s.symbol;
    s.market = market;
    return s;
}

/// Counts the replies it has handed out that have not finished yet: the requests the client
/// holds open, whether on the wire or queued inside Qt for a free connection.
class CountingNetworkAccessManager final : public QNetworkAccessManager
{
public:
    // Highest number of replies that were open at the same moment.
    int peakOpen() const { return m_peak; }

protected:
    // Every request the client makes passes through here, so counting at creation and decrementing
    // on finished tracks what the client holds open.
    QNetworkReply *createRequest(Operation operation, const QNetworkRequest &request, QIODevice *data) override
    {
        QNetworkReply *reply = QNetworkAccessManager::createRequest(operation, request, data);
        // Incrementing before the max includes the new reply in the peak: with five open, the
        // sixth request makes the peak 6.
        m_peak = std::max(m_peak, ++m_open);
        // The manager is the context object, so the counter lambda never outlives the counts it
        // changes.
        connect(reply, &QNetworkReply::finished, this, [this] { --m_open; });
        return reply;
    }

private:
    int m_open = 0;
    int m_peak = 0;
};

} // namespace

// Lets FixtureReply be used as a QTest data column.
Q_DECLARE_METATYPE(FixtureReply)

class TestTencentQuoteProvider : public QObject
{
    Q_OBJECT

private:
    QNetworkAccessManager m_manager;
    FixtureServer m_server;
    // Replies that the EastMoney handler serves, looked up by the secid query value; init empties
    // it.
    QHash<QString, FixtureReply> m_eastMoney; // by secid

    // Every base points at the fixture server. The sixth value is the one quotesFromTencent
    // expects as the Referer header of Tencent requests.
    MarketDataEndpoints endpoints() const
    {
        const QString base = m_server.baseUrl();
        return {base, base, base, base, base, QStringLiteral("https://finance.qq.com/")};
    }

    // The method is const but HttpClient takes a non-const manager, hence the cast. Both values of
    // QuoteTimeouts are 500 ms here.
    TencentQuoteProvider provider() const
    {
        return TencentQuoteProvider(HttpClient(const_cast<QNetworkAccessManager &>(m_manager)), endpoints(),
                                    QuoteTimeouts{500ms, 500ms});
    }

    // A whole-fetch failure aborts the run with qFatal, because every test here expects one result
    // per stock.
    QuoteResults fetch(const QList<Stock> &stocks)
    {
        TencentQuoteProvider quotes = provider();
        const auto result = fixture::waitForResult(quotes.fetchQuotes(stocks));
        if (!result.hasValue())
            qFatal("fetchQuotes failed as a whole");
        return result.value();
    }

    // Serves the symbol's Tencent route with a GB18030-encoded quote body.
    void serveTencent(const QString &symbol, const QString &code, const QString &name, double price)
    {
        m_server.setRoute(QStringLiteral("/q=") + symbol,
                          FixtureReply::gb18030(fixture::tencentQuoteText(symbol, code, name, price)));
    }

    // Only stored here; the handler installed in init serves it when a request carries this secid.
    void serveEastMoney(const QString &secid, FixtureReply reply) { m_eastMoney.insert(secid, std::move(reply)); }

private Q_SLOTS:
    // Routes, requests and EastMoney replies from the previous test are dropped before the handler
    // is reinstalled, so no test sees another's replies.
    void init()
    {
        QVERIFY(m_server.isListening());
        m_server.clearRoutes();
        m_server.clearRequests();
        m_eastMoney.clear();
        // A secid with no stored reply gets a 404, so an unexpected fallback fails the stock
        // instead of hanging.
        m_server.setHandler(quotePath, [this](const FixtureRequest &request) {
            return m_eastMoney.value(request.queryValue(u"secid"), FixtureReply::withBody("no such secid", 404));
        });
    }

    // The Shanghai quote is GB18030 and the Hong Kong one plain UTF-8; both must be read. The
    // stored market picks the "sh" or "hk" prefix.
    void quotesFromTencent()
    {
        serveTencent("sh600519", "600519", QStringLiteral("贵州茅台"), 1700.5);
        m_server.setRoute(QStringLiteral("/q=hk00700"),
                          FixtureReply::withBody(
                              fixture::tencentQuoteText("hk00700", "00700", QStringLiteral("腾讯控股"), 300).toUtf8()));
        const Stock maotai = stock("600519"), tencent = stock("00700", StockMarket::hongKong);

        const QuoteResults results = fetch({maotai, tencent});
        QCOMPARE(results.size(), 2);
        QVERIFY2(results[maotai.id].hasValue(), qPrintable(results[maotai.id].errorMessage()));
        QCOMPARE(results[maotai.id].value().name, QStringLiteral("贵州茅台"));
        QCOMPARE(results[maotai.id].value().price, 1700.5);
        QCOMPARE(results[maotai.id].value().source, QuoteSource::tencent);
        QVERIFY(results[tencent.id].hasValue());
        QCOMPARE(results[tencent.id].value().name, QStringLiteral("腾讯控股"));

        // The target is compared whole to show the symbol forms the path itself, with no query
        // string. The EastMoney endpoint must never be asked when Tencent succeeds.
        const auto received = m_server.requestsTo(QStringLiteral("/q=sh600519"));
        QCOMPARE(received.size(), 1);
        QCOMPARE(received.first().target, QByteArray("/q=sh600519"));
        QCOMPARE(received.first().header("Referer"), QByteArray("https://finance.qq.com/"));
        QVERIFY(m_server.requestsTo(quotePath).isEmpty());
    }

    // Each row is a Tencent body the provider must reject. That includes a zero or negative price,
    // so EastMoney is asked in every case.
    void anyTencentFailureAsksEastMoney_data()
    {
        QTest::addColumn<FixtureReply>("tencent");
        const QString good = fixture::tencentQuoteText("sh600519", "600519", QStringLiteral("贵州茅台"), 1700.5);
        QTest::newRow("no quotes in body") << FixtureReply::withBody("<html>busy</html>");
        QTest::newRow("single quote") << FixtureReply::withBody("v_sh600519=\"1~2;");
        QTest::newRow("neither UTF-8 nor GB18030") << FixtureReply::withBody("v_sh600519=\"1~\x81\x20~600519\";");
        // The fixture builds a quote with only the given field positions set and the given field
        // count; 34 fields are one short of the 35 the parser needs.
        QTest::newRow("too few fields") << FixtureReply::gb18030(
            fixture::tencentQuoteText("sh600519", {{3, "12"}}, 34));
        QTest::newRow("empty price") << FixtureReply::gb18030(fixture::tencentQuoteText("sh600519", {{3, ""}}, 50));
        QTest::newRow("nan price") << FixtureReply::gb18030(fixture::tencentQuoteText("sh600519", {{3, "nan"}}, 50));
        QTest::newRow("zero price: not traded yet")
            << FixtureReply::gb18030(fixture::tencentQuoteText("sh600519", "600519", QStringLiteral("贵州茅台"), 0));
        QTest::newRow("negative price") << FixtureReply::gb18030(
            fixture::tencentQuoteText("sh600519", "600519", QStringLiteral("贵州茅台"), -3));
    }

    // Shanghai stocks use secid prefix "1.". The fallback quote carries source eastMoney and its
    // own name, price and time.
    void anyTencentFailureAsksEastMoney()
    {
        QFETCH(FixtureReply, tencent);
        m_server.setRoute(QStringLiteral("/q=sh600519"), tencent);
        serveEastMoney(QStringLiteral("1.600519"),
                       FixtureReply::json(fixture::eastMoneyQuoteJson("600519", QStringLiteral("贵州茅台"), 1701)));
        const Stock maotai = stock("600519");

        const QuoteResults results = fetch({maotai});
        QVERIFY2(results[maotai.id].hasValue(), qPrintable(results[maotai.id].errorMessage()));
        const StockQuote quote = results[maotai.id].value();
        QCOMPARE(quote.source, QuoteSource::eastMoney);
        QCOMPARE(quote.price, 1701.0);
        QCOMPARE(quote.name, QStringLiteral("贵州茅台"));
        QCOMPARE(quote.updateTime, QDateTime::fromSecsSinceEpoch(1704438003, Qt::UTC));

        const auto received = m_server.requestsTo(quotePath);
        QCOMPARE(received.size(), 1);
        const FixtureRequest &request = received.first();
        // The whole target, the key order and the absence of a Referer header are checked on the
        // EastMoney request.
        QCOMPARE(request.target, "/api/qt/stock/get?secid=1.600519&invt=2&fltt=2&fields=" + emFields.toUtf8());
        QCOMPARE(request.queryKeys(), (QStringList{"secid", "invt", "fltt", "fields"}));
        QCOMPARE(request.header("Referer"), QByteArray());
    }

    // Pairs an EastMoney reply with the error text the stock must end with. A 400 status fails
    // even with a valid body. Null data and a missing f43 give the same missing-data text. A
    // string where f43 needs a number is a JSON type mismatch.
    void bothFailingKeepsEastMoneysError_data()
    {
        QTest::addColumn<FixtureReply>("eastMoney");
        QTest::addColumn<QString>("message");
        QTest::newRow("400 with valid JSON") << FixtureReply::json(fixture::eastMoneyQuoteJson("600519", "x", 1), 400)
                                             << QStringLiteral("行情响应格式无效");
        QTest::newRow("data null") << FixtureReply::json(R"({"data":null})") << QStringLiteral("行情接口未返回数据");
        QTest::newRow("no price") << FixtureReply::json(R"({"data":{"f57":"600519","f58":"贵州茅台"}})")
                                  << QStringLiteral("行情接口未返回数据");
        QTest::newRow("price as string") << FixtureReply::json(R"({"data":{"f43":"-"}})")
                                         << JsonReplyError(JsonReplyError::Kind::typeMismatch).message();
        QTest::newRow("not JSON") << FixtureReply::withBody("<html>")
                                  << JsonReplyError(JsonReplyError::Kind::dataCorrupted).message();
    }

    // Tencent always answers 500 here, so the message checked is the one from the EastMoney
    // attempt, not the Tencent one.
    void bothFailingKeepsEastMoneysError()
    {
        QFETCH(FixtureReply, eastMoney);
        QFETCH(QString, message);
        m_server.setRoute(QStringLiteral("/q=sh600519"), FixtureReply::withBody("oops", 500));
        serveEastMoney(QStringLiteral("1.600519"), eastMoney);
        const Stock maotai = stock("600519");

        const QuoteResults results = fetch({maotai});
        QVERIFY(!results[maotai.id].hasValue());
        QCOMPARE(results[maotai.id].errorMessage(), message);
    }

    // Four outcomes in one fetch. Maotai succeeds on Tencent. Ping An's Tencent connection closes,
    // so EastMoney (secid prefix "0.") answers. Apple fails on both (secid prefix "105."). A
    // Chinese name stored as a US symbol cannot be resolved. Each stock keeps its own result.
    void oneFailingStockAmongSucceeding()
    {
        serveTencent("sh600519", "600519", QStringLiteral("贵州茅台"), 1700);
        m_server.setRoute(QStringLiteral("/q=sz000001"), FixtureReply::failing(FixtureFailure::closeConnection));
        serveEastMoney(QStringLiteral("0.000001"),
                       FixtureReply::json(fixture::eastMoneyQuoteJson("000001", QStringLiteral("平安银行"), 10.5)));
        m_server.setRoute(QStringLiteral("/q=usAAPL"), FixtureReply::withBody("", 500));
        serveEastMoney(QStringLiteral("105.AAPL"), FixtureReply::json(R"({"data":null})"));
        const Stock maotai = stock("600519"), pingan = stock("000001", StockMarket::shenzhen),
                    apple = stock("AAPL", StockMarket::unitedStates),
                    unknown = stock("贵州茅台", StockMarket::unitedStates);

        const QuoteResults results = fetch({maotai, pingan, apple, unknown});
        QCOMPARE(results.size(), 4);
        QCOMPARE(results[maotai.id].value().source, QuoteSource::tencent);
        QCOMPARE(results[pingan.id].value().source, QuoteSource::eastMoney);
        QCOMPARE(results[pingan.id].value().price, 10.5);
        QCOMPARE(results[apple.id].errorAs<QuoteProviderError>()->kind(), QuoteProviderError::Kind::missingData);
        QCOMPARE(results[unknown.id].errorAs<QuoteProviderError>()->kind(),
                 QuoteProviderError::Kind::unsupportedSymbol);
        QCOMPARE(results[unknown.id].errorMessage(), QStringLiteral("无法识别股票代码：贵州茅台"));
        // The unresolvable stock asked nobody. (Qt sends a request once more when a connection
        // closes before any answer, so the closing route may be asked twice.)
        const QSet<QString> asked{QStringLiteral("/q=sh600519"), QStringLiteral("/q=sz000001"),
                                  QStringLiteral("/q=usAAPL"), quotePath};
        // Every recorded path must belong to a stock that could be resolved; a retried closed
        // connection may repeat a path but adds none.
        for (const FixtureRequest &request : m_server.requests())
            QVERIFY2(asked.contains(request.path), qPrintable(request.path));
        // One Tencent request for the stock that succeeded, and two EastMoney requests: one for
        // Ping An and one for Apple.
        QCOMPARE(m_server.requestsTo(QStringLiteral("/q=sh600519")).size(), 1);
        QCOMPARE(m_server.requestsTo(quotePath).size(), 2);
    }

    // The stock's lowercase letters reach the server uppercased, so the route is registered as
    // "&X=1#Y/../Q".
    void codesCannotChangeTheRequest()
    {
        // The code after a market prefix is taken as it stands; it must stay inside its path or value.
        const Stock odd = stock("600519&x=1#y/../q");
        m_server.setRoute(QStringLiteral("/q=sh600519&X=1#Y/../Q"),
                          FixtureReply::gb18030(fixture::tencentQuoteText("x", "600519", QStringLiteral("茅台"), 1)));
        QuoteResults results = fetch({odd});
        QVERIFY2(results[odd.id].hasValue(), qPrintable(results[odd.id].errorMessage()));
        QCOMPARE(m_server.requests().size(), 1);
        const FixtureRequest tencent = m_server.requests().first();
        // Every special character of the code is percent-encoded into the path, so the server
        // decodes it back to the route and sees no query.
        QCOMPARE(tencent.target, QByteArray("/q=sh600519%26X%3D1%23Y%2F..%2FQ"));
        QVERIFY(tencent.query.isEmpty());

        // Second round: Tencent fails, so the same code must arrive as the single secid value,
        // with the other keys unchanged.
        m_server.clearRequests();
        m_server.setRoute(QStringLiteral("/q=sh600519&X=1#Y/../Q"), FixtureReply::withBody("", 500));
        results = fetch({odd});
        QCOMPARE(m_server.requestsTo(quotePath).size(), 1);
        const FixtureRequest eastMoney = m_server.requestsTo(quotePath).first();
        QCOMPARE(eastMoney.queryKeys(), (QStringList{"secid", "invt", "fltt", "fields"}));
        QCOMPARE(eastMoney.queryValue(u"secid"), QStringLiteral("1.600519&X=1#Y/../Q"));
        QCOMPARE(eastMoney.queryValue(u"fields"), emFields);
    }

    // The stored market decides the prefix even where the code alone could mean another market. A
    // Hong Kong stock with a six-digit code still gets "hk" and secid prefix "116.". Exactly three
    // requests prove nothing else was tried.
    void storedMarketIsHonoured()
    {
        // The Shanghai composite index shares its code with a Shenzhen bank.
        const Stock index = stock("000001", StockMarket::shanghai);
        serveTencent("sh000001", "000001", QStringLiteral("上证指数"), 3000);
        m_server.setRoute(QStringLiteral("/q=hk123456"), FixtureReply::withBody("", 500));
        serveEastMoney(QStringLiteral("116.123456"), FixtureReply::json(fixture::eastMoneyQuoteJson("123456", "x", 1)));
        const Stock hongKong = stock("123456", StockMarket::hongKong);

        const QuoteResults results = fetch({index, hongKong});
        QCOMPARE(results[index.id].value().name, QStringLiteral("上证指数"));
        QCOMPARE(results[hongKong.id].value().source, QuoteSource::eastMoney);
        QCOMPARE(m_server.requestsTo(QStringLiteral("/q=sh000001")).size(), 1);
        QCOMPARE(m_server.requestsTo(QStringLiteral("/q=hk123456")).size(), 1);
        QCOMPARE(m_server.requests().size(), 3);
    }

    // Tencent's time field (position 30) holds "--" and the EastMoney JSON has no time at all.
    // Both quotes must then take the ManualClock's now.
    void missingTimesAreTheClocksNow()
    {
        const QDateTime now(QDate(2024, 3, 1), QTime(2, 0), Qt::UTC);
        m_server.setRoute(QStringLiteral("/q=sh600519"),
                          FixtureReply::gb18030(fixture::tencentQuoteText("sh600519", {{3, "1700"}, {30, "--"}}, 50)));
        m_server.setRoute(QStringLiteral("/q=sz000001"), FixtureReply::withBody("", 500));
        serveEastMoney(QStringLiteral("0.000001"), FixtureReply::json(R"({"data":{"f43":10.5}})"));
        const Stock maotai = stock("600519"), pingan = stock("000001", StockMarket::shenzhen);

        TencentQuoteProvider quotes(HttpClient(m_manager), endpoints(), QuoteTimeouts{2s, 2s},
                                    std::make_shared<fixture::ManualClock>(now));
        const QuoteResults results = fixture::waitForResult(quotes.fetchQuotes({maotai, pingan})).value();
        QCOMPARE(results[maotai.id].value().source, QuoteSource::tencent);
        QCOMPARE(results[maotai.id].value().updateTime, now);
        QCOMPARE(results[pingan.id].value().source, QuoteSource::eastMoney);
        QCOMPARE(results[pingan.id].value().updateTime, now);
    }

    // The fallback answers any path: "/q=sh600007".mid(3) gives symbol "sh600007", and mid(2) of
    // that gives code "600007".
    void aLongListWaitsForFreeConnections()
    {
        // One manager has six connections to a host; the other stocks wait their turn rather
        // than all being requested at once (a list of 100 000 once took gigabytes).
        m_server.setFallback([](const FixtureRequest &request) {
            const QString symbol = request.path.mid(3);
            return FixtureReply::gb18030(fixture::tencentQuoteText(symbol, symbol.mid(2), symbol, 10));
        });
        QList<Stock> stocks;
        // Forty Shanghai stocks, 600000 to 600039.
        for (int i = 0; i < 40; ++i)
            stocks.append(stock(qPrintable(QString::number(600000 + i))));
        // A fresh manager, so the peak counts only this test's requests.
        CountingNetworkAccessManager manager;
        m_server.resetStatistics();

        TencentQuoteProvider quotes(HttpClient(manager), endpoints(), QuoteTimeouts{60s, 60s});
        const QuoteResults results = fixture::waitForResult(quotes.fetchQuotes(stocks)).value();
        QCOMPARE(results.size(), 40);
        for (const Stock &each : std::as_const(stocks))
            QVERIFY2(results[each.id].hasValue(), qPrintable(results[each.id].errorMessage()));
        // The peak must equal the client's connection count: requests are held back until a
        // connection frees up, yet all connections do get used.
        QCOMPARE(manager.peakOpen(), HttpClient(manager).connectionCount());
        QVERIFY(m_server.peakRequestsInFlight() <= HttpClient(manager).connectionCount());
        QCOMPARE(m_server.requests().size(), 40);
    }

    // An empty list gives empty results. The short wait lets any stray request reach the server
    // before the check.
    void emptyListAsksNothing()
    {
        QVERIFY(fetch({}).isEmpty());
        QTest::qWait(10);
        QVERIFY(m_server.requests().isEmpty());
    }

    // Unparsable bases for both services turn into invalidResponse for the stock, without a single
    // request.
    void unusableBaseAddressIsInvalidResponse()
    {
        MarketDataEndpoints broken = endpoints();
        broken.tencentQuote = QStringLiteral("not a url");
        broken.eastMoneyQuote = QStringLiteral("http://");
        TencentQuoteProvider quotes(HttpClient(m_manager), broken);
        const Stock maotai = stock("600519");
        const auto result = fixture::waitForResult(quotes.fetchQuotes({maotai}));
        QCOMPARE(result.value()[maotai.id].errorAs<QuoteProviderError>()->kind(),
                 QuoteProviderError::Kind::invalidResponse);
        QVERIFY(m_server.requests().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestTencentQuoteProvider)
#include "tst_TencentQuoteProvider.moc"
