/*
 * Checks TencentStockSearchService.search against a local FixtureServer at "/s3/". It sends a
 * trimmed q with t=all, reads the v_hint reply into results, and maps failures to messages. Each
 * test gets fresh ManualHttpTimers, so a timeout happens only when a test fires the deadline
 * itself. A blank query, a cancellation and an oversized reply each have a test of their own.
 */
#include "marketdata/http/HttpCancellation.h"
#include "marketdata/http/HttpError.h"
#include "marketdata/providers/TencentStockSearchService.h"
#include "marketdata/records/StockSearchError.h"
#include "support/AwaitTask.h"
#include "support/FixtureServer.h"
#include "support/ManualHttpTimers.h"

#include <QNetworkAccessManager>
#include <QStringEncoder>
#include <QTest>

using namespace std::chrono_literals;

Q_DECLARE_METATYPE(FixtureReply)

namespace {
const QString searchPath = QStringLiteral("/s3/");
const QString maotaiReply =
    QStringLiteral("v_hint=\"sh~600519~\\u8d35\\u5dde\\u8305\\u53f0~gzmt~GP-A^sh~000001~上证指数~szzs~ZS\";");
} // namespace

class TestTencentStockSearchService : public QObject
{
    Q_OBJECT

private:
    QNetworkAccessManager m_manager;
    FixtureServer m_server;
    std::shared_ptr<ManualHttpTimers> m_timers;

    // Uses m_timers, so requests time out only when a test fires them.
    TencentStockSearchService service()
    {
        const QString base = m_server.baseUrl();
        // Requests time out only when a test fires their timers.
        return TencentStockSearchService(HttpClient(m_manager, m_timers),
                                         {base, base, base, base, base, QStringLiteral("https://finance.qq.com/")});
    }

    Result<QList<StockSearchResult>> search(const QString &query)
    {
        TencentStockSearchService searcher = service();
        return fixture::waitForResult(searcher.search(query));
    }

private Q_SLOTS:
    // New timers each test, so a deadline fired in one test cannot reach the next.
    void init()
    {
        QVERIFY(m_server.isListening());
        m_server.clearRoutes();
        m_server.clearRequests();
        m_timers = std::make_shared<ManualHttpTimers>();
    }

    // Surrounding spaces and the newline are trimmed before sending. Only the "GP-A" entry is
    // returned, with its abbreviation uppercased.
    void findsStocksAndSendsTheTrimmedQuery()
    {
        m_server.setRoute(searchPath, FixtureReply::withBody(maotaiReply.toUtf8()));
        const auto result = search(QStringLiteral("  贵州茅台 \n"));
        QVERIFY2(result.hasValue(), qPrintable(result.errorMessage()));
        QCOMPARE(result.value(),
                 (QList<StockSearchResult>{{QStringLiteral("600519"), QStringLiteral("贵州茅台"),
                                            QStringLiteral("GZMT"), StockMarket::shanghai}}));

        QCOMPARE(m_server.requests().size(), 1);
        const FixtureRequest request = m_server.requests().first();
        QCOMPARE(request.path, searchPath);
        QCOMPARE(request.queryKeys(), (QStringList{"q", "t"}));
        QCOMPARE(request.queryValue(u"q"), QStringLiteral("贵州茅台"));
        QCOMPARE(request.queryValue(u"t"), QStringLiteral("all"));
        QCOMPARE(request.header("Referer"), QByteArray("https://finance.qq.com/"));
    }

    // Ampersand, equals, hash, plus, space and percent all stay inside the one q value; no extra
    // key appears.
    void queryStaysOneValue()
    {
        m_server.setRoute(searchPath, FixtureReply::withBody("v_hint=\"N\";"));
        const QString query = QStringLiteral("a&t=fund#x+y %z");
        QVERIFY(search(query).hasValue());
        const FixtureRequest request = m_server.requests().first();
        QCOMPARE(request.queryKeys(), (QStringList{"q", "t"}));
        QCOMPARE(request.queryValue(u"q"), query);
        QCOMPARE(request.queryValue(u"t"), QStringLiteral("all"));
    }

    // Whitespace only gives an empty list and sends nothing; the wait lets any stray request
    // arrive first.
    void blankQueryAsksNothing()
    {
        const auto result = search(QStringLiteral(" \t\n "));
        QVERIFY(result.hasValue());
        QVERIFY(result.value().isEmpty());
        QTest::qWait(10);
        QVERIFY(m_server.requests().isEmpty());
    }

    // Any error status hides a good body. A GB18030 body is not accepted for search. A timeout or
    // a cut-off body keeps the HTTP error's own message instead of the service's.
    void failures_data()
    {
        QTest::addColumn<FixtureReply>("reply");
        QTest::addColumn<QString>("message");
        const QString unavailable = QStringLiteral("股票搜索服务暂时不可用");
        QTest::newRow("status 500") << FixtureReply::withBody(maotaiReply.toUtf8(), 500) << unavailable;
        QTest::newRow("status 404") << FixtureReply::withBody(maotaiReply.toUtf8(), 404) << unavailable;
        QTest::newRow("GB18030 body") << FixtureReply::gb18030(
            QStringLiteral("v_hint=\"sh~600519~贵州茅台~gzmt~GP-A\";"))
                                      << unavailable;
        QTest::newRow("no quotes") << FixtureReply::withBody("<html>") << unavailable;
        QTest::newRow("no answer in time")
            << FixtureReply::failing(FixtureFailure::neverAnswer) << HttpError(HttpError::Kind::timedOut).message();
        QTest::newRow("truncated") << FixtureReply::failing(FixtureFailure::truncatedBody)
                                   << HttpError(HttpError::Kind::network).message();
    }

    // The deadline is fired only after the server has the request, through a queued connection.
    // Disconnecting afterwards keeps later rows from firing it.
    void failures()
    {
        QFETCH(FixtureReply, reply);
        QFETCH(QString, message);
        m_server.setRoute(searchPath, reply);
        // The time limit passes once the server holds a request it will never answer.
        if (reply.failure == FixtureFailure::neverAnswer)
            connect(
                &m_server, &FixtureServer::requestReceived, this, [this] { m_timers->fire(HttpTimerRole::deadline); },
                Qt::QueuedConnection);
        const auto result = search(QStringLiteral("maotai"));
        disconnect(&m_server, &FixtureServer::requestReceived, this, nullptr);
        QVERIFY(!result.hasValue());
        QCOMPARE(result.errorMessage(), message);
    }

    // With a 60 s limit, only the cancellation can end this search; QTRY waits until the server
    // holds the request before cancelling.
    void cancellationAbortsTheRequest()
    {
        m_server.setRoute(searchPath, FixtureReply::failing(FixtureFailure::neverAnswer));
        const QString base = m_server.baseUrl();
        TencentStockSearchService searcher(
            HttpClient(m_manager), {base, base, base, base, base, QStringLiteral("https://finance.qq.com/")}, 60s);
        HttpCancellation cancellation;
        QCoro::Task<QList<StockSearchResult>> search = searcher.search(QStringLiteral("maotai"), &cancellation);
        QTRY_COMPARE(m_server.requests().size(), 1);
        cancellation.cancel();
        const auto result = fixture::waitForResult(std::move(search));
        QVERIFY(!result.hasValue());
        QCOMPARE(result.errorMessage(), HttpError(HttpError::Kind::cancelled).message());
    }

    // Each entry is 23 bytes after the 8-byte prefix: 11000 entries make 253010 bytes and 11500
    // make 264510, which fall on either side of maximumReplySize.
    void aHugeReplyGivesOnlyWhatTheSheetShows_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("expected");
        QTest::addColumn<bool>("refused");
        // An entry below is 23 bytes: 11,000 of them stay under the limit, 11,500 do not.
        QTest::newRow("a few") << 5 << 5 << false;
        QTest::newRow("many, under the limit") << 11000 << int(StockSearchService::maximumResults) << false;
        QTest::newRow("beyond the limit") << 11500 << 0 << true;
        QTest::newRow("4 MB") << 182000 << 0 << true;
    }

    // An oversized body is refused outright as StockSearchError. Otherwise only the first
    // maximumResults entries come back, in reply order.
    void aHugeReplyGivesOnlyWhatTheSheetShows()
    {
        QFETCH(int, entries);
        QFETCH(int, expected);
        QFETCH(bool, refused);
        QByteArray body = "v_hint=\"";
        for (int i = 0; i < entries; ++i)
            body += QStringLiteral("^sh~%1~name~mc~GP-A").arg(600000 + i, 6, 10, QLatin1Char('0')).toUtf8();
        body += "\";";
        // Guards the rows themselves, so each one really falls on the side of the limit it claims.
        QCOMPARE(body.size() > StockSearchService::maximumReplySize, refused);
        m_server.setRoute(searchPath, FixtureReply::withBody(body));

        const auto result = search(QStringLiteral("mc"));
        if (refused) {
            QVERIFY(result.errorAs<StockSearchError>());
            QCOMPARE(result.errorMessage(), QStringLiteral("股票搜索服务暂时不可用"));
            return;
        }
        QVERIFY2(result.hasValue(), qPrintable(result.errorMessage()));
        QCOMPARE(result.value().size(), expected);
        for (int i = 0; i < expected; ++i)
            QCOMPARE(result.value()[i].symbol, QStringLiteral("%1").arg(600000 + i, 6, 10, QLatin1Char('0')));
    }

    // An unparsable search base fails with StockSearchError rather than an HTTP error.
    void unusableBaseAddress()
    {
        MarketDataEndpoints broken = MarketDataEndpoints::defaults();
        broken.tencentSearch = QStringLiteral("::");
        TencentStockSearchService searcher(HttpClient(m_manager), broken);
        const auto result = fixture::waitForResult(searcher.search(QStringLiteral("x")));
        QVERIFY(result.errorAs<StockSearchError>());
    }
};

QTEST_GUILESS_MAIN(TestTencentStockSearchService)
#include "tst_TencentStockSearchService.moc"
