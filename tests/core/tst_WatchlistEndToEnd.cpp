// The watchlist store on the real providers, against the loopback fixture server.

#include "WatchlistTestDoubles.h"

#include "core/SettingsStore.h"
#include "core/WatchlistStore.h"

#include "marketdata/providers/EastMoneyKLineProvider.h"
#include "marketdata/providers/TencentIntradayProvider.h"
#include "marketdata/providers/TencentPrimaryKLineProvider.h"
#include "marketdata/providers/TencentQuoteProvider.h"

#include "support/ChartReplyBodies.h"
#include "support/FixtureServer.h"
#include "support/QuoteReplies.h"

#include <QNetworkAccessManager>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;
using namespace watchlisttest;

namespace {

// The fixture server tells the services apart only by these paths, because every endpoint below
// shares one base URL.
const QString eastMoneyQuotePath = QStringLiteral("/api/qt/stock/get");
const QString minutePath = QStringLiteral("/appstock/app/minute/query");
const QString trendsPath = QStringLiteral("/api/qt/stock/trends2/get");
const QString tencentKLinePath = QStringLiteral("/appstock/app/fqkline/get");
const QString eastMoneyKLinePath = QStringLiteral("/api/qt/stock/kline/get");

} // namespace

class TestWatchlistEndToEnd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Three stocks take three paths. Moutai is answered fully by the Tencent routes. The quote and
    // intraday for 00700 fail at Tencent and fall back to East Money. Apple gets no quote and no
    // candles from either service.
    void refreshThroughBothServices()
    {
        FixtureServer server;
        QVERIFY(server.isListening());

        // Moutai: Tencent answers everything.
        server.setRoute(QStringLiteral("/q=sh600519"),
                        FixtureReply::gb18030(fixture::tencentQuoteText(
                            QStringLiteral("sh600519"), QStringLiteral("600519"), QStringLiteral("贵州茅台"), 1688.5)));
        // Tencent Holdings: Tencent fails, East Money answers.
        server.setRoute(QStringLiteral("/q=hk00700"), FixtureReply::withBody("busy", 500));
        // Apple: nobody answers (every unknown path is a 404).
        server.setHandler(eastMoneyQuotePath, [](const FixtureRequest &request) {
            // Only the secid requested for 00700 gets a quote. Any other secid gets a 500 reply.
            if (request.queryValue(u"secid") == u"116.00700")
                return FixtureReply::json(
                    fixture::eastMoneyQuoteJson(QStringLiteral("00700"), QStringLiteral("腾讯控股"), 301.2));
            return FixtureReply::withBody("{}", 500);
        });
        server.setHandler(minutePath, [](const FixtureRequest &request) {
            if (request.queryValue(u"code") == u"sh600519")
                return FixtureReply::json(chartreplies::tencentMinuteBody(
                    QStringLiteral("sh600519"), QStringLiteral("20240105"), chartreplies::tencentMinuteLines(240)));
            return FixtureReply::withBody("busy", 503);
        });
        server.setHandler(trendsPath, [](const FixtureRequest &request) {
            if (request.queryValue(u"secid") == u"116.00700")
                return FixtureReply::json(chartreplies::eastMoneyTrendBody(
                    chartreplies::eastMoneyTrendLines(QStringLiteral("2024-01-05"), 241)));
            return FixtureReply::withBody("busy", 503);
        });
        server.setHandler(tencentKLinePath, [](const FixtureRequest &request) {
            // The symbol is the first comma-separated field of the param query value.
            const QString symbol = request.queryValue(u"param").section(u',', 0, 0);
            if (symbol == u"sh600519")
                return FixtureReply::json(chartreplies::tencentKLineBody(
                    symbol,
                    QJsonObject{{QStringLiteral("qfqday"), chartreplies::tencentKLineDays(QDate(2024, 1, 2), 120)}}));
            return FixtureReply::withBody("busy", 503);
        });
        // Every East Money k-line request fails, so a stock whose candles Tencent cannot supply
        // ends up with no candles.
        server.setHandler(eastMoneyKLinePath,
                          [](const FixtureRequest &) { return FixtureReply::withBody("busy", 503); });

        const QString base = server.baseUrl();
        // Five of the endpoints point at the loopback server.
        const MarketDataEndpoints endpoints{base, base, base, base, base, QStringLiteral("https://finance.qq.com/")};
        QNetworkAccessManager manager;
        const HttpClient client(manager);
        // The East Money k-line provider is passed to the Tencent primary k-line provider below.
        auto eastMoneyKLines = std::make_shared<EastMoneyKLineProvider>(client, endpoints, 5s);

        QTemporaryDir dir;
        QSettings settingsFile(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
        SettingsStore settings(&settingsFile);
        FakeAlertEvaluator alerts;
        const WatchlistPersistence persistence(dir.filePath(QStringLiteral("Kestrion")));
        const Stock moutai = makeStock(QStringLiteral("600519"), QStringLiteral("600519"), StockMarket::shanghai, 0);
        const Stock tencent = makeStock(QStringLiteral("00700"), QStringLiteral("腾讯"), StockMarket::hongKong, 1);
        const Stock apple = makeStock(QStringLiteral("AAPL"), QStringLiteral("AAPL"), StockMarket::unitedStates, 2);
        // The stocks are saved before the store is built, so the store loads all three when it is
        // constructed.
        persistence.save({moutai, tencent, apple});

        WatchlistStore store(settings, alerts,
                             std::make_shared<TencentQuoteProvider>(client, endpoints, QuoteTimeouts{5s, 5s}),
                             std::make_shared<TencentIntradayProvider>(client, endpoints, IntradayTimeouts{5s, 5s}),
                             std::make_shared<TencentPrimaryKLineProvider>(client, endpoints, eastMoneyKLines, 5s),
                             persistence, std::make_unique<ManualSleeper>());
        QCOMPARE(store.stocks().size(), 3);

        // Waits until the refresh task has finished, running the event loop meanwhile.
        QCoro::waitFor(store.refresh());
        QVERIFY(!store.isRefreshing());

        // Quotes: one from each service, none for Apple.
        QCOMPARE(store.quotes().size(), 2);
        // Moutai's price and name come from the Tencent reply route.
        const StockQuote moutaiQuote = store.quotes().value(moutai.id);
        QCOMPARE(moutaiQuote.source, QuoteSource::tencent);
        QCOMPARE(moutaiQuote.price, 1688.5);
        QCOMPARE(moutaiQuote.name, QStringLiteral("贵州茅台"));
        // The Tencent route for 00700 returns 500, so its quote comes from the East Money handler.
        const StockQuote tencentQuote = store.quotes().value(tencent.id);
        QCOMPARE(tencentQuote.source, QuoteSource::eastMoney);
        QCOMPARE(tencentQuote.price, 301.2);
        QVERIFY(!store.quotes().contains(apple.id));

        // Series: the same split; the day's window covers the whole day.
        QCOMPARE(store.intradaySeries().size(), 2);
        QCOMPARE(store.intradaySeries().value(moutai.id).source, QuoteSource::tencent);
        QCOMPARE(store.intradaySeries().value(moutai.id).points.size(), 240);
        QCOMPARE(store.intradaySeries().value(tencent.id).source, QuoteSource::eastMoney);
        QCOMPARE(store.intradaySeries().value(tencent.id).points.size(), 241);
        // The intraday viewport for 00700 spans from 0 over all 241 points of that day.
        QCOMPARE(store.chartViewports().intradayViewports().value({tencent.id, QStringLiteral("20240105")}),
                 (ChartViewport{0, 241}));

        // Status, names and the saved file.
        QCOMPARE(store.errorMessage(), std::optional(QStringLiteral("部分行情更新失败")));
        QVERIFY(store.lastUpdated());
        // Moutai was saved with its code as its name and now carries the quoted name.
        QCOMPARE(store.stocks()[0].name, QStringLiteral("贵州茅台"));
        // The East Money quote's name does not replace the stored name here.
        QCOMPARE(store.stocks()[1].name, QStringLiteral("腾讯"));
        QCOMPARE(store.stocks()[2].name, QStringLiteral("AAPL"));
        // The refresh also saved the list, and the file reads back equal to it.
        QCOMPARE(persistence.load(), store.stocks());

        // The fresh quotes went to the alerts.
        QCOMPARE(alerts.evaluations.size(), 1);
        QCOMPARE(alerts.evaluations[0].quotes.keys().size(), 2);
        QCOMPARE(alerts.evaluations[0].quotes.value(tencent.id), tencentQuote);

        // Day candles: from Tencent for Moutai; Apple fails on both services and says so.
        QCoro::waitFor(store.loadKLines(moutai.id, StockChartPeriod::day));
        // Tencent answers with 120 day candles for Moutai.
        QCOMPARE(store.kLineSeries().value(moutai.id).value(StockChartPeriod::day).points.size(), 120);
        QCOMPARE(store.chartViewports().kLineViewport({moutai.id, StockChartPeriod::day}, 120),
                 (ChartViewport{40, 80}));
        // Apple has no Tencent k-line route (503) and the East Money fallback also returns 503, so
        // no series is stored and the day-candle error message is set.
        QCoro::waitFor(store.loadKLines(apple.id, StockChartPeriod::day));
        QVERIFY(!store.kLineSeries().contains(apple.id));
        QCOMPARE(store.errorMessage(), std::optional(QStringLiteral("日 K 数据加载失败")));
        // Nothing is left marked as loading after either success or failure.
        QVERIFY(store.loadingKLines().isEmpty());
        // Exactly one East Money k-line request was made, by Apple's fallback. Moutai never
        // reached East Money.
        QCOMPARE(server.requestsTo(eastMoneyKLinePath).size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestWatchlistEndToEnd)
#include "tst_WatchlistEndToEnd.moc"
