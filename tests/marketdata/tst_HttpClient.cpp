/*
 * Tests HttpClient::get against a local FixtureServer. Any HTTP status, even 4xx or 5xx, comes
 * back as a reply; only failures without a reply throw an HttpError whose kind tells them apart.
 * Clients built with ManualHttpTimers let the test fire the idle and deadline limits itself, so
 * timing does not depend on machine load. Further tests cover the body size limit, redirects that
 * leave HTTPS, cancellation, a session deleted mid-request, and a pooled session's concurrency.
 * init clears routes and recorded requests and makes new timers and a new connection scope for
 * each test.
 */
#include "marketdata/http/HttpCancellation.h"
#include "marketdata/http/HttpClient.h"
#include "marketdata/http/HttpError.h"
#include "marketdata/http/NetworkAccessPool.h"
#include "support/AwaitTask.h"
#include "support/ErrorNames.h"
#include "support/FixtureServer.h"
#include "support/ManualHttpTimers.h"
#include "support/TestCertificateAuthority.h"
#include "support/TrustingNetworkAccessManager.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

#include <vector>

using namespace std::chrono_literals;

// These let the enums and fixture types be columns of data tables.
Q_DECLARE_METATYPE(FixtureFailure)
Q_DECLARE_METATYPE(FixtureReply)
Q_DECLARE_METATYPE(HttpError::Kind)

class TestHttpClient : public QObject
{
    Q_OBJECT

private:
    QNetworkAccessManager m_manager;
    FixtureServer m_server;
    // A fresh set of timers is made for each test, so timers counted as alive belong only to that
    // test.
    std::shared_ptr<ManualHttpTimers> m_timers;
    /// What a test connects to the server lives as long as the test.
    std::unique_ptr<QObject> m_testScope;

    /// A client whose limits pass only when the test fires them.
    HttpClient manualClient() { return HttpClient(m_manager, m_timers); }

    // The timeout defaults to 5 s. Tests with real timers rely on it being long enough for a local
    // server.
    HttpRequest requestFor(const QString &path, std::chrono::milliseconds timeout = 5s) const
    {
        HttpRequest request;
        request.url = QUrl(m_server.baseUrl() + path);
        request.timeout = timeout;
        return request;
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_server.isListening());
        m_server.clearRoutes();
        m_server.clearRequests();
        m_timers = std::make_shared<ManualHttpTimers>();
        // Replacing the scope object deletes the previous one. Qt then drops every connection made
        // with it as context, so lambdas from an earlier test stop reacting to the server.
        m_testScope = std::make_unique<QObject>();
    }

    void anyHttpStatusIsAReply_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("ok") << 200 << QByteArray("v_sh600519=\"1~a\";");
        QTest::newRow("bad request") << 400 << QByteArray("{\"data\":{\"f43\":1}}");
        QTest::newRow("not found") << 404 << QByteArray("{\"data\":{\"f43\":1}}");
        QTest::newRow("proxy authentication required") << 407 << QByteArray("denied");
        QTest::newRow("teapot") << 418 << QByteArray("short and stout");
        QTest::newRow("server error") << 500 << QByteArray("boom");
        QTest::newRow("empty ok") << 204 << QByteArray();
    }

    // A client without manual timers uses real ones, which the 5-second timeout covers.
    void anyHttpStatusIsAReply()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        m_server.setRoute(QStringLiteral("/r"), FixtureReply::withBody(body, status));
        const auto result = fixture::waitForResult(HttpClient(m_manager).get(requestFor(QStringLiteral("/r"))));
        QVERIFY2(result.hasValue(), qPrintable(result.errorMessage()));
        QCOMPARE(result.value().statusCode, status);
        QCOMPARE(result.value().body, body);
        // Success means a 2xx status: status / 100 is 2 for 200 through 299. A 204 with an empty
        // body still succeeds.
        QCOMPARE(result.value().isSuccess(), status / 100 == 2);
    }

    void sendsTheRequestAsGiven()
    {
        m_server.setRoute(QStringLiteral("/s3/"), FixtureReply::withBody("ok"));
        HttpRequest request;
        // StrictMode keeps the percent-encoding exactly as written. The encoded ampersand and
        // equals sign then stay inside q's value instead of starting new keys, so the server sees
        // only q and t.
        request.url =
            QUrl::fromEncoded(m_server.baseUrl().toUtf8() + "/s3/?q=%E8%8C%85%26x%3D1&t=all", QUrl::StrictMode);
        request.cachePolicy = HttpCachePolicy::alwaysNetwork;
        request.headers = {{"Referer", "https://finance.qq.com/"}};
        QVERIFY(fixture::waitForResult(HttpClient(m_manager).get(request)).hasValue());

        // Exactly one request must arrive, so the client sends no retry or preflight.
        QCOMPARE(m_server.requests().size(), 1);
        const FixtureRequest received = m_server.requests().first();
        QCOMPARE(received.method, QByteArray("GET"));
        QCOMPARE(received.path, QStringLiteral("/s3/"));
        QCOMPARE(received.queryKeys(), (QStringList{QStringLiteral("q"), QStringLiteral("t")}));
        QCOMPARE(received.queryValue(u"q"), QStringLiteral("茅&x=1"));
        QCOMPARE(received.header("referer"), QByteArray("https://finance.qq.com/"));
    }

    void failuresWithoutAReplyThrow_data()
    {
        QTest::addColumn<FixtureFailure>("failure");
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<HttpError::Kind>("expected");
        // Faults in the transport all map to network.
        QTest::newRow("connection closed") << FixtureFailure::closeConnection << 0 << HttpError::Kind::network;
        QTest::newRow("garbage") << FixtureFailure::garbage << 0 << HttpError::Kind::network;
        QTest::newRow("truncated body") << FixtureFailure::truncatedBody << 0 << HttpError::Kind::network;
        QTest::newRow("never answers") << FixtureFailure::neverAnswer << 0 << HttpError::Kind::timedOut;
        // The 5000 ms delay keeps the reply away until the fired idle limit has ended the request.
        QTest::newRow("slower than the time-out") << FixtureFailure::none << 5000 << HttpError::Kind::timedOut;
    }

    void failuresWithoutAReplyThrow()
    {
        QFETCH(FixtureFailure, failure);
        QFETCH(int, delayMs);
        QFETCH(HttpError::Kind, expected);
        FixtureReply reply = FixtureReply::withBody("{\"data\":{\"f43\":12.5,\"f57\":\"600519\"}}");
        reply.failure = failure;
        reply.delay = std::chrono::milliseconds(delayMs);
        m_server.setRoute(QStringLiteral("/f"), reply);
        // The idle limit passes once the server holds the request.
        if (expected == HttpError::Kind::timedOut)
            connect(&m_server, &FixtureServer::requestReceived, m_testScope.get(),
                    [this] { m_timers->fire(HttpTimerRole::idle); });

        // The 500 ms value only sets the timers' intervals; with manual timers nothing passes
        // until fired.
        const auto result = fixture::waitForResult(manualClient().get(requestFor(QStringLiteral("/f"), 500ms)));
        const std::optional<HttpError> error = result.errorAs<HttpError>();
        QVERIFY2(error, result.hasValue() ? "got a reply" : qPrintable(result.errorMessage()));
        QCOMPARE(error->kind(), expected);
        QVERIFY(!error->message().isEmpty());
    }

    void replyTricklingPastTheDeadlineTimesOut()
    {
        // Every byte that trickles in starts the idle limit over, but not the deadline, which is
        // four times the idle limit: it ends a body that would take ten seconds.
        FixtureReply trickling = FixtureReply::withBody(QByteArray(500, 'x'));
        trickling.trickle = 20ms;
        m_server.setRoute(QStringLiteral("/drip"), trickling);
        HttpRequest request = requestFor(QStringLiteral("/drip"), 200ms);
        // No deadline is set, so it is derived from the timeout: 4 × 200 ms = 800 ms.
        QCOMPARE(request.effectiveDeadline(), 800ms);
        QCoro::Task<HttpResponse> dripping = manualClient().get(request);
        // Both timers exist as soon as get returns its task, before anything is awaited.
        QCOMPARE(m_timers->alive(HttpTimerRole::idle).size(), 1);
        QCOMPARE(m_timers->alive(HttpTimerRole::deadline).size(), 1);
        const ManualHttpTimers::Timer *idle = m_timers->alive(HttpTimerRole::idle).constFirst();
        const ManualHttpTimers::Timer *deadline = m_timers->alive(HttpTimerRole::deadline).constFirst();
        QCOMPARE(idle->interval, 200ms);
        QCOMPARE(deadline->interval, 800ms);
        // Each arriving byte restarts the idle timer, while the deadline started once and is never
        // restarted.
        QTRY_VERIFY_WITH_TIMEOUT(idle->starts > 3, 10000);
        QCOMPARE(deadline->starts, 1);
        // Firing the deadline ends the request even though bytes are still coming.
        m_timers->fire(HttpTimerRole::deadline);
        const auto result = fixture::waitForResult(std::move(dripping));
        QVERIFY2(!result.hasValue(), "the whole body arrived");
        QCOMPARE(result.errorAs<HttpError>()->kind(), HttpError::Kind::timedOut);

        // An explicit 60 s deadline replaces the derived one. The short "ok" body finishes well
        // before any timer is fired.
        request.deadline = 60s;
        trickling.body = "ok";
        m_server.setRoute(QStringLiteral("/drip"), trickling);
        QCOMPARE(fixture::waitForResult(manualClient().get(request)).value().body, QByteArray("ok"));
    }

    void bodyBeyondTheLimitIsNotRead_data()
    {
        QTest::addColumn<FixtureReply>("reply");
        QTest::addColumn<bool>("refused");
        // A declared length of 4097 exceeds 4096. With no length given, the endless body must be
        // stopped while it is read.
        QTest::newRow("announced beyond the limit") << FixtureReply::withBody(QByteArray(4097, 'x')) << true;
        QTest::newRow("endless, no length given") << FixtureReply::failing(FixtureFailure::endlessBody) << true;
        // The limit is inclusive: exactly 4096 bytes are read in full.
        QTest::newRow("at the limit") << FixtureReply::withBody(QByteArray(4096, 'x')) << false;
    }

    void bodyBeyondTheLimitIsNotRead()
    {
        QFETCH(FixtureReply, reply);
        QFETCH(bool, refused);
        m_server.setRoute(QStringLiteral("/big"), reply);
        HttpRequest request = requestFor(QStringLiteral("/big"));
        request.maximumBodySize = 4096;
        const auto result = fixture::waitForResult(HttpClient(m_manager).get(request));
        // A body over the limit is not an error; the reply keeps its status, sets bodyTooLarge and
        // has an empty body.
        QVERIFY2(result.hasValue(), qPrintable(result.errorMessage()));
        QCOMPARE(result.value().statusCode, 200);
        QCOMPARE(result.value().bodyTooLarge, refused);
        QCOMPARE(result.value().body.size(), refused ? 0 : 4096);
    }

    void redirectsNeverLeaveHttps_data()
    {
        QTest::addColumn<bool>("toPlainHttp");
        QTest::addColumn<bool>("managerAllowsAny");
        QTest::newRow("to HTTPS") << false << false;
        QTest::newRow("to plain HTTP") << true << false;
        QTest::newRow("to plain HTTP, manager allows any redirect") << true << true;
    }

    void redirectsNeverLeaveHttps()
    {
        QFETCH(bool, toPlainHttp);
        QFETCH(bool, managerAllowsAny);
        // One authority for the rows: making it runs openssl several times.
        static const TestCertificateAuthority authority;
        FixtureServer secure(authority.serverConfiguration(TestCertificateAuthority::ServerCertificate::trusted));
        QVERIFY(secure.isListening());
        // The redirect points either to the plain server or back to the secure one.
        const QString target = (toPlainHttp ? m_server.baseUrl() : secure.baseUrl()) + QStringLiteral("/target");
        FixtureReply redirect = FixtureReply::withBody("", 302);
        redirect.headers.append({"Location", target.toUtf8()});
        secure.setRoute(QStringLiteral("/moved"), redirect);
        secure.setRoute(QStringLiteral("/target"), FixtureReply::withBody("secret over TLS"));
        // Both servers serve /target, so the body shows which one a followed redirect reached.
        m_server.setRoute(QStringLiteral("/target"), FixtureReply::withBody("secret in the clear"));

        TrustingNetworkAccessManager manager(authority.clientConfiguration());
        if (managerAllowsAny) {
            // A manager that asks about each redirect and allows every one.
            manager.setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
            connect(&secure, &FixtureServer::requestReceived, &manager, [&manager] {
                for (QNetworkReply *reply : manager.findChildren<QNetworkReply *>())
                    connect(reply, &QNetworkReply::redirected, reply, &QNetworkReply::redirectAllowed,
                            Qt::UniqueConnection);
            });
        }

        HttpRequest request;
        request.url = QUrl(secure.baseUrl() + QStringLiteral("/moved"));
        request.timeout = 5s;
        const auto result = fixture::waitForResult(HttpClient(manager).get(request));
        // In no row may the plain server receive the secret path, not even when the manager allows
        // every redirect.
        QVERIFY(m_server.requestsTo(QStringLiteral("/target")).isEmpty());
        if (toPlainHttp) {
            QVERIFY2(!result.hasValue(), result.hasValue() ? result.value().body.constData() : "");
            QCOMPARE(result.errorAs<HttpError>()->kind(), HttpError::Kind::network);
        } else {
            QVERIFY2(result.hasValue(), qPrintable(result.errorMessage()));
            QCOMPARE(result.value().statusCode, 200);
            QCOMPARE(result.value().body, QByteArray("secret over TLS"));
        }
    }

    void refusedConnectionCannotConnect()
    {
        // The probe takes a free port and then closes, so no one is listening on it when the
        // request is made.
        quint16 port = 0;
        {
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost));
            port = probe.serverPort();
        }
        HttpRequest request;
        request.url = QUrl(QStringLiteral("http://127.0.0.1:%1/q=sh600519").arg(port));
        const auto result = fixture::waitForResult(HttpClient(m_manager).get(request));
        QVERIFY(result.errorAs<HttpError>());
        // A refused connection has its own kind, separate from network.
        QCOMPARE(result.errorAs<HttpError>()->kind(), HttpError::Kind::cannotConnect);
    }

    void cancellationIsNotATimeOut()
    {
        m_server.setRoute(QStringLiteral("/hang"), FixtureReply::failing(FixtureFailure::neverAnswer));
        HttpCancellation cancellation;
        HttpRequest request = requestFor(QStringLiteral("/hang"), 5s);
        request.cancellation = &cancellation;
        // The cancel comes once the server holds the request, so it interrupts a request in flight
        // long before 5 s pass.
        connect(&m_server, &FixtureServer::requestReceived, &cancellation, &HttpCancellation::cancel);
        const auto result = fixture::waitForResult(HttpClient(m_manager).get(request));
        QVERIFY(result.errorAs<HttpError>());
        QCOMPARE(result.errorAs<HttpError>()->kind(), HttpError::Kind::cancelled);
        // The message for a cancellation is fixed, which lets callers show it as is.
        QCOMPARE(result.errorMessage(), QStringLiteral("已取消"));
    }

    void cancelledBeforehandSendsNothing()
    {
        m_server.setRoute(QStringLiteral("/r"), FixtureReply::withBody("ok"));
        HttpCancellation cancellation;
        // This cancellation is already done before get is called.
        cancellation.cancel();
        HttpRequest request = requestFor(QStringLiteral("/r"));
        request.cancellation = &cancellation;
        const auto result = fixture::waitForResult(HttpClient(m_manager).get(request));
        QCOMPARE(result.errorAs<HttpError>()->kind(), HttpError::Kind::cancelled);
        // The short wait gives a request that was wrongly sent time to reach the server before the
        // check.
        QTest::qWait(20);
        QVERIFY(m_server.requests().isEmpty());
    }

    void slowReplyWithinTheTimeOutSucceeds()
    {
        m_server.setRoute(QStringLiteral("/slow"), [] {
            FixtureReply reply = FixtureReply::withBody("late but fine");
            reply.delay = 100ms;
            return reply;
        }());
        // The limit is the test's to pass, so a loaded machine cannot turn slow into too slow.
        const auto result = fixture::waitForResult(manualClient().get(requestFor(QStringLiteral("/slow"), 1s)));
        // The reply arrives after 100 ms, and since no limit is fired the request must succeed.
        QVERIFY2(result.hasValue(), qPrintable(result.errorMessage()));
        QCOMPARE(result.value().body, QByteArray("late but fine"));
    }

    void sessionGoingAwayEndsTheRequest_data()
    {
        QTest::addColumn<bool>("pooled");
        QTest::newRow("manager") << false;
        QTest::newRow("pool") << true;
    }

    void sessionGoingAwayEndsTheRequest()
    {
        // The request hangs on the server while the session it went out on is deleted. Its wait
        // must end with an error, and no timer of it may be left to touch the freed reply.
        QFETCH(bool, pooled);
        m_server.setRoute(QStringLiteral("/hang"), FixtureReply::failing(FixtureFailure::neverAnswer));
        QObject *session = nullptr;
        std::optional<HttpClient> client;
        if (pooled) {
            auto *pool = new NetworkAccessPool(2);
            // The pool and the manager are heap-allocated so deleteLater can free them
            // mid-request; the client only holds a reference.
            client.emplace(*pool, m_timers);
            session = pool;
        } else {
            auto *manager = new QNetworkAccessManager;
            client.emplace(*manager, m_timers);
            session = manager;
        }
        // The session is deleted from the event loop while the request is still waiting on the
        // server.
        connect(&m_server, &FixtureServer::requestReceived, session, [session] { session->deleteLater(); });

        QString outcome; // the error's name once the request has ended
        // The coroutine takes the task and outcome's reference as parameters, and any exception's
        // name is recorded by errornames::of. The returned task is kept in waiting so that it is
        // not destroyed before it finishes.
        QCoro::Task<> waiting = [](QCoro::Task<HttpResponse> request, QString &out) -> QCoro::Task<> {
            try {
                co_await std::move(request);
                out = QStringLiteral("a reply");
            } catch (...) {
                out = errornames::of(std::current_exception());
            }
        }(client->get(requestFor(QStringLiteral("/hang"), 2s)), outcome);
        // This waits up to 10 s for either a reply or an error.
        QTRY_VERIFY_WITH_TIMEOUT(!outcome.isEmpty(), 10000);
        QCOMPARE(outcome, QStringLiteral("http:network"));
        // After the request ends, no idle or deadline timer may remain alive to touch the freed
        // reply.
        QVERIFY(m_timers->alive(HttpTimerRole::idle).isEmpty());
        QVERIFY(m_timers->alive(HttpTimerRole::deadline).isEmpty());
    }

    void pooledSessionIsNotCappedAtSixConnections()
    {
        // One manager keeps at most six requests per host in flight; a refresh of many stocks
        // must not queue behind that. The server holds every reply back until all twenty
        // requests have reached it, which only happens when none waits for another.
        FixtureReply held = FixtureReply::withBody("ok");
        // Held replies stay unanswered until releaseHeld is called.
        held.held = true;
        m_server.setRoute(QStringLiteral("/held"), held);
        NetworkAccessPool pool(4);
        // The client and the request are taken by value, so they live in the coroutine frame after
        // the call returns.
        auto all = [](HttpClient client, HttpRequest request) -> QCoro::Task<int> {
            std::vector<QCoro::Task<HttpResponse>> tasks;
            // All twenty requests are started before any is awaited, so they can be in flight
            // together.
            for (int i = 0; i < 20; ++i)
                tasks.push_back(client.get(request));
            int succeeded = 0;
            for (auto &task : tasks)
                succeeded += (co_await task).isSuccess() ? 1 : 0;
            co_return succeeded;
        };
        QCoro::Task<int> requests = all(HttpClient(pool), requestFor(QStringLiteral("/held"), 60s));
        // Twenty requests at the server at once shows that none is queued behind another.
        QTRY_COMPARE_WITH_TIMEOUT(m_server.requestsTo(QStringLiteral("/held")).size(), 20, 10000);
        m_server.releaseHeld();
        // Every one of the twenty must end with a 2xx reply.
        QCOMPARE(fixture::waitForResult(std::move(requests)).value(), 20);
    }
};

QTEST_GUILESS_MAIN(TestHttpClient)
#include "tst_HttpClient.moc"
