/*
 * Drives a watchlist store through a harness of fake quote, intraday and alert parts to check how
 * one refresh merges its results and how the background loop schedules refreshes. Each test builds
 * its own StoreHarness and makes a store from a stock list. It then either lets the fake providers
 * answer at once, or keeps their fetches pending and completes them by hand, which lets a test
 * edit or destroy the store in the middle of a fetch. Checks read the store's getters and signals,
 * the saved watchlist file, the providers' recorded calls, the alert evaluator's recorded
 * evaluations and the fake sleeper's requested durations.
 */
#include "WatchlistStoreHarness.h"

#include "core/TimerSleeper.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <limits>

using namespace watchlisttest;
using namespace std::chrono_literals;

// QTest data columns and QFETCH need these types registered as metatypes; without the declarations
// the data-driven tests would not compile.
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::chrono::milliseconds)

namespace {

// Expected store messages, compared exactly: the first for a refresh where some but not all quotes
// fail, the second for one where every quote fails and the earlier prices stay.
const QString partialFailure = QStringLiteral("部分行情更新失败");
const QString totalFailure = QStringLiteral("数据更新失败，已保留上次行情");

/// Three stocks: one with its code as name (added without a name), two named by the user.
QList<Stock> threeStocks()
{
    // The first stock's name equals its symbol, which marks a stock added without a name; only
    // that one is expected to take its name from a quote. The last argument sets list positions 0,
    // 1 and 2.
    return {makeStock(QStringLiteral("600519"), QStringLiteral("600519"), StockMarket::shanghai, 0),
            makeStock(QStringLiteral("00700"), QStringLiteral("我的腾讯"), StockMarket::hongKong, 1),
            makeStock(QStringLiteral("AAPL"), QStringLiteral("苹果"), StockMarket::unitedStates, 2)};
}

/// A quote (price given) or a failure (no price) per stock.
QuoteResults quoteResults(const QList<Stock> &stocks, const QList<std::optional<double>> &prices)
{
    // Works by index: prices[i] belongs to stocks[i], so prices must be at least as long as
    // stocks. A present price gives a quote named by a fixed prefix plus the symbol, so a test can
    // tell a name that came from a quote. An empty one gives a failure entry rather than no entry,
    // and the store counts that towards its status message.
    QuoteResults results;
    for (qsizetype i = 0; i < stocks.size(); ++i) {
        if (prices[i])
            results.insert(stocks[i].id, makeQuote(stocks[i], *prices[i], QStringLiteral("名称") + stocks[i].symbol));
        else
            results.insert(stocks[i].id, quoteFailure());
    }
    return results;
}

// Gives every stock a series for the given day with the given number of points; tests change both
// between refreshes to drive the chart-window rules.
IntradayResults seriesResults(const QList<Stock> &stocks, const QString &day, qsizetype points)
{
    IntradayResults results;
    for (const Stock &stock : stocks)
        results.insert(stock.id, makeSeries(stock, day, points));
    return results;
}

/// The program's own sleeper, telling when a sleep of it ends.
class WatchedTimerSleeper final : public RefreshSleeper
{
public:
    // Wraps the program's TimerSleeper so a test can see when an awaited sleep resumes; onWake
    // runs each time a sleep finishes, and also after a cancel.
    explicit WatchedTimerSleeper(std::function<void()> onWake)
        : m_onWake(std::move(onWake))
    {
    }

    QCoro::Task<void> sleep(std::chrono::milliseconds duration) override
    {
        // Cancelled from its owner's destructor, this sleeper is gone when the sleep ends.
        const std::function<void()> onWake = m_onWake;
        // The coroutine frame holds its own copy of the callback, so the call after this await
        // reads nothing from the sleeper object, which its owner may already have destroyed.
        co_await m_timer.sleep(duration);
        onWake();
    }

    // Forwards the cancel to the timer; the last case of loopEndsWithTheStore checks that the
    // pending sleep resumes later, on the event loop, and not inside this call.
    void cancel() override { m_timer.cancel(); }

private:
    std::function<void()> m_onWake;
    TimerSleeper m_timer;
};

} // namespace

// Each private slot is one test case; a slot ending in _data supplies rows for the slot of the
// same name, and QTest runs that slot once per row.
class TestWatchlistRefresh : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void emptyWatchlistDoesNothing()
    {
        StoreHarness harness;
        WatchlistStore &store = harness.makeStore();
        QSignalSpy refreshing(&store, &WatchlistStore::isRefreshingChanged);
        // With no stocks, the refresh completes synchronously and never turns isRefreshing on, so
        // neither provider nor the alert evaluator is called.
        QCoro::Task<void> refresh = store.refresh();
        QVERIFY(refresh.isReady());
        QCOMPARE(refreshing.count(), 0);
        QVERIFY(harness.quoteProvider->fetches.calls.isEmpty());
        QVERIFY(harness.intradayProvider->fetches.calls.isEmpty());
        QVERIFY(harness.alerts.evaluations.isEmpty());
    }

    void outcomes_data()
    {
        // prices is what the second refresh's quote provider returns per stock, message the
        // expected error, storedPrices what the store holds afterwards, and updated whether that
        // refresh counts as an update of the timestamp and the saved file.
        QTest::addColumn<QList<std::optional<double>>>("prices");
        QTest::addColumn<std::optional<QString>>("message");
        QTest::addColumn<QList<double>>("storedPrices");
        QTest::addColumn<bool>("updated");

        QTest::newRow("all arrive") << QList<std::optional<double>>{21, 22, 23} << std::optional<QString>()
                                    << QList<double>{21, 22, 23} << true;
        // The failed middle stock keeps its 11 from the first refresh while the other two take new
        // prices, and the refresh still counts as an update.
        QTest::newRow("one fails") << QList<std::optional<double>>{21, std::nullopt, 23}
                                   << std::optional(partialFailure) << QList<double>{21, 11, 23} << true;
        // Nothing new arrives: all three keep 10, 11 and 12, and neither the timestamp nor the
        // file changes.
        QTest::newRow("all fail") << QList<std::optional<double>>{std::nullopt, std::nullopt, std::nullopt}
                                  << std::optional(totalFailure) << QList<double>{10, 11, 12} << false;
    }

    void outcomes()
    {
        QFETCH(QList<std::optional<double>>, prices);
        QFETCH(std::optional<QString>, message);
        QFETCH(QList<double>, storedPrices);
        QFETCH(bool, updated);

        StoreHarness harness;
        const QList<Stock> stocks = threeStocks();
        WatchlistStore &store = harness.makeStore(stocks);
        // The harness's immediate answers give the three stocks 10, 11 and 12, as the expected
        // prices of the failing rows show.
        harness.answerEverythingAtOnce();
        QVERIFY(store.refresh().isReady());
        const std::optional<QDateTime> firstUpdate = store.lastUpdated();
        QCOMPARE(firstUpdate, std::optional(harness.now));
        QCOMPARE(store.errorMessage(), std::nullopt);

        // The saved file tells whether the second refresh saved.
        QFile::remove(harness.persistence().filePath());
        // Captures stocks and prices by reference; both outlive every refresh in this test.
        harness.quoteProvider->fetches.answer = [&](const QList<Stock> &) { return quoteResults(stocks, prices); };
        // Moves the clock so that an updating refresh sets a lastUpdated distinct from the first
        // one.
        harness.now = harness.now.addSecs(60);
        QSignalSpy messages(&store, &WatchlistStore::errorMessageChanged);
        QVERIFY(store.refresh().isReady());

        for (qsizetype i = 0; i < stocks.size(); ++i)
            QCOMPARE(store.quotes().value(stocks[i].id).price, storedPrices[i]);
        QCOMPARE(store.errorMessage(), message);
        // One errorMessageChanged per refresh that has results, even when the message stays empty,
        // as in the "all arrive" row.
        QCOMPARE(messages.count(), 1);
        QCOMPARE(store.lastUpdated(), updated ? std::optional(harness.now) : firstUpdate);
        QCOMPARE(QFile::exists(harness.persistence().filePath()), updated);
        QVERIFY(!store.isRefreshing());

        // Only this refresh's quotes reach the alerts, with the current list.
        const FakeAlertEvaluator::Evaluation &evaluation = harness.alerts.evaluations.last();
        QCOMPARE(evaluation.stocks, store.stocks());
        // A failed stock's quote is left out of the evaluation, not carried over from the first
        // refresh.
        for (qsizetype i = 0; i < stocks.size(); ++i)
            QCOMPARE(evaluation.quotes.contains(stocks[i].id), prices[i].has_value());
    }

    void providerWithoutResultsChangesNothing()
    {
        StoreHarness harness;
        WatchlistStore &store = harness.makeStore(threeStocks());
        // Maps with no entries at all, unlike failure entries, produce neither a message nor an
        // update.
        harness.quoteProvider->fetches.answer = [](const QList<Stock> &) { return QuoteResults(); };
        harness.intradayProvider->fetches.answer = [](const QList<Stock> &) { return IntradayResults(); };
        // Whether the refresh saved shows in the file coming back.
        QVERIFY(QFile::remove(harness.persistence().filePath()));
        QSignalSpy messages(&store, &WatchlistStore::errorMessageChanged);
        QVERIFY(store.refresh().isReady());
        QCOMPARE(messages.count(), 0);
        QCOMPARE(store.lastUpdated(), std::nullopt);
        QVERIFY(!QFile::exists(harness.persistence().filePath()));
        // The alerts are still evaluated once, with nothing new.
        QCOMPARE(harness.alerts.evaluations.size(), 1);
        QVERIFY(!store.isRefreshing());
    }

    void providerThrowingAsAWholeCountsAsFailure()
    {
        StoreHarness harness;
        WatchlistStore &store = harness.makeStore(threeStocks());
        // A throw from a whole fetch is handled like every stock failing: the total-failure
        // message, and refreshing off again.
        harness.quoteProvider->fetches.answer = [](const QList<Stock> &) -> QuoteResults {
            throw QuoteProviderError::invalidResponse();
        };
        harness.intradayProvider->fetches.answer = [](const QList<Stock> &) -> IntradayResults {
            throw QuoteProviderError::invalidResponse();
        };
        QVERIFY(store.refresh().isReady());
        QCOMPARE(store.errorMessage(), std::optional(totalFailure));
        QVERIFY(!store.isRefreshing());
        // And the next refresh runs.
        harness.answerEverythingAtOnce();
        QVERIFY(store.refresh().isReady());
        QCOMPARE(store.quotes().size(), 3);
    }

    void namesComeFromQuotesOnlyForUnnamedStocks()
    {
        StoreHarness harness;
        const QList<Stock> stocks = threeStocks();
        WatchlistStore &store = harness.makeStore(stocks);
        harness.quoteProvider->fetches.answer = [&](const QList<Stock> &) {
            // The third stock's quote fails, and the second has a quote but was named by the user,
            // so only the first may take a quote's name.
            return quoteResults(stocks, {1, 2, std::nullopt});
        };
        harness.intradayProvider->fetches.answer = [](const QList<Stock> &) { return IntradayResults(); };
        QVERIFY(store.refresh().isReady());

        QCOMPARE(store.stocks()[0].name, QStringLiteral("名称600519"));
        QCOMPARE(store.stocks()[1].name, QStringLiteral("我的腾讯"));
        QCOMPARE(store.stocks()[2].name, QStringLiteral("苹果"));
        // The taken name is also saved, so it survives a reload.
        QCOMPARE(harness.savedStocks(), store.stocks());
        // Nothing else of the stocks changed.
        QList<Stock> expected = stocks;
        expected[0].name = QStringLiteral("名称600519");
        QCOMPARE(store.stocks(), expected);
    }

    void bothFetchesRunTogetherAndMergeWaitsForBoth()
    {
        StoreHarness harness;
        const QList<Stock> stocks = threeStocks();
        WatchlistStore &store = harness.makeStore(stocks);
        QSignalSpy refreshing(&store, &WatchlistStore::isRefreshingChanged);

        // No answers are set, so the fake providers record the calls and answer only when the test
        // completes them.
        QCoro::Task<void> refresh = store.refresh();
        QVERIFY(store.isRefreshing());
        // isRefreshing turns on synchronously, before either fetch returns.
        QCOMPARE(refreshing.count(), 1);
        QCOMPARE(harness.quoteProvider->fetches.calls.size(), 1);
        QCOMPARE(harness.intradayProvider->fetches.calls.size(), 1);
        // The quote request carries the whole stock list in list order.
        QCOMPARE(harness.quoteProvider->fetches.calls[0].request, stocks);

        // A second refresh while one runs returns at once and fetches nothing.
        QCoro::Task<void> second = store.refresh();
        QVERIFY(second.isReady());
        QCOMPARE(harness.quoteProvider->fetches.calls.size(), 1);

        // Intraday first, quotes last: nothing is merged before both are in.
        harness.intradayProvider->fetches.last().complete(seriesResults(stocks, QStringLiteral("20240506"), 100));
        // The series that arrived are held back until the quotes are in as well.
        QVERIFY(store.intradaySeries().isEmpty());
        harness.quoteProvider->fetches.last().complete(quoteResults(stocks, {1, 2, 3}));
        QVERIFY(refresh.isReady());
        QCOMPARE(store.quotes().size(), 3);
        QCOMPARE(store.intradaySeries().size(), 3);
        QVERIFY(!store.isRefreshing());
        // One signal for on, one for off.
        QCOMPARE(refreshing.count(), 2);
    }

    void refreshingLastsThroughTheAlertEvaluation()
    {
        StoreHarness harness;
        WatchlistStore &store = harness.makeStore(threeStocks());
        harness.answerEverythingAtOnce();
        // The fake evaluator keeps each evaluation pending until complete() is called on it.
        harness.alerts.holdEvaluations = true;
        QCoro::Task<void> refresh = store.refresh();
        QCOMPARE(harness.alerts.evaluations.size(), 1);
        QVERIFY(store.isRefreshing());
        QVERIFY(!refresh.isReady());
        QVERIFY(store.refresh().isReady()); // still guarded
        QCOMPARE(harness.quoteProvider->fetches.calls.size(), 1);
        // Only finishing the evaluation ends the refresh and releases the guard.
        harness.alerts.heldEvaluations.last()->complete(true);
        QVERIFY(refresh.isReady());
        QVERIFY(!store.isRefreshing());
    }

    void oneRefreshAnnouncesEachPropertyOnce()
    {
        StoreHarness harness;
        WatchlistStore &store = harness.makeStore(threeStocks());
        harness.answerEverythingAtOnce();
        QSignalSpy quotes(&store, &WatchlistStore::quotesChanged);
        QSignalSpy series(&store, &WatchlistStore::intradaySeriesChanged);
        // The chart windows live in a separate ChartViewports object that the store exposes.
        QSignalSpy viewports(&store.chartViewports(), &ChartViewports::intradayViewportsChanged);
        QSignalSpy stocks(&store, &WatchlistStore::stocksChanged);
        QSignalSpy updated(&store, &WatchlistStore::lastUpdatedChanged);
        // changed is the store's catch-all signal, counted separately from the per-property ones.
        QSignalSpy anything(&store, &WatchlistStore::changed);
        // Views read the whole new state when they hear of it.
        qsizetype quotesSeen = 0;
        // Reading the size inside the handler checks that quotesChanged fires after the new quotes
        // are in place, not before.
        connect(&store, &WatchlistStore::quotesChanged, this, [&] { quotesSeen = store.quotes().size(); });
        QVERIFY(store.refresh().isReady());
        QCOMPARE(quotes.count(), 1);
        QCOMPARE(quotesSeen, 3);
        QCOMPARE(series.count(), 1);
        QCOMPARE(viewports.count(), 1);
        QCOMPARE(stocks.count(), 1); // the one name taken from its quote
        QCOMPARE(updated.count(), 1);
        // Refreshing on, the merge, refreshing off.
        QCOMPARE(anything.count(), 3);
    }

    void anUnusablePriceNeverReplacesTheLastGoodQuote_data()
    {
        QTest::addColumn<double>("price");
        // Each row is a price the store must reject: zero, negative, NaN and infinity.
        QTest::newRow("zero") << 0.0;
        QTest::newRow("negative") << -3.5;
        QTest::newRow("not a number") << std::nan("");
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity();
    }

    void anUnusablePriceNeverReplacesTheLastGoodQuote()
    {
        QFETCH(double, price);
        StoreHarness harness;
        const QList<Stock> stocks = threeStocks();
        WatchlistStore &store = harness.makeStore(stocks);
        harness.answerEverythingAtOnce();
        QVERIFY(store.refresh().isReady());
        // 10 comes from the harness's default answer for the first stock.
        QCOMPARE(store.quotes().value(stocks[0].id).price, 10.0);

        harness.quoteProvider->fetches.answer = [&](const QList<Stock> &) {
            return quoteResults(stocks, {price, 22, 23});
        };
        QVERIFY(store.refresh().isReady());
        // The rejected price leaves the old 10 in place and is treated like a missing quote, both
        // in the status message and in what the alerts receive.
        QCOMPARE(store.quotes().value(stocks[0].id).price, 10.0);
        QCOMPARE(store.quotes().value(stocks[1].id).price, 22.0);
        QCOMPARE(store.errorMessage(), std::optional(partialFailure));
        QVERIFY(!harness.alerts.evaluations.last().quotes.contains(stocks[0].id));
    }

    void anEmptyQuoteNameNeverReplacesAName_data()
    {
        QTest::addColumn<QString>("quoteName");
        // A null string and a whitespace-only one; both must count as no name.
        QTest::newRow("empty") << QString();
        QTest::newRow("blank") << QStringLiteral("  ");
    }

    void anEmptyQuoteNameNeverReplacesAName()
    {
        QFETCH(QString, quoteName);
        StoreHarness harness;
        // mid(0, 1) keeps only the stock whose name equals its symbol, the only kind a quote may
        // rename.
        const QList<Stock> stocks = threeStocks().mid(0, 1); // named by its bare code
        WatchlistStore &store = harness.makeStore(stocks);
        harness.intradayProvider->fetches.answer = [](const QList<Stock> &) { return IntradayResults(); };
        // quoteName is captured by reference, so assigning to it below changes what the next
        // refresh returns.
        harness.quoteProvider->fetches.answer = [&](const QList<Stock> &) {
            QuoteResults results;
            StockQuote quote = makeQuote(stocks[0], 10);
            quote.name = quoteName;
            results.insert(stocks[0].id, quote);
            return results;
        };
        QVERIFY(store.refresh().isReady());
        QCOMPARE(store.stocks()[0].name, QStringLiteral("600519"));
        QCOMPARE(harness.savedStocks()[0].name, QStringLiteral("600519"));

        // A later quote with a name still names it.
        quoteName = QStringLiteral("贵州茅台");
        QVERIFY(store.refresh().isReady());
        QCOMPARE(store.stocks()[0].name, QStringLiteral("贵州茅台"));
    }

    void intradaySeriesCarryTheirWindows()
    {
        StoreHarness harness;
        // Two stocks: the first gets a full series on every refresh, while the second's intraday
        // fetch always fails.
        const QList<Stock> stocks = threeStocks().mid(0, 2);
        const QUuid first = stocks[0].id;
        const QUuid second = stocks[1].id;
        WatchlistStore &store = harness.makeStore(stocks);
        harness.quoteProvider->fetches.answer = [&](const QList<Stock> &) { return quoteResults(stocks, {1, 2}); };
        QString day = QStringLiteral("20240506");
        qsizetype points = 241;
        harness.intradayProvider->fetches.answer = [&](const QList<Stock> &) {
            IntradayResults results = seriesResults(stocks, day, points);
            results.insert(second, seriesFailure()); // the second stock's minutes never arrive
            return results;
        };

        QVERIFY(store.refresh().isReady());
        // Window keys pair a stock id with a trading day written without separators.
        const IntradayViewportKey firstKey{first, QStringLiteral("20240506")};
        // A series seen for the first time gets a window over all its points: start 0, length 241.
        QCOMPARE(store.chartViewports().intradayViewports().value(firstKey), (ChartViewport{0, 241}));
        QVERIFY(!store.intradaySeries().contains(second));
        QCOMPARE(store.errorMessage(), std::nullopt); // intraday failures are silent

        // The user looks at the tail; the same day spelled the other way keeps following it.
        store.chartViewports().setIntradayViewport(ChartViewport{200, 41}, firstKey, 241);
        const IntradayViewportKey secondKey{second, QStringLiteral("20240506")};
        store.chartViewports().setIntradayViewport(ChartViewport{5, 40}, secondKey, 241);
        // The same day written with separators must still map to the key 20240506.
        day = QStringLiteral("2024-05-06");
        points = 245;
        QVERIFY(store.refresh().isReady());
        // The tail window keeps its length of 41 and slides by the 4 new points: 245 - 41 = 204.
        QCOMPARE(store.chartViewports().intradayViewports().value(firstKey), (ChartViewport{204, 41}));
        // The series keeps the provider's spelling of the day even though its window stays under
        // the key without separators.
        QCOMPARE(store.intradaySeries().value(first).tradingDate, QStringLiteral("2024-05-06"));

        // A new trading day: the whole day, and the old day's windows of that stock are gone;
        // the other stock's windows stay.
        day = QStringLiteral("2024-05-07");
        points = 10;
        QVERIFY(store.refresh().isReady());
        const IntradayViewportKey nextDay{first, QStringLiteral("20240507")};
        // A new day resets the window to the whole series: start 0, length 10.
        QCOMPARE(store.chartViewports().intradayViewports().value(nextDay), (ChartViewport{0, 10}));
        QVERIFY(!store.chartViewports().intradayViewports().contains(firstKey));
        // The second stock got no new series, so its window is untouched.
        QCOMPARE(store.chartViewports().intradayViewports().value(secondKey), (ChartViewport{5, 40}));

        // A series without points.
        points = 0;
        QVERIFY(store.refresh().isReady());
        // Zero points still gives an entry, with start 0 and length 0.
        QCOMPARE(store.chartViewports().intradayViewports().value(nextDay), (ChartViewport{0, 0}));
    }

    // Races: the store is edited while its fetches run.

    void resultsForARemovedStockAreDropped()
    {
        StoreHarness harness;
        const QList<Stock> stocks = threeStocks();
        const Stock removed = stocks[0];
        WatchlistStore &store = harness.makeStore(stocks);
        // The refresh starts with all three stocks, and the first is removed before either fetch
        // answers.
        QCoro::Task<void> refresh = store.refresh();
        store.removeStock(removed.id);

        harness.intradayProvider->fetches.last().complete(seriesResults(stocks, QStringLiteral("20240506"), 50));
        // The removed stock's quote failed: it must not count towards the status either.
        harness.quoteProvider->fetches.last().complete(quoteResults(stocks, {std::nullopt, 2, 3}));
        QVERIFY(refresh.isReady());

        QVERIFY(!store.quotes().contains(removed.id));
        QVERIFY(!store.intradaySeries().contains(removed.id));
        for (auto it = store.chartViewports().intradayViewports().cbegin();
             it != store.chartViewports().intradayViewports().cend(); ++it)
            QVERIFY(it.key().stockID != removed.id);
        // Only the removed stock failed, and all the remaining quotes arrived, so no message is
        // set.
        QCOMPARE(store.errorMessage(), std::nullopt);
        QCOMPARE(store.quotes().size(), 2);
        // The save after the merge writes the list without the removed stock.
        QCOMPARE(harness.savedStocks(), store.stocks());
        QCOMPARE(store.stocks().size(), 2);
        QVERIFY(!harness.alerts.evaluations.last().quotes.contains(removed.id));
    }

    void stockAddedDuringARefreshIsRefreshedWhenItEnds()
    {
        StoreHarness harness;
        const QList<Stock> stocks = threeStocks();
        WatchlistStore &store = harness.makeStore(stocks);
        QCoro::Task<void> refresh = store.refresh();

        // A null name, so the new stock is later named by its quote; the add returns while the
        // refresh is still pending.
        QCoro::Task<void> add = store.addStock(QStringLiteral("000001"), QString());
        QVERIFY(add.isReady()); // the sheet is not held up
        QCOMPARE(store.stocks().size(), 4);
        // The add starts no fetch of its own while a refresh runs.
        QCOMPARE(harness.quoteProvider->fetches.calls.size(), 1);

        harness.intradayProvider->fetches.last().complete(IntradayResults());
        // Results cover only the three original stocks.
        harness.quoteProvider->fetches.last().complete(quoteResults(stocks, {1, 2, 3}));
        // The running refresh did not know the new stock, so another one follows at once.
        QCOMPARE(harness.quoteProvider->fetches.calls.size(), 2);
        // The follow-up request carries all four stocks, the new one last.
        QCOMPARE(harness.quoteProvider->fetches.calls[1].request, store.stocks());
        // The follow-up belongs to the same refresh: the first task becomes ready only after the
        // second round is merged.
        QVERIFY(store.isRefreshing());
        const Stock added = store.stocks().last();
        QuoteResults second = quoteResults(stocks, {1, 2, 3});
        second.insert(added.id, makeQuote(added, 9, QStringLiteral("平安银行")));
        harness.intradayProvider->fetches.last().complete(IntradayResults());
        harness.quoteProvider->fetches.last().complete(second);
        QVERIFY(refresh.isReady());
        QCOMPARE(store.quotes().value(added.id).price, 9.0);
        // The added stock had no name, so it took the quote's.
        QCOMPARE(store.stocks().last().name, QStringLiteral("平安银行"));
        // No third round follows, since nothing was added during the second.
        QCOMPARE(harness.quoteProvider->fetches.calls.size(), 2);
        QVERIFY(!store.isRefreshing());
    }

    void storeGoneWhileFetchingEndsQuietly()
    {
        StoreHarness harness;
        const QList<Stock> stocks = threeStocks();
        // The returned reference is not kept because the store is destroyed mid-fetch;
        // harness.store owns it.
        harness.makeStore(stocks);
        QCoro::Task<void> refresh = harness.store->refresh();
        // Destroys the store while both fetches are still pending.
        harness.store.reset();
        harness.quoteProvider->fetches.last().complete(quoteResults(stocks, {1, 2, 3}));
        harness.intradayProvider->fetches.last().complete(seriesResults(stocks, QStringLiteral("20240506"), 5));
        // The refresh coroutine still finishes once both fetches answer, and it reaches no alert
        // evaluation.
        QVERIFY(refresh.isReady());
        QVERIFY(harness.alerts.evaluations.isEmpty());
    }

    // The loop.

    void sleepInterval_data()
    {
        // The refresh interval setting in seconds, and the sleep the loop must request for it.
        QTest::addColumn<double>("setting");
        QTest::addColumn<std::chrono::milliseconds>("sleep");
        // Settings under 15 s, negative ones and NaN clamp to 15 s. Anything above a day, infinity
        // and 1e300 included, clamps to 24 h. A fractional 90.5 keeps its half second as 90500 ms.
        QTest::newRow("5") << 5.0 << std::chrono::milliseconds(15s);
        QTest::newRow("15") << 15.0 << std::chrono::milliseconds(15s);
        QTest::newRow("60") << 60.0 << std::chrono::milliseconds(60s);
        QTest::newRow("300") << 300.0 << std::chrono::milliseconds(300s);
        QTest::newRow("90.5") << 90.5 << std::chrono::milliseconds(90500ms);
        QTest::newRow("negative") << -60.0 << std::chrono::milliseconds(15s);
        QTest::newRow("not a number") << std::nan("") << std::chrono::milliseconds(15s);
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << std::chrono::milliseconds(24h);
        QTest::newRow("absurd") << 1e300 << std::chrono::milliseconds(24h);
        QTest::newRow("two days") << 172800.0 << std::chrono::milliseconds(24h);
    }

    void sleepInterval()
    {
        QFETCH(double, setting);
        QFETCH(std::chrono::milliseconds, sleep);
        // Checks the function on its own first, then that the same value reaches the sleeper
        // through start().
        QCOMPARE(refreshSleepDuration(setting), sleep);

        StoreHarness harness;
        harness.settings.setRefreshInterval(setting);
        WatchlistStore &store = harness.makeStore(threeStocks());
        harness.answerEverythingAtOnce();
        QVERIFY(store.start().isReady());
        // With immediate answers, start refreshes once and then requests exactly one sleep of that
        // length.
        QCOMPARE(harness.sleeper->requested, QList<std::chrono::milliseconds>{sleep});
    }

    void loopRefreshesWhenDue_data()
    {
        QTest::addColumn<bool>("autoRefresh");
        QTest::addColumn<bool>("alertsWantRefresh");
        QTest::addColumn<bool>("refreshes");
        // Either auto refresh or alerts that want a background refresh makes a cycle fetch; with
        // both off, the loop keeps sleeping without fetching.
        QTest::newRow("auto refresh on") << true << false << true;
        QTest::newRow("auto refresh off, alerts armed") << false << true << true;
        QTest::newRow("auto refresh off, alerts idle") << false << false << false;
    }

    void loopRefreshesWhenDue()
    {
        QFETCH(bool, autoRefresh);
        QFETCH(bool, alertsWantRefresh);
        QFETCH(bool, refreshes);

        StoreHarness harness;
        harness.settings.setAutoRefresh(autoRefresh);
        harness.alerts.backgroundRefresh = alertsWantRefresh;
        WatchlistStore &store = harness.makeStore(threeStocks());
        harness.answerEverythingAtOnce();

        QCoro::Task<void> start = store.start();
        QVERIFY(start.isReady());
        QVERIFY(store.didStart());
        // start refreshes once whatever the settings say, then sleeps.
        QCOMPARE(harness.quoteProvider->fetches.calls.size(), 1);
        // start returned while the loop sleeps on the fake sleeper.
        QVERIFY(harness.sleeper->isSleeping());

        // Starting again does nothing.
        QVERIFY(store.start().isReady());
        QCOMPARE(harness.quoteProvider->fetches.calls.size(), 1);
        QCOMPARE(harness.sleeper->requested.size(), 1);

        // The interval is read afresh every cycle.
        harness.settings.setRefreshInterval(120);
        harness.sleeper->elapse();
        // elapse() ends the current sleep, so the loop runs one cycle and sleeps again.
        QCOMPARE(harness.quoteProvider->fetches.calls.size(), refreshes ? 2 : 1);
        harness.sleeper->elapse();
        QCOMPARE(harness.quoteProvider->fetches.calls.size(), refreshes ? 3 : 1);
        // The first sleep used the harness's default of 60 s; after the change, both later sleeps
        // are 120 s, including in cycles that skip the refresh.
        QCOMPARE(harness.sleeper->requested, (QList<std::chrono::milliseconds>{60s, 120s, 120s}));
        QVERIFY(harness.sleeper->isSleeping());
    }

    void loopSleepsOnlyAfterTheRefreshEnded()
    {
        StoreHarness harness;
        const QList<Stock> stocks = threeStocks();
        WatchlistStore &store = harness.makeStore(stocks);
        // No answers are set, so the initial refresh stays pending, and start with it.
        QCoro::Task<void> start = store.start();
        // A second start while the first refresh runs returns at once.
        QVERIFY(store.start().isReady());
        QVERIFY(!start.isReady());
        // The loop does not sleep before the initial refresh has ended.
        QVERIFY(!harness.sleeper->isSleeping());
        harness.quoteProvider->fetches.last().complete(quoteResults(stocks, {1, 2, 3}));
        harness.intradayProvider->fetches.last().complete(IntradayResults());
        QVERIFY(start.isReady());
        QVERIFY(harness.sleeper->isSleeping());

        // A cycle's refresh: no sleep until it has ended.
        harness.sleeper->elapse();
        QVERIFY(store.isRefreshing());
        QVERIFY(!harness.sleeper->isSleeping());
        harness.quoteProvider->fetches.last().complete(quoteResults(stocks, {1, 2, 3}));
        harness.intradayProvider->fetches.last().complete(IntradayResults());
        QVERIFY(harness.sleeper->isSleeping());
        // Two sleeps in total: one after start and one after this cycle.
        QCOMPARE(harness.sleeper->requested.size(), 2);
    }

    void loopEndsWithTheStore()
    {
        // While it sleeps: the store ends the sleep and the loop finishes (the sanitizer build
        // reports a loop that is left behind).
        {
            StoreHarness harness;
            WatchlistStore &store = harness.makeStore(threeStocks());
            harness.answerEverythingAtOnce();
            QVERIFY(store.start().isReady());
            QVERIFY(harness.sleeper->isSleeping());
            // Destroying the store while it sleeps lets the loop end without any further fetch.
            harness.store.reset();
            QCOMPARE(harness.quoteProvider->fetches.calls.size(), 1);
        }
        // While its refresh waits for the providers.
        {
            StoreHarness harness;
            const QList<Stock> stocks = threeStocks();
            WatchlistStore &store = harness.makeStore(stocks);
            harness.answerEverythingAtOnce();
            QVERIFY(store.start().isReady());
            // Clearing the answer leaves the next fetches pending until the test completes them.
            harness.quoteProvider->fetches.answer = nullptr;
            harness.sleeper->elapse();
            QVERIFY(store.isRefreshing());
            // Destroys the store in the middle of the cycle's refresh.
            harness.store.reset();
            harness.quoteProvider->fetches.last().complete(quoteResults(stocks, {1, 2, 3}));
            QCOMPARE(harness.quoteProvider->fetches.calls.size(), 2);
            // Completing the quote fetch after the store is gone adds no evaluation; the one
            // recorded came from start.
            QCOMPARE(harness.alerts.evaluations.size(), 1);
        }
        // On the program's own sleeper, which ends the sleep in the turn after the store has gone:
        // the loop then finds the store gone and ends.
        {
            StoreHarness harness;
            harness.writeWatchlist(threeStocks());
            harness.answerEverythingAtOnce();
            // Built without a sleeper argument, so the store sleeps on its own timer sleeper
            // instead of the harness's fake.
            harness.store = std::make_unique<WatchlistStore>(harness.settings, harness.alerts, harness.quoteProvider,
                                                             harness.intradayProvider, harness.kLineProvider,
                                                             harness.persistence());
            QVERIFY(harness.store->start().isReady());
            harness.store.reset();
            // The cancelled sleep resumes only when the event loop runs; here the loop wakes,
            // finds the store gone and ends without fetching.
            QCoreApplication::processEvents();
            QCOMPARE(harness.quoteProvider->fetches.calls.size(), 1);
        }
        // The same, watched: the sleep ends after the store's destructor, not inside it, and the
        // loop wakes to a store that is gone.
        {
            StoreHarness harness;
            harness.writeWatchlist(threeStocks());
            harness.answerEverythingAtOnce();
            // QPointer becomes null when the store is destroyed, so the wake callback can tell
            // whether the store still existed.
            QPointer<WatchlistStore> store;
            int wakes = 0;
            bool storeThereAtWake = false;
            auto sleeper = std::make_unique<WatchedTimerSleeper>([&] {
                ++wakes;
                storeThereAtWake = !store.isNull();
            });
            harness.store = std::make_unique<WatchlistStore>(harness.settings, harness.alerts, harness.quoteProvider,
                                                             harness.intradayProvider, harness.kLineProvider,
                                                             harness.persistence(), std::move(sleeper));
            store = harness.store.get();
            QVERIFY(harness.store->start().isReady());
            harness.store.reset();
            // The destructor cancelled the sleep, but the wake did not run inside it.
            QCOMPARE(wakes, 0);
            QCoreApplication::processEvents();
            QCOMPARE(wakes, 1);
            // When the wake ran, the store was already gone.
            QVERIFY(!storeThereAtWake);
            QCOMPARE(harness.quoteProvider->fetches.calls.size(), 1);
        }
    }

    void emptyWatchlistStillStartsTheLoop()
    {
        StoreHarness harness;
        WatchlistStore &store = harness.makeStore();
        harness.answerEverythingAtOnce();
        // An empty list still starts the loop: the initial refresh fetches nothing and a sleep is
        // requested.
        QVERIFY(store.start().isReady());
        QVERIFY(harness.sleeper->isSleeping());
        QVERIFY(store.addStock(QStringLiteral("600519"), QString()).isReady());
        // Adding a stock while no refresh runs fetches once for it; the empty initial refresh
        // fetched nothing.
        QCOMPARE(harness.quoteProvider->fetches.calls.size(), 1);
        harness.sleeper->elapse();
        // The next cycle refreshes the list that is no longer empty.
        QCOMPARE(harness.quoteProvider->fetches.calls.size(), 2);
    }
};

// Runs the tests under a QCoreApplication, whose event loop processEvents and the timer sleeper
// need. The moc include supplies the meta-object for this Q_OBJECT class, which is defined in a
// .cpp file.
QTEST_GUILESS_MAIN(TestWatchlistRefresh)
#include "tst_WatchlistRefresh.moc"
