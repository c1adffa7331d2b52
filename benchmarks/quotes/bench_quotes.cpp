// Wall time of fetchQuotes for 50 and 200 stocks against a local server that delays every reply
// by 50 ms, beside two references from the same run: one request alone (the limit when all
// requests run at once) and curl fetching the same URLs with --parallel --parallel-max 200.
// fetchQuotes runs twice: on the program's pooled session, and on one plain manager, whose six
// connections per host show what the pool removes. Also shown: the most requests the server had
// in hand at once.
#include "marketdata/http/NetworkAccessPool.h"
#include "marketdata/providers/TencentQuoteProvider.h"
#include "support/AwaitTask.h"
#include "support/FixtureServer.h"
#include "support/QuoteReplies.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace std::chrono_literals;

namespace {

constexpr auto replyDelay = 50ms;
constexpr int repetitions = 5;

QList<Stock> makeStocks(int count)
{
    QList<Stock> stocks;
    for (int i = 0; i < count; ++i) {
        Stock stock;
        stock.id = QUuid::createUuid();
        stock.symbol = QString::number(600000 + i);
        stock.name = stock.symbol;
        stocks.append(stock);
    }
    return stocks;
}

MarketDataEndpoints endpointsFor(const FixtureServer &server)
{
    const QString base = server.baseUrl();
    return {base, base, base, base, base, QStringLiteral("https://finance.qq.com/")};
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

template<typename Run>
double medianMs(Run run)
{
    std::vector<double> times;
    for (int i = 0; i < repetitions; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return median(times);
}

/// Every stock through one provider, as the program does it when given the pool.
void fetchAll(HttpClient client, const FixtureServer &server, const QList<Stock> &stocks)
{
    TencentQuoteProvider provider(client, endpointsFor(server));
    const auto results = fixture::waitForResult(provider.fetchQuotes(stocks));
    const auto failed = std::count_if(results.value().begin(), results.value().end(),
                                      [](const Result<StockQuote> &r) { return !r.hasValue(); });
    if (results.value().size() != stocks.size() || failed)
        qFatal("fetch failed: %d of %d", int(failed), int(stocks.size()));
}

/// curl fetching the same URLs, all at once. Without --parallel-immediate curl first waits to see
/// whether it can multiplex on one connection before it opens more.
void fetchWithCurl(const QString &curl, const QString &config, bool immediate)
{
    QProcess process;
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QStringList arguments{QStringLiteral("--silent"), QStringLiteral("--parallel"), QStringLiteral("--parallel-max"),
                          QStringLiteral("200"),      QStringLiteral("--config"),   config};
    if (immediate)
        arguments.append(QStringLiteral("--parallel-immediate"));
    process.start(curl, arguments);
    if (!process.waitForStarted())
        qFatal("curl did not start");
    loop.exec();
    if (process.exitCode() != 0)
        qFatal("curl failed: %s", process.readAllStandardError().constData());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    FixtureServer server;
    if (!server.isListening())
        qFatal("cannot listen on 127.0.0.1");
    server.setFallback([](const FixtureRequest &request) {
        const QString symbol = request.path.mid(3); // "/q=sh600000"
        FixtureReply reply =
            FixtureReply::gb18030(fixture::tencentQuoteText(symbol, symbol.mid(2), QStringLiteral("测试"), 10));
        reply.delay = replyDelay;
        return reply;
    });
    const QString curl = QStandardPaths::findExecutable(QStringLiteral("curl"));

    std::printf("Each reply delayed %lld ms; median of %d runs, milliseconds.\n\n", qlonglong(replyDelay.count()),
                repetitions);
    std::printf("%6s %9s %13s %10s %13s %10s %16s %13s\n", "stocks", "one req", "pooled", "in flight", "one manager",
                "in flight", "curl --parallel", "+ immediate");

    NetworkAccessPool pool;
    QNetworkAccessManager manager;
    for (const int count : {50, 200}) {
        const QList<Stock> stocks = makeStocks(count);

        const double single = medianMs([&] { fetchAll(HttpClient(pool), server, stocks.mid(0, 1)); });

        // A first run opens the connections, as the program's first refresh does.
        fetchAll(HttpClient(pool), server, stocks);
        server.resetStatistics();
        const double pooled = medianMs([&] { fetchAll(HttpClient(pool), server, stocks); });
        const int pooledInFlight = server.peakRequestsInFlight();

        fetchAll(HttpClient(manager), server, stocks);
        server.resetStatistics();
        const double plain = medianMs([&] { fetchAll(HttpClient(manager), server, stocks); });
        const int plainInFlight = server.peakRequestsInFlight();

        double curlMs = -1, curlImmediateMs = -1;
        if (!curl.isEmpty()) {
            QTemporaryFile config;
            if (!config.open())
                qFatal("cannot write curl config");
            for (const Stock &stock : stocks)
                config.write("url = \"" + server.baseUrl().toUtf8() + "/q=sh" + stock.symbol.toUtf8()
                             + "\"\noutput = \"/dev/null\"\n");
            config.flush();
            curlMs = medianMs([&] { fetchWithCurl(curl, config.fileName(), false); });
            curlImmediateMs = medianMs([&] { fetchWithCurl(curl, config.fileName(), true); });
        }

        std::printf("%6d %9.1f %13.1f %10d %13.1f %10d %16.1f %13.1f\n", count, single, pooled, pooledInFlight, plain,
                    plainInFlight, curlMs, curlImmediateMs);
    }
    std::printf("\n");
    return 0;
}
