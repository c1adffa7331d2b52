// The three providers that ask Tencent first and East Money after it, driven through one table
// of the ways a request can fail: every Tencent failure hands the stock to East Money, and when
// East Money fails as well its error is the stock's.

#include "marketdata/providers/EastMoneyKLineProvider.h"
#include "marketdata/providers/TencentIntradayProvider.h"
#include "marketdata/providers/TencentPrimaryKLineProvider.h"
#include "marketdata/providers/TencentQuoteProvider.h"

#include "support/AwaitTask.h"
#include "support/ChartReplyBodies.h"
#include "support/ErrorNames.h"
#include "support/FixtureServer.h"
#include "support/ManualHttpTimers.h"
#include "support/QuoteReplies.h"

#include <QNetworkAccessManager>
#include <QTest>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

// The three providers that every fallback row is run against.
enum class Provider { quotes, intraday, kLines };

/// The paths of one provider's two services and a good reply of each for 600519.
struct Services
{
    QString tencentPath;
    FixtureReply tencent;
    QString eastMoneyPath;
    FixtureReply eastMoney;
};

Services servicesOf(Provider provider)
{
    switch (provider) {
    case Provider::quotes:
        // Tencent's quote service answers in GB18030 text, East Money's in JSON.
        return {u"/q=sh600519"_s,
                FixtureReply::gb18030(fixture::tencentQuoteText(u"sh600519"_s, u"600519"_s, u"贵州茅台"_s, 1700)),
                u"/api/qt/stock/get"_s,
                FixtureReply::json(fixture::eastMoneyQuoteJson(u"600519"_s, u"贵州茅台"_s, 1701))};
    case Provider::intraday:
        return {u"/appstock/app/minute/query"_s,
                FixtureReply::json(chartreplies::tencentMinuteBody(u"sh600519"_s, u"20240105"_s,
                                                                   chartreplies::tencentMinuteLines(240))),
                u"/api/qt/stock/trends2/get"_s,
                FixtureReply::json(
                    chartreplies::eastMoneyTrendBody(chartreplies::eastMoneyTrendLines(u"2024-01-05"_s, 241)))};
    case Provider::kLines:
        // Both K-line replies hold 180 days starting 2024-01-01; Tencent's are keyed "qfqday".
        return {u"/appstock/app/fqkline/get"_s,
                FixtureReply::json(chartreplies::tencentKLineBody(
                    u"sh600519"_s, {{u"qfqday"_s, chartreplies::tencentKLineDays(QDate(2024, 1, 1), 180)}})),
                u"/api/qt/stock/kline/get"_s,
                FixtureReply::json(
                    chartreplies::eastMoneyKLineBody(chartreplies::eastMoneyKLineDays(QDate(2024, 1, 1), 180)))};
    }
    // Every enumerator returns above, so this only tells the compiler the end of the function
    // cannot be reached.
    Q_UNREACHABLE();
}

// Takes the reply by value and returns a changed copy, so the good reply a row starts from stays
// untouched and can be reused.
FixtureReply withStatus(FixtureReply reply, int status)
{
    reply.status = status;
    return reply;
}

FixtureReply delayed(FixtureReply reply, std::chrono::milliseconds delay)
{
    reply.delay = delay;
    return reply;
}

/// The body a byte at a time: never idle, yet far slower than any deadline of these tests.
FixtureReply trickled(FixtureReply reply)
{
    reply.trickle = 50ms;
    return reply;
}

// Replies of this kind do not depend on the service's good reply.
FixtureReply failing(FixtureFailure failure)
{
    return FixtureReply::failing(failure);
}

/// The idle limit of the service that is meant to fail, and the other's. Limits pass only
/// where a row says so, once the server holds the request.
constexpr auto shortLimit = 250ms;
constexpr auto ampleLimit = 5s;
// Long enough that the server still holds the late reply when the test fires the idle limit as the
// request arrives.
constexpr auto lateBy = 1500ms;

/// The failures every service can meet, each made from the service's own good reply, with the
/// limit of the failing service that passes while the server holds its request.
struct Failure
{
    // Q_DECLARE_METATYPE and QFETCH need a default-constructible type.
    Failure() = default;
    // Not explicit, so in addRows' list a lambda alone, or a braced lambda and role, converts
    // straight into a row's Failure.
    template<typename MakeReply>
    Failure(MakeReply makeReply, std::optional<HttpTimerRole> passes = std::nullopt)
        : reply(std::move(makeReply))
        , passes(passes)
    {
    }

    // Builds the failing reply from the service's good one.
    std::function<FixtureReply(const FixtureReply &good)> reply;
    // The limit the test fires when the server receives a request; when empty, nothing is fired
    // and the failure has to end the request by itself.
    std::optional<HttpTimerRole> passes;
};

// How much time to fire for a role: the request's own timeout for idle, and whatever
// HttpRequest::effectiveDeadline derives from a 250 ms timeout for the deadline, so the test
// follows that derivation instead of repeating it.
std::chrono::milliseconds shortLimitOf(HttpTimerRole role)
{
    HttpRequest request;
    request.timeout = shortLimit;
    return role == HttpTimerRole::idle ? request.timeout : request.effectiveDeadline();
}

} // namespace

// Lets both types be data columns and be fetched with QFETCH.
Q_DECLARE_METATYPE(Provider)
Q_DECLARE_METATYPE(Failure)

class TestProviderFallbacks : public QObject
{
    Q_OBJECT

private:
    QNetworkAccessManager m_manager;
    FixtureServer m_server;
    // The manual timers handed to every HttpClient a test builds; init replaces them so timers
    // fired in one row cannot reach the next.
    std::shared_ptr<ManualHttpTimers> m_timers;
    /// What a test connects to the server lives as long as the test.
    std::unique_ptr<QObject> m_testScope;

    MarketDataEndpoints endpoints() const
    {
        // The five addresses all point at the fixture server, so services are told apart only by
        // path; the sixth field takes the referer value.
        const QString base = m_server.baseUrl();
        return {base, base, base, base, base, u"https://finance.qq.com/"_s};
    }

    /// The source of the stock's data, or its error.
    Result<QuoteSource> fetch(Provider provider, FallbackTimeouts limits)
    {
        // A fresh id each call; the quote provider's batch result is keyed by stock id.
        const Stock stock{QUuid::createUuid(), u"600519"_s, u"600519"_s, StockMarket::shanghai, 0, 0};
        const HttpClient client(m_manager, m_timers);
        // Turns any provider's result into either its source or the same error, so the three
        // providers can be checked alike.
        const auto sourceOf = [](const auto &result) -> Result<QuoteSource> {
            return result.hasValue() ? Result<QuoteSource>(result.value().source) : Result<QuoteSource>(result.error());
        };
        switch (provider) {
        case Provider::quotes: {
            TencentQuoteProvider quotes(client, endpoints(), limits);
            // The batch result is unwrapped and this stock's entry taken, which carries that
            // stock's own value or error.
            return sourceOf(fixture::waitForResult(quotes.fetchQuotes({stock})).value().value(stock.id));
        }
        case Provider::intraday: {
            TencentIntradayProvider intraday(client, endpoints(), limits);
            return sourceOf(fixture::waitForResult(intraday.fetchIntradaySeries(stock)));
        }
        case Provider::kLines: {
            // The Tencent K-line provider gets an East Money provider as its fallback; each gets
            // its own limit from the pair.
            TencentPrimaryKLineProvider kLines(
                client, endpoints(), std::make_shared<EastMoneyKLineProvider>(client, endpoints(), limits.eastMoney),
                limits.tencent);
            return sourceOf(fixture::waitForResult(kLines.fetchKLineSeries(stock, StockChartPeriod::day)));
        }
        }
        Q_UNREACHABLE();
    }

    /// One row per provider and failure.
    static void addRows(const QList<std::pair<const char *, Failure>> &failures, const QList<const char *> &errors = {})
    {
        // Each failure is crossed with the three providers, giving three rows per failure, named
        // "provider: failure".
        const QList<std::pair<const char *, Provider>> providers{
            {"quotes", Provider::quotes}, {"intraday", Provider::intraday}, {"K-lines", Provider::kLines}};
        for (const auto &[providerName, provider] : providers) {
            for (qsizetype i = 0; i < failures.size(); ++i) {
                QTestData &row = QTest::addRow("%s: %s", providerName, failures[i].first)
                    << provider << failures[i].second;
                // When given, errors is read by the same index as failures and must be at least as
                // long.
                if (!errors.isEmpty())
                    row << QString::fromLatin1(errors[i]);
            }
        }
    }

private Q_SLOTS:
    // Runs before every row: clearing routes and requests keeps the counts checked to this row
    // alone, and replacing m_testScope drops the previous row's requestReceived connection.
    void init()
    {
        QVERIFY(m_server.isListening());
        m_server.clearRoutes();
        m_server.clearRequests();
        m_timers = std::make_shared<ManualHttpTimers>();
        m_testScope = std::make_unique<QObject>();
    }

    /// Sets up the failing service's route and lets its limit pass if the failure says so.
    void serveFailure(const QString &path, const Failure &failure, const FixtureReply &good)
    {
        m_server.setRoute(path, failure.reply(good));
        // The lambda fires on every request the server receives, including the other service's;
        // the tests count on that service's ample limit to keep those firings from ending it.
        if (const std::optional<HttpTimerRole> role = failure.passes)
            connect(&m_server, &FixtureServer::requestReceived, m_testScope.get(),
                    [this, role] { m_timers->fire(*role, shortLimitOf(*role)); });
    }

    void anyTencentFailureAsksEastMoney_data()
    {
        QTest::addColumn<Provider>("provider");
        QTest::addColumn<Failure>("failure");
        // Only the two timed rows carry a role; the others end the request on their own.
        addRows({
            {"status 500", [](const FixtureReply &good) { return withStatus(good, 500); }},
            {"status 404", [](const FixtureReply &good) { return withStatus(good, 404); }},
            {"not HTTP", [](const FixtureReply &) { return failing(FixtureFailure::garbage); }},
            {"truncated body", [](const FixtureReply &) { return failing(FixtureFailure::truncatedBody); }},
            {"connection closed", [](const FixtureReply &) { return failing(FixtureFailure::closeConnection); }},
            {"slower than the idle limit",
             {[](const FixtureReply &good) { return delayed(good, lateBy); }, HttpTimerRole::idle}},
            {"trickling past the deadline",
             {[](const FixtureReply &good) { return trickled(good); }, HttpTimerRole::deadline}},
            {"endless body", [](const FixtureReply &) { return failing(FixtureFailure::endlessBody); }},
        });
    }

    void anyTencentFailureAsksEastMoney()
    {
        QFETCH(Provider, provider);
        QFETCH(Failure, failure);
        const Services services = servicesOf(provider);
        // Tencent fails in the row's way while East Money serves its good reply.
        serveFailure(services.tencentPath, failure, services.tencent);
        m_server.setRoute(services.eastMoneyPath, services.eastMoney);

        // Tencent gets the short limit and East Money the ample one.
        const Result<QuoteSource> result = fetch(provider, {shortLimit, ampleLimit});
        QVERIFY2(result.hasValue(), qPrintable(result.errorMessage()));
        QCOMPARE(result.value(), QuoteSource::eastMoney);
        // Tencent is asked at least once, while East Money must be asked exactly once.
        QVERIFY(!m_server.requestsTo(services.tencentPath).isEmpty());
        QCOMPARE(m_server.requestsTo(services.eastMoneyPath).size(), 1);
    }

    void eastMoneysFailureIsTheStocksError_data()
    {
        QTest::addColumn<Provider>("provider");
        QTest::addColumn<Failure>("failure");
        QTest::addColumn<QString>("error");
        // The second list names each failure's expected error by index: statuses 500 and 404 and
        // the endless body give invalidResponse, the three broken connections give http:network,
        // and silence gives http:timedOut.
        addRows(
            {
                {"status 500", [](const FixtureReply &good) { return withStatus(good, 500); }},
                {"status 404", [](const FixtureReply &good) { return withStatus(good, 404); }},
                {"not HTTP", [](const FixtureReply &) { return failing(FixtureFailure::garbage); }},
                {"truncated body", [](const FixtureReply &) { return failing(FixtureFailure::truncatedBody); }},
                {"connection closed", [](const FixtureReply &) { return failing(FixtureFailure::closeConnection); }},
                {"never answers",
                 {[](const FixtureReply &) { return failing(FixtureFailure::neverAnswer); }, HttpTimerRole::idle}},
                {"endless body", [](const FixtureReply &) { return failing(FixtureFailure::endlessBody); }},
            },
            {"invalidResponse", "invalidResponse", "http:network", "http:network", "http:network", "http:timedOut",
             "invalidResponse"});
    }

    void eastMoneysFailureIsTheStocksError()
    {
        QFETCH(Provider, provider);
        QFETCH(Failure, failure);
        QFETCH(QString, error);
        const Services services = servicesOf(provider);
        // A 503 from Tencent sends every provider on to East Money.
        m_server.setRoute(services.tencentPath, withStatus(services.tencent, 503));
        serveFailure(services.eastMoneyPath, failure, services.eastMoney);

        // The limits are swapped here: Tencent gets the ample limit and East Money the short one.
        const Result<QuoteSource> result = fetch(provider, {ampleLimit, shortLimit});
        QCOMPARE(errornames::of(result.error()), error);
        // Tencent is asked exactly once even though East Money's failure follows.
        QCOMPARE(m_server.requestsTo(services.tencentPath).size(), 1);
        // Qt itself sends a request again when a kept-alive connection closes under it.
        QVERIFY(!m_server.requestsTo(services.eastMoneyPath).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestProviderFallbacks)
#include "tst_ProviderFallbacks.moc"
