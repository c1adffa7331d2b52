/*
 * Runs the quote and K-line providers over HTTPS against loopback fixture servers whose
 * certificates come from a certificate authority made for each run. Qt calls init before every
 * test, and init empties the shared trusted server's routes and request log and reinstalls the
 * good answers, so a test can overwrite a route without touching the next one. The provider
 * helpers block until their task finishes. getError instead drives HttpClient directly and stops
 * the run unless the call fails with an HttpError. The two services answer with different prices
 * and K-line lengths, so a result shows which service answered.
 */
#include "marketdata/http/HttpClient.h"
#include "marketdata/http/HttpError.h"
#include "marketdata/providers/EastMoneyKLineProvider.h"
#include "marketdata/providers/TencentPrimaryKLineProvider.h"
#include "marketdata/providers/TencentQuoteProvider.h"

#include "support/AwaitTask.h"
#include "support/ChartReplyBodies.h"
#include "support/FixtureServer.h"
#include "support/QuoteReplies.h"
#include "support/TestCertificateAuthority.h"
#include "support/TrustingNetworkAccessManager.h"

#include <QTcpServer>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using Certificate = TestCertificateAuthority::ServerCertificate;

Q_DECLARE_METATYPE(TestCertificateAuthority::ServerCertificate)

namespace {

// Paths the providers request. serveGoodAnswers installs a reply at each one, and the tests count
// requests per path to tell which service was asked.
const QString eastMoneyQuotePath = u"/api/qt/stock/get"_s;
const QString tencentKLinePath = u"/appstock/app/fqkline/get"_s;
const QString eastMoneyKLinePath = u"/api/qt/stock/kline/get"_s;

Stock maotai()
{
    // Each call makes a new id, so a caller that looks a result up by id must keep the instance it
    // passed in, as fetchQuote does.
    return Stock{QUuid::createUuid(), u"600519"_s, u"600519"_s, StockMarket::shanghai, 0, 0};
}

/// The Tencent services at one server and the East Money ones at another.
MarketDataEndpoints endpoints(const FixtureServer &tencent, const FixtureServer &eastMoney)
{
    // The sixth address is a fixed public URL that neither fixture serves.
    return {tencent.baseUrl(),   tencent.baseUrl(),   tencent.baseUrl(),
            eastMoney.baseUrl(), eastMoney.baseUrl(), u"https://finance.qq.com/"_s};
}

} // namespace

// The market-data services over TLS, as the default endpoints are reached: a certificate
// authority made for this run, trusted by the test's network manager alone, and loopback
// HTTPS servers presenting good and bad certificates.
class TestHttpsServices : public QObject
{
    Q_OBJECT

private:
    // Declared first because members are built in declaration order, and the manager and server
    // below read their configurations from it.
    TestCertificateAuthority m_authority;
    TrustingNetworkAccessManager m_manager{m_authority.clientConfiguration()};
    FixtureServer m_server{m_authority.serverConfiguration(Certificate::trusted)};

    // Sends one GET through HttpClient and returns the HttpError it fails with. A success or any
    // other error type stops the whole run with qFatal, since every caller expects this exact
    // failure. The timeout defaults to 10s, and the stall tests shorten it to 300ms.
    HttpError getError(QNetworkAccessManager &manager, const QString &url, std::chrono::milliseconds timeout = 10s)
    {
        HttpRequest request;
        request.url = QUrl(url);
        request.timeout = timeout;
        const Result<HttpResponse> result = fixture::waitForResult(HttpClient(manager).get(request));
        if (result.hasValue())
            qFatal("%s answered with status %d", qPrintable(url), result.value().statusCode);
        const std::optional<HttpError> error = result.errorAs<HttpError>();
        if (!error)
            qFatal("%s failed with something other than an HttpError", qPrintable(url));
        return *error;
    }

    // Installs answers on all four paths. The Tencent quote is priced 1700.5 and East Money's
    // 1701, and the K-lines hold 30 and 20 days from 2024-01-01, so a result's price or length
    // names its source.
    void serveGoodAnswers(FixtureServer &server)
    {
        server.setRoute(
            u"/q=sh600519"_s,
            FixtureReply::gb18030(fixture::tencentQuoteText(u"sh600519"_s, u"600519"_s, u"贵州茅台"_s, 1700.5)));
        server.setRoute(eastMoneyQuotePath,
                        FixtureReply::json(fixture::eastMoneyQuoteJson(u"600519"_s, u"贵州茅台"_s, 1701)));
        server.setRoute(tencentKLinePath,
                        FixtureReply::json(chartreplies::tencentKLineBody(
                            u"sh600519"_s, {{u"qfqday"_s, chartreplies::tencentKLineDays(QDate(2024, 1, 1), 30)}})));
        server.setRoute(eastMoneyKLinePath,
                        FixtureReply::json(
                            chartreplies::eastMoneyKLineBody(chartreplies::eastMoneyKLineDays(QDate(2024, 1, 1), 20))));
    }

    // Runs a one-stock batch and returns that stock's entry. Only a failure of the whole batch is
    // fatal, so a per-stock error comes back for the test to inspect.
    Result<StockQuote> fetchQuote(const MarketDataEndpoints &at)
    {
        const Stock stock = maotai();
        TencentQuoteProvider provider(HttpClient(m_manager), at);
        const auto results = fixture::waitForResult(provider.fetchQuotes({stock}));
        if (!results.hasValue())
            qFatal("fetchQuotes failed as a whole");
        return results.value().value(stock.id);
    }

    Result<KLineSeries> fetchKLine(const MarketDataEndpoints &at)
    {
        // Tencent is the primary provider, and it is given an East Money provider on the same
        // manager and endpoints as its fallback.
        TencentPrimaryKLineProvider provider(HttpClient(m_manager), at,
                                             std::make_shared<EastMoneyKLineProvider>(HttpClient(m_manager), at));
        return fixture::waitForResult(provider.fetchKLineSeries(maotai(), StockChartPeriod::day));
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_server.isListening()); }

    void init()
    {
        m_server.clearRoutes();
        m_server.clearRequests();
        serveGoodAnswers(m_server);
    }

    void aQuoteAndAKLineArriveThroughTheTrustedAuthority()
    {
        // Makes sure the run really goes over HTTPS to loopback.
        QVERIFY(m_server.baseUrl().startsWith(u"https://127.0.0.1:"));
        const Result<StockQuote> quote = fetchQuote(endpoints(m_server, m_server));
        QVERIFY2(quote.hasValue(), qPrintable(quote.errorMessage()));
        QCOMPARE(quote.value().source, QuoteSource::tencent);
        QCOMPARE(quote.value().name, u"贵州茅台"_s);
        QCOMPARE(quote.value().price, 1700.5);

        const Result<KLineSeries> kline = fetchKLine(endpoints(m_server, m_server));
        QVERIFY2(kline.hasValue(), qPrintable(kline.errorMessage()));
        QCOMPARE(kline.value().source, QuoteSource::tencent);
        QCOMPARE(kline.value().points.size(), 30);

        // One request per Tencent path and none to East Money shows the primary answered on its
        // first try with no fallback.
        QCOMPARE(m_server.requestsTo(u"/q=sh600519"_s).size(), 1);
        QCOMPARE(m_server.requestsTo(tencentKLinePath).size(), 1);
        QVERIFY(m_server.requestsTo(eastMoneyQuotePath).isEmpty());
        QVERIFY(m_server.requestsTo(eastMoneyKLinePath).isEmpty());
    }

    void theAuthorityIsTrustedByTheTestsConfigurationOnly()
    {
        // A manager as the program makes it trusts the system's roots, which never hold ours.
        QNetworkAccessManager ordinary;
        const HttpError error = getError(ordinary, m_server.baseUrl() + u"/q=sh600519"_s);
        QCOMPARE(error.kind(), HttpError::Kind::network);
        // The server logged nothing, so the handshake failed before any HTTP request was sent.
        QVERIFY(m_server.requests().isEmpty());
    }

    void anUntrustedCertificateFailsAndTheFallbackAnswers_data()
    {
        QTest::addColumn<Certificate>("certificate");
        QTest::addColumn<QString>("reason"); // in Qt's description, so each fails for its own fault
        QTest::newRow("self-signed") << Certificate::selfSigned << u"self-signed"_s;
        QTest::newRow("expired") << Certificate::expired << u"expired"_s;
        QTest::newRow("for another host") << Certificate::otherHost << u"host name did not match"_s;
    }

    void anUntrustedCertificateFailsAndTheFallbackAnswers()
    {
        QFETCH(Certificate, certificate);
        QFETCH(QString, reason);
        // A second server that lives only for this row, presenting the row's certificate from the
        // same authority.
        FixtureServer untrusted(m_authority.serverConfiguration(certificate));
        QVERIFY(untrusted.isListening());
        serveGoodAnswers(untrusted);

        const HttpError error = getError(m_manager, untrusted.baseUrl() + u"/q=sh600519"_s);
        QCOMPARE(error.kind(), HttpError::Kind::network);
        QCOMPARE(error.message(), u"网络连接出错。"_s);
        // The detail carries Qt's TLS error text, matched case-insensitively against the row's
        // reason.
        QVERIFY2(error.detail().contains(reason, Qt::CaseInsensitive), qPrintable(error.detail()));

        // Tencent behind the bad certificate, East Money behind the good one.
        const MarketDataEndpoints at = endpoints(untrusted, m_server);
        // Both the quote and the K-line fall back to East Money: price 1701 and 20 points, not
        // Tencent's 1700.5 and 30.
        const Result<StockQuote> quote = fetchQuote(at);
        QVERIFY2(quote.hasValue(), qPrintable(quote.errorMessage()));
        QCOMPARE(quote.value().source, QuoteSource::eastMoney);
        QCOMPARE(quote.value().price, 1701.0);

        const Result<KLineSeries> kline = fetchKLine(at);
        QVERIFY2(kline.hasValue(), qPrintable(kline.errorMessage()));
        QCOMPARE(kline.value().source, QuoteSource::eastMoney);
        QCOMPARE(kline.value().points.size(), 20);

        // Not a byte of a request crossed the refused connections.
        QVERIFY(untrusted.requests().isEmpty());
    }

    void bothBehindBadCertificatesFailWithTheNetworkMessage()
    {
        FixtureServer untrusted(m_authority.serverConfiguration(Certificate::selfSigned));
        serveGoodAnswers(untrusted);
        // Both services point at the same bad server, so no fallback can succeed and the whole
        // quote fails with the network message.
        const Result<StockQuote> quote = fetchQuote(endpoints(untrusted, untrusted));
        QVERIFY(!quote.hasValue());
        QCOMPARE(quote.errorMessage(), u"网络连接出错。"_s);
    }

    void aStalledHandshakeTimesOut()
    {
        // Accepts the connection and never says a word: the client's hello goes unanswered.
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        const HttpError error =
            getError(m_manager, u"https://127.0.0.1:%1/q=sh600519"_s.arg(silent.serverPort()), 300ms);
        QCOMPARE(error.kind(), HttpError::Kind::timedOut);
    }

    void aStalledReplyOverTlsTimesOut()
    {
        // Overrides the good answer for this test only, and init restores it.
        m_server.setRoute(u"/q=sh600519"_s, FixtureReply::failing(FixtureFailure::neverAnswer));
        const HttpError error = getError(m_manager, m_server.baseUrl() + u"/q=sh600519"_s, 300ms);
        QCOMPARE(error.kind(), HttpError::Kind::timedOut);
        // One logged request shows the handshake succeeded and the stall came after it.
        QCOMPARE(m_server.requestsTo(u"/q=sh600519"_s).size(), 1);
    }

    void aRedirectToPlainHttpIsNotFollowed()
    {
        // Built with no server configuration, unlike the servers made from the authority.
        FixtureServer plain;
        serveGoodAnswers(plain);
        FixtureReply redirect = FixtureReply::withBody("moved", 302);
        redirect.headers.append({"Location", (plain.baseUrl() + u"/q=sh600519"_s).toUtf8()});
        m_server.setRoute(u"/q=sh600519"_s, redirect);

        const HttpError error = getError(m_manager, m_server.baseUrl() + u"/q=sh600519"_s);
        QCOMPARE(error.kind(), HttpError::Kind::network);
        // The plain server logged nothing, so the client refused the redirect instead of following
        // it.
        QVERIFY(plain.requests().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestHttpsServices)
#include "tst_HttpsServices.moc"
