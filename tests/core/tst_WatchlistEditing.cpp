/*
 * Checks the editing operations of the watchlist store: reordering by display offsets, moving a
 * stock to the top, removing, adding from a typed code, opening a stock, and the navigation
 * setters. Each test builds a store through StoreHarness, which supplies the fake providers,
 * alerts and persistence. It then checks the stock list, the emitted signals and what was saved.
 * The helpers turn a string of letters into stocks and stocks back into letters, so an order reads
 * as a short string such as "BCA". numberedInOrder checks the invariant that each edit is expected
 * to restore: every sortIndex equals the stock's list position.
 */
#include "WatchlistStoreHarness.h"

#include "core/MainWindowPresenter.h"
#include "core/WatchlistOrdering.h"
#include "support/AwaitTask.h"

#include <QSignalSpy>
#include <QTest>

#include "marketdata/records/ReferenceDate.h"

using namespace watchlisttest;

namespace {

// Counts calls to showMainWindow, so the test can check whether openStock presented the window
// without opening one.
class CountingPresenter final : public MainWindowPresenter
{
public:
    int presented = 0;
    void showMainWindow() override { ++presented; }
};

// Each letter becomes both the symbol and the name of a United States stock, and its position
// becomes the sortIndex. For example, "ABC" gives A(0), B(1), C(2).
QList<Stock> lettered(const QString &letters)
{
    QList<Stock> stocks;
    for (qsizetype i = 0; i < letters.size(); ++i)
        stocks.append(makeStock(QString(letters[i]), QString(letters[i]), StockMarket::unitedStates, i));
    return stocks;
}

// Joins the symbols in list order, not display order, so a test also sees how the stored list
// itself was rewritten.
QString lettersOf(const QList<Stock> &stocks)
{
    QString letters;
    for (const Stock &stock : stocks)
        letters += stock.symbol;
    return letters;
}

// An empty list counts as numbered. A list stored as C(2) A(0) B(1) fails already at position 0.
bool numberedInOrder(const QList<Stock> &stocks)
{
    for (qsizetype i = 0; i < stocks.size(); ++i) {
        if (stocks[i].sortIndex != i)
            return false;
    }
    return true;
}

} // namespace

class TestWatchlistEditing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Sources are offsets in display order. The destination is an insertion offset counted before
    // the moved stocks are taken out, and moved stocks keep their relative order. For example,
    // ABCDE with {0, 4} to 2: B stays in front of offset 2, A and E go there, and C and D follow,
    // giving BAECD.
    void moveStocks_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QList<int>>("sources");
        QTest::addColumn<int>("destination");
        QTest::addColumn<QString>("after");
        QTest::newRow("first to before the last") << "ABC" << QList<int>{0} << 2 << "BAC";
        QTest::newRow("first to the end") << "ABC" << QList<int>{0} << 3 << "BCA";
        QTest::newRow("last to the top") << "ABC" << QList<int>{2} << 0 << "CAB";
        QTest::newRow("onto itself") << "ABC" << QList<int>{1} << 1 << "ABC";
        // Offset 2 is the slot before C, and B already sits there, so the order does not change.
        QTest::newRow("just behind itself") << "ABC" << QList<int>{1} << 2 << "ABC";
        QTest::newRow("two apart to the end") << "ABCDE" << QList<int>{0, 2} << 5 << "BDEAC";
        QTest::newRow("two apart into the middle") << "ABCDE" << QList<int>{0, 4} << 2 << "BAECD";
        QTest::newRow("nothing moved") << "ABC" << QList<int>{} << 1 << "ABC";
        // Offsets 7 and -1 are ignored, and destination 9 ends up at the end, so only A moves and
        // the result is BCA.
        QTest::newRow("offsets outside ignored") << "ABC" << QList<int>{7, -1, 0} << 9 << "BCA";
    }

    // Every row, including the rows that change nothing, must emit stocksChanged exactly once. The
    // list must also come out renumbered and match the saved file.
    void moveStocks()
    {
        QFETCH(QString, before);
        QFETCH(QList<int>, sources);
        QFETCH(int, destination);
        QFETCH(QString, after);

        StoreHarness harness;
        WatchlistStore &store = harness.makeStore(lettered(before));
        QSignalSpy changes(&store, &WatchlistStore::stocksChanged);
        store.moveStocks(QSet<int>(sources.cbegin(), sources.cend()), destination);
        QCOMPARE(lettersOf(store.stocks()), after);
        QVERIFY(numberedInOrder(store.stocks()));
        QCOMPARE(changes.count(), 1); // one change
        QCOMPARE(harness.savedStocks(), store.stocks());
    }

    void moveCountsOffsetsInDisplayOrder()
    {
        // Stored out of order: the list is C(2) A(0) B(1); the views show A B C.
        StoreHarness harness;
        QList<Stock> stocks = lettered(QStringLiteral("ABC"));
        // The list is passed in as C, A, B, but the sortIndexes make the display order A, B, C.
        WatchlistStore &store = harness.makeStore({stocks[2], stocks[0], stocks[1]});
        // Offset 0 means A, the first stock in display order, not C, the first in the list. After
        // the move the list is stored in the new display order, B C A.
        store.moveStocks({0}, 3);
        QCOMPARE(lettersOf(store.stocks()), QStringLiteral("BCA"));
        QVERIFY(numberedInOrder(store.stocks()));
    }

    void moveToTop()
    {
        StoreHarness harness;
        const QList<Stock> stocks = lettered(QStringLiteral("ABCD"));
        WatchlistStore &store = harness.makeStore(stocks);
        // The stock is found by id. D goes to the top and the others keep their relative order,
        // each shifted down one index.
        store.moveStockToTop(stocks[3].id);
        QCOMPARE(lettersOf(store.stocks()), QStringLiteral("DABC"));
        QVERIFY(numberedInOrder(store.stocks()));
        QCOMPARE(harness.savedStocks(), store.stocks());

        QSignalSpy changes(&store, &WatchlistStore::stocksChanged);
        // An unknown id leaves the list unchanged and emits no stocksChanged.
        store.moveStockToTop(QUuid::createUuid());
        QCOMPARE(changes.count(), 0);
        QCOMPARE(lettersOf(store.stocks()), QStringLiteral("DABC"));
    }

    void removeTakesEverythingOfTheStock()
    {
        StoreHarness harness;
        const QList<Stock> stocks = lettered(QStringLiteral("ABC"));
        const QUuid middle = stocks[1].id;
        WatchlistStore &store = harness.makeStore(stocks);
        // With every provider answering at once, refresh and loadKLines finish synchronously,
        // which is why each returned task is ready immediately.
        harness.answerEverythingAtOnce();
        harness.kLineProvider->fetches.answer = [](const KLineCall &call) {
            return makeCandles(call.stock, call.period, 100);
        };
        QVERIFY(store.refresh().isReady());
        for (const Stock &stock : stocks) {
            QVERIFY(store.loadKLines(stock.id, StockChartPeriod::day).isReady());
            QVERIFY(store.loadKLines(stock.id, StockChartPeriod::week).isReady());
            // Each stock gets two k-line viewports (day and year) and one intraday viewport, so
            // the removal can be checked against every map.
            store.chartViewports().setKLineViewport(ChartViewport{10, 20}, {stock.id, StockChartPeriod::day}, 100);
            store.chartViewports().setKLineViewport(ChartViewport{10, 20}, {stock.id, StockChartPeriod::year}, 100);
            store.chartViewports().setIntradayViewport(ChartViewport{1, 40}, {stock.id, QStringLiteral("20240503")},
                                                       241);
        }
        // The selected stock is A, not the removed one, so the selection must survive the first
        // removal.
        store.navigation().setSelectedStockID(stocks[0].id);

        QSignalSpy stocksChanged(&store, &WatchlistStore::stocksChanged);
        QSignalSpy anything(&store, &WatchlistStore::changed);
        // Removing B from ABC renumbers C from 2 to 1.
        store.removeStock(middle);
        // One announcement per property, however many indexes were renumbered.
        QCOMPARE(stocksChanged.count(), 1);
        QCOMPARE(anything.count(), 1);
        QCOMPARE(lettersOf(store.stocks()), QStringLiteral("AC"));
        QVERIFY(numberedInOrder(store.stocks()));
        QCOMPARE(harness.savedStocks(), store.stocks());
        QVERIFY(!store.quotes().contains(middle));
        QVERIFY(!store.intradaySeries().contains(middle));
        QVERIFY(!store.kLineSeries().contains(middle));
        for (auto it = store.chartViewports().intradayViewports().cbegin();
             it != store.chartViewports().intradayViewports().cend(); ++it)
            QVERIFY(it.key().stockID != middle);
        for (auto it = store.chartViewports().kLineViewports().cbegin();
             it != store.chartViewports().kLineViewports().cend(); ++it)
            QVERIFY(it.key().stockID != middle);
        // The alert evaluator is asked to drop the rules of the removed id, and only that id.
        QCOMPARE(harness.alerts.removedRulesOf, QList<QUuid>{middle});
        // Everything of the other stocks stays, and so does the selection of another stock.
        QCOMPARE(store.quotes().size(), 2);
        QCOMPARE(store.chartViewports().kLineViewports().size(), 4);
        QCOMPARE(store.chartViewports().intradayViewports().size(), 4);
        QCOMPARE(store.navigation().selectedStockID(), std::optional(stocks[0].id));

        // Removing the stock that is selected clears the selection.
        store.removeStock(stocks[0].id);
        QCOMPARE(store.navigation().selectedStockID(), std::nullopt);
    }

    void removeOfAnUnknownIdStillClearsAndSaves()
    {
        StoreHarness harness;
        const QList<Stock> stocks = lettered(QStringLiteral("AB"));
        // The list is stored as B(1) A(0), so display order and list order differ.
        WatchlistStore &store = harness.makeStore({stocks[1], stocks[0]});
        const QUuid unknown = QUuid::createUuid();
        // Even an unknown id still renumbers the list, asks the alerts to drop its rules, and
        // saves.
        store.removeStock(unknown);
        QCOMPARE(lettersOf(store.stocks()), QStringLiteral("BA")); // renumbered in list order, not sorted
        QVERIFY(numberedInOrder(store.stocks()));
        QCOMPARE(harness.alerts.removedRulesOf, QList<QUuid>{unknown});
        QCOMPARE(harness.savedStocks(), store.stocks());
    }

    void addAppendsSavesAndRefreshes()
    {
        StoreHarness harness;
        WatchlistStore &store = harness.makeStore(lettered(QStringLiteral("AB")));
        harness.answerEverythingAtOnce();
        // The code " sh600519 " is trimmed, its prefix selects the Shanghai market and is dropped
        // from the symbol, and the stock is appended with sortIndex 2, the previous count. Adding
        // then runs one quote fetch for the new stock.
        QVERIFY(store.addStock(QStringLiteral(" sh600519 "), QString()).isReady());
        QCOMPARE(store.stocks().size(), 3);
        const Stock added = store.stocks().last();
        QCOMPARE(added.symbol, QStringLiteral("600519"));
        QCOMPARE(added.market, StockMarket::shanghai);
        QCOMPARE(added.sortIndex, 2);
        // The creation time comes from the harness clock, converted by referencedate::secondsFrom.
        QCOMPARE(added.createdAt, referencedate::secondsFrom(harness.now));
        QVERIFY(!added.id.isNull());
        QCOMPARE(harness.savedStocks(), store.stocks());
        QCOMPARE(harness.quoteProvider->fetches.calls.size(), 1);
        QVERIFY(store.quotes().contains(added.id));
    }

    void addNamesTheStock()
    {
        StoreHarness harness;
        WatchlistStore &store = harness.makeStore();
        // The quote and intraday providers return empty results, so no quote can rename the new
        // stocks and the names checked below are the ones set when adding.
        harness.quoteProvider->fetches.answer = [](const QList<Stock> &) { return QuoteResults(); };
        harness.intradayProvider->fetches.answer = [](const QList<Stock> &) { return IntradayResults(); };
        QVERIFY(store.addStock(QStringLiteral("00700"), QStringLiteral(" 腾讯控股 ")).isReady());
        QVERIFY(store.addStock(QStringLiteral("600519"), QString()).isReady());
        QCOMPARE(store.stocks()[0].name, QStringLiteral(" 腾讯控股 ")); // as given
        // When no name is given, the symbol becomes the name.
        QCOMPARE(store.stocks()[1].name, QStringLiteral("600519"));
    }

    // An existing code typed again in a different case, or with a market prefix, counts as a
    // duplicate. The same digits with another market's prefix count as a new stock.
    void addOfADuplicateIsIgnored_data()
    {
        QTest::addColumn<QString>("existing");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("added");
        QTest::newRow("same code other case") << "AAPL"
                                              << "aapl" << false;
        QTest::newRow("same code with prefix") << "600519"
                                               << "SH600519" << false;
        QTest::newRow("same digits other market") << "600000"
                                                  << "sz600000" << true;
    }

    void addOfADuplicateIsIgnored()
    {
        QFETCH(QString, existing);
        QFETCH(QString, typed);
        QFETCH(bool, added);
        StoreHarness harness;
        WatchlistStore &store = harness.makeStore();
        harness.answerEverythingAtOnce();
        QVERIFY(store.addStock(existing, QString()).isReady());
        const QList<Stock> before = store.stocks();
        QSignalSpy changes(&store, &WatchlistStore::stocksChanged);
        QVERIFY(store.addStock(typed, QString()).isReady());
        // A duplicate adds nothing and triggers no second quote fetch.
        QCOMPARE(store.stocks().size(), added ? 2 : 1);
        QCOMPARE(harness.quoteProvider->fetches.calls.size(), added ? 2 : 1);
        if (!added) {
            // An ignored duplicate leaves the list identical and emits no stocksChanged.
            QCOMPARE(store.stocks(), before);
            QCOMPARE(changes.count(), 0);
        }
    }

    void addOfAnUnreadableCodeThrows()
    {
        StoreHarness harness;
        WatchlistStore &store = harness.makeStore(lettered(QStringLiteral("A")));
        QSignalSpy changes(&store, &WatchlistStore::stocksChanged);
        // The code cannot be resolved. The task is ready at once, but it completes with an error
        // instead of adding anything.
        QCoro::Task<void> add = store.addStock(QStringLiteral("贵州茅台"), QString());
        QVERIFY(add.isReady());
        // waitForCompletion turns the finished task into a Result, so the error it carries can be
        // inspected.
        const Result<std::monostate> outcome = fixture::waitForCompletion(std::move(add));
        const std::optional<QuoteProviderError> error = outcome.errorAs<QuoteProviderError>();
        QVERIFY(error);
        QCOMPARE(error->kind(), QuoteProviderError::Kind::unsupportedSymbol);
        QCOMPARE(error->message(), QStringLiteral("无法识别股票代码：贵州茅台"));
        QCOMPARE(changes.count(), 0);
        // The add fails before any fetch, so the quote provider is never called.
        QVERIFY(harness.quoteProvider->fetches.calls.isEmpty());
    }

    void openStockSelectsAndShows()
    {
        CountingPresenter presenter;
        StoreHarness harness;
        const QList<Stock> stocks = lettered(QStringLiteral("AB"));
        WatchlistStore &store = harness.makeStore(stocks);
        store.navigation().setMainWindowPresenter(&presenter);
        store.navigation().setMainSection(MainSection::alerts);

        // An unknown id does nothing: the window is not presented, and the selection and the
        // section stay as they were.
        store.openStock(QUuid::createUuid());
        QCOMPARE(presenter.presented, 0);
        QCOMPARE(store.navigation().selectedStockID(), std::nullopt);
        QCOMPARE(store.navigation().mainSection(), MainSection::alerts);

        // A known id selects the stock, switches to the watchlist section and presents the window
        // once.
        store.openStock(stocks[1].id);
        QCOMPARE(presenter.presented, 1);
        QCOMPARE(store.navigation().selectedStockID(), std::optional(stocks[1].id));
        QCOMPARE(store.navigation().mainSection(), MainSection::watchlist);
    }

    void navigationSettersAnnounceEveryWrite()
    {
        StoreHarness harness;
        WatchlistStore &store = harness.makeStore();
        QSignalSpy section(&store.navigation(), &MainWindowNavigation::mainSectionChanged);
        QSignalSpy period(&store.navigation(), &MainWindowNavigation::selectedChartPeriodChanged);
        QSignalSpy sheet(&store.navigation(), &MainWindowNavigation::isShowingAddStockChanged);
        QSignalSpy anything(&store, &WatchlistStore::changed);
        // Each setter announces its write even when the value does not change, as the call with an
        // equal value shows.
        store.navigation().setMainSection(MainSection::watchlist); // equal value: announced all the same
        store.navigation().setSelectedChartPeriod(StockChartPeriod::week);
        store.navigation().setShowingAddStock(true);
        QCOMPARE(section.count(), 1);
        QCOMPARE(period.count(), 1);
        QCOMPARE(sheet.count(), 1);
        // Moving about the main window is no change of the watchlist: the popup never hears of it.
        QCOMPARE(anything.count(), 0);
        QCOMPARE(store.navigation().selectedChartPeriod(), StockChartPeriod::week);
        QVERIFY(store.navigation().isShowingAddStock());
    }
};

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TestWatchlistEditing)
#include "tst_WatchlistEditing.moc"
