/*
 * Tests how WatchlistStore::loadKLines loads candle series through the fake K-line provider of
 * StoreHarness. The tests cover caching per stock and period, merging of loads already in flight,
 * a forced reload that shrinks the series and moves the saved viewport, error text on a failed
 * first load, silence on a failed reload or a cancel, and loads that outlive their stock or the
 * store. A fetch either stays pending until the test calls complete() or fail() on its reply, or
 * ends at once when fetches.answer is set.
 */
#include "WatchlistStoreHarness.h"

#include "marketdata/http/HttpError.h"

#include <QSignalSpy>
#include <QTest>

using namespace watchlisttest;

// Lets QTest::addColumn take StockChartPeriod as a column type in failedFirstLoadSaysSo_data.
Q_DECLARE_METATYPE(StockChartPeriod)

namespace {

Stock maotai()
{
    // The one stock that most tests add to a fresh store.
    return makeStock(QStringLiteral("600519"), QStringLiteral("贵州茅台"), StockMarket::shanghai, 0);
}

} // namespace

class TestWatchlistCharts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loadStoresTheSeriesAndCaches()
    {
        StoreHarness harness;
        const Stock stock = maotai();
        WatchlistStore &store = harness.makeStore({stock});
        QSignalSpy loading(&store, &WatchlistStore::loadingKLinesChanged);
        QSignalSpy anything(&store, &WatchlistStore::changed);

        // No answer is set, so the fetch stays pending and the request remains listed in
        // loadingKLines() until the reply is completed by hand.
        QCoro::Task<void> load = store.loadKLines(stock.id, StockChartPeriod::day);
        QCOMPARE(store.loadingKLines(), (QSet<KLineRequest>{{stock.id, StockChartPeriod::day}}));
        QCOMPARE(harness.kLineProvider->fetches.calls.size(), 1);
        QCOMPARE(harness.kLineProvider->fetches.calls[0].request.stock, stock);
        QCOMPARE(harness.kLineProvider->fetches.calls[0].request.period, StockChartPeriod::day);

        const KLineSeries candles = makeCandles(stock, StockChartPeriod::day, 300);
        harness.kLineProvider->fetches.last().complete(candles);
        QVERIFY(load.isReady());
        QCOMPARE(store.kLineSeries().value(stock.id).value(StockChartPeriod::day), candles);
        QVERIFY(store.loadingKLines().isEmpty());
        // One signal when the request was added and one when it was removed.
        QCOMPARE(loading.count(), 2);
        // The views that show the series hear of it once: the load starting, then its arrival.
        QCOMPARE(anything.count(), 2);
        // No viewport is made; the reader supplies the latest candles.
        QVERIFY(store.chartViewports().kLineViewports().isEmpty());

        // Cached: the second load asks nobody, however old the series is.
        QVERIFY(store.loadKLines(stock.id, StockChartPeriod::day).isReady());
        // Still the single fetch from the first load.
        QCOMPARE(harness.kLineProvider->fetches.calls.size(), 1);
        // Another period is its own load.
        QCoro::Task<void> week = store.loadKLines(stock.id, StockChartPeriod::week);
        QCOMPARE(harness.kLineProvider->fetches.calls.size(), 2);
        harness.kLineProvider->fetches.last().complete(makeCandles(stock, StockChartPeriod::week, 10));
        QCOMPARE(store.kLineSeries().value(stock.id).size(), 2);
    }

    void loadsInFlightAreNotRepeated_data()
    {
        // Runs the test with and without force, so a forced load also joins the fetch already
        // running.
        QTest::addColumn<bool>("force");
        QTest::newRow("plain") << false;
        QTest::newRow("forced") << true;
    }

    void loadsInFlightAreNotRepeated()
    {
        QFETCH(bool, force);
        StoreHarness harness;
        const Stock stock = maotai();
        WatchlistStore &store = harness.makeStore({stock});
        QCoro::Task<void> first = store.loadKLines(stock.id, StockChartPeriod::month);
        QCoro::Task<void> second = store.loadKLines(stock.id, StockChartPeriod::month, force);
        QCoro::Task<void> third = store.loadKLines(stock.id, StockChartPeriod::month, force);
        // The later loads return at once without a second fetch; only the first waits for the
        // reply.
        QVERIFY(second.isReady() && third.isReady()); // they do not wait for the first
        QCOMPARE(harness.kLineProvider->fetches.calls.size(), 1);
        harness.kLineProvider->fetches.last().complete(makeCandles(stock, StockChartPeriod::month, 40));
        QVERIFY(first.isReady());
        QVERIFY(store.loadingKLines().isEmpty());
    }

    void forcedLoadReplacesAndClampsTheWindow()
    {
        StoreHarness harness;
        const Stock stock = maotai();
        WatchlistStore &store = harness.makeStore({stock});
        // With an answer set, each fetch ends at once, so every load in this test is ready as soon
        // as it is called.
        harness.kLineProvider->fetches.answer = [&](const KLineCall &) {
            return makeCandles(stock, StockChartPeriod::day, 500);
        };
        QVERIFY(store.loadKLines(stock.id, StockChartPeriod::day).isReady());
        const KLineViewportKey key{stock.id, StockChartPeriod::day};
        // Sets a saved viewport of {400, 80} on the 500-candle series, so the reload below has a
        // window to adjust.
        store.chartViewports().setKLineViewport(ChartViewport{400, 80}, key, 500);

        harness.kLineProvider->fetches.answer = [&](const KLineCall &) {
            return makeCandles(stock, StockChartPeriod::day, 300);
        };
        QVERIFY(store.loadKLines(stock.id, StockChartPeriod::day, true).isReady());
        QCOMPARE(harness.kLineProvider->fetches.calls.size(), 2);
        QCOMPARE(store.kLineSeries().value(stock.id).value(StockChartPeriod::day).points.size(), 300);
        // The reload keeps only 300 candles, so {400, 80} no longer fits. The expected 220 is 300
        // − 80: the window keeps its 80 and moves back so that it ends at the last candle.
        QCOMPARE(store.chartViewports().kLineViewports().value(key), (ChartViewport{220, 80}));
    }

    void failedFirstLoadSaysSo_data()
    {
        QTest::addColumn<StockChartPeriod>("period");
        QTest::addColumn<QString>("message");
        // Each period has its own failure text, and the text chosen depends on the period that
        // failed.
        QTest::newRow("day") << StockChartPeriod::day << QStringLiteral("日 K 数据加载失败");
        QTest::newRow("week") << StockChartPeriod::week << QStringLiteral("周 K 数据加载失败");
        QTest::newRow("month") << StockChartPeriod::month << QStringLiteral("月 K 数据加载失败");
        QTest::newRow("year") << StockChartPeriod::year << QStringLiteral("年 K 数据加载失败");
    }

    void failedFirstLoadSaysSo()
    {
        QFETCH(StockChartPeriod, period);
        QFETCH(QString, message);
        StoreHarness harness;
        const Stock stock = maotai();
        WatchlistStore &store = harness.makeStore({stock});
        // An answer that throws makes the fetch fail at once with this error.
        harness.kLineProvider->fetches.answer = [](const KLineCall &) -> KLineSeries {
            throw QuoteProviderError::invalidResponse();
        };
        QVERIFY(store.loadKLines(stock.id, period).isReady());
        // A first load with nothing cached reports the failure through errorMessage() and caches
        // nothing.
        QCOMPARE(store.errorMessage(), std::optional(message));
        QVERIFY(store.kLineSeries().value(stock.id).isEmpty());
        QVERIFY(store.loadingKLines().isEmpty());

        // A successful load leaves the text; the next refresh with every quote clears it.
        harness.kLineProvider->fetches.answer = [&](const KLineCall &) { return makeCandles(stock, period, 5); };
        QVERIFY(store.loadKLines(stock.id, period).isReady());
        QCOMPARE(store.errorMessage(), std::optional(message));
        // Makes the refresh complete at once, with every quote arriving, which is what clears the
        // message.
        harness.answerEverythingAtOnce();
        QVERIFY(store.refresh().isReady());
        QCOMPARE(store.errorMessage(), std::nullopt);
    }

    void failedReloadKeepsTheSeriesQuietly()
    {
        StoreHarness harness;
        const Stock stock = maotai();
        WatchlistStore &store = harness.makeStore({stock});
        const KLineSeries candles = makeCandles(stock, StockChartPeriod::week, 30);
        harness.kLineProvider->fetches.answer = [&](const KLineCall &) { return candles; };
        QVERIFY(store.loadKLines(stock.id, StockChartPeriod::week).isReady());
        // The reload below is forced while a series is already cached, and it times out.
        harness.kLineProvider->fetches.answer = [](const KLineCall &) -> KLineSeries {
            throw HttpError(HttpError::Kind::timedOut);
        };
        QSignalSpy messages(&store, &WatchlistStore::errorMessageChanged);
        QVERIFY(store.loadKLines(stock.id, StockChartPeriod::week, true).isReady());
        // A failed reload keeps the cached series and emits no errorMessageChanged at all.
        QCOMPARE(messages.count(), 0);
        QCOMPARE(store.kLineSeries().value(stock.id).value(StockChartPeriod::week), candles);
        QVERIFY(store.loadingKLines().isEmpty());
    }

    void cancelledLoadIsSilent()
    {
        StoreHarness harness;
        const Stock stock = maotai();
        WatchlistStore &store = harness.makeStore({stock});
        QCoro::Task<void> load = store.loadKLines(stock.id, StockChartPeriod::year);
        // A cancelled fetch ends the load with no message and no cached series.
        harness.kLineProvider->fetches.last().fail(HttpError(HttpError::Kind::cancelled));
        QVERIFY(load.isReady());
        QCOMPARE(store.errorMessage(), std::nullopt);
        QVERIFY(store.loadingKLines().isEmpty());
        // Nothing cached, so the next load asks again.
        QVERIFY(!store.loadKLines(stock.id, StockChartPeriod::year).isReady());
        // The cancel left nothing cached, so the new load starts a second fetch.
        QCOMPARE(harness.kLineProvider->fetches.calls.size(), 2);
        harness.kLineProvider->fetches.last().complete(makeCandles(stock, StockChartPeriod::year, 3));
    }

    void nothingToLoad()
    {
        StoreHarness harness;
        const Stock stock = maotai();
        WatchlistStore &store = harness.makeStore({stock});
        // The intraday period and an id with no stock both finish at once, even when forced,
        // without asking the provider.
        QVERIFY(store.loadKLines(stock.id, StockChartPeriod::intraday, true).isReady());
        QVERIFY(store.loadKLines(QUuid::createUuid(), StockChartPeriod::day, true).isReady());
        QVERIFY(harness.kLineProvider->fetches.calls.isEmpty());
        QVERIFY(store.loadingKLines().isEmpty());
    }

    void loadOfARemovedStockIsDropped_data()
    {
        // The removed stock's load is checked both when its reply succeeds and when it fails.
        QTest::addColumn<bool>("succeeds");
        QTest::newRow("arrives") << true;
        QTest::newRow("fails") << false;
    }

    void loadOfARemovedStockIsDropped()
    {
        QFETCH(bool, succeeds);
        StoreHarness harness;
        const Stock stock = maotai();
        WatchlistStore &store = harness.makeStore({stock});
        QCoro::Task<void> load = store.loadKLines(stock.id, StockChartPeriod::day);
        // Removes the stock while its fetch is still pending.
        store.removeStock(stock.id);
        // The load goes on; its request stays until it ends.
        QCOMPARE(store.loadingKLines().size(), 1);
        if (succeeds)
            harness.kLineProvider->fetches.last().complete(makeCandles(stock, StockChartPeriod::day, 100));
        else
            harness.kLineProvider->fetches.last().fail(QuoteProviderError::missingData());
        QVERIFY(load.isReady());
        // Whether the reply arrives or fails, its result is thrown away: no series, no viewport
        // and no error message are left for the removed stock.
        QVERIFY(store.kLineSeries().isEmpty());
        QVERIFY(store.chartViewports().kLineViewports().isEmpty());
        QVERIFY(store.loadingKLines().isEmpty());
        QCOMPARE(store.errorMessage(), std::nullopt);
    }

    void loadsOfDifferentStocksFinishInAnyOrder()
    {
        StoreHarness harness;
        const Stock first = maotai();
        const Stock second = makeStock(QStringLiteral("00700"), QStringLiteral("腾讯控股"), StockMarket::hongKong, 1);
        WatchlistStore &store = harness.makeStore({first, second});
        QCoro::Task<void> a = store.loadKLines(first.id, StockChartPeriod::day);
        QCoro::Task<void> b = store.loadKLines(second.id, StockChartPeriod::day);
        QCOMPARE(store.loadingKLines().size(), 2);
        // A copy of the pending calls, so the replies can be completed in reverse order. Index 1
        // is the second stock's fetch.
        auto calls = harness.kLineProvider->fetches.calls;
        calls[1].reply->complete(makeCandles(second, StockChartPeriod::day, 7));
        // Completing the second stock's load clears only its own request; the first one stays
        // pending.
        QCOMPARE(store.loadingKLines(), (QSet<KLineRequest>{{first.id, StockChartPeriod::day}}));
        calls[0].reply->complete(makeCandles(first, StockChartPeriod::day, 9));
        // Each series lands under its own stock, whatever order the replies arrive in.
        QCOMPARE(store.kLineSeries().value(first.id).value(StockChartPeriod::day).points.size(), 9);
        QCOMPARE(store.kLineSeries().value(second.id).value(StockChartPeriod::day).points.size(), 7);
    }

    void storeGoneWhileLoading()
    {
        StoreHarness harness;
        const Stock stock = maotai();
        harness.makeStore({stock});
        QCoro::Task<void> load = harness.store->loadKLines(stock.id, StockChartPeriod::day);
        // Destroys the store while its fetch is pending; the reply that comes after it must still
        // let the load task finish.
        harness.store.reset();
        harness.kLineProvider->fetches.last().complete(makeCandles(stock, StockChartPeriod::day, 3));
        QVERIFY(load.isReady());
    }
};

QTEST_GUILESS_MAIN(TestWatchlistCharts)
#include "tst_WatchlistCharts.moc"
