/*
 * Checks how a chart window, a start index and a number of visible points, is carried over and
 * clamped for the intraday and k-line series of one stock. carryOverIntradayViewport is checked as
 * a pure function over table rows. The store's viewport readers and setters are checked on a fresh
 * store per row: a window is written under a fixed key, then read back against a different series
 * length. Readers clamp their answer without writing it back, and setters store the clamped
 * window. Each setter emits only its own map's signal and never the store's changed signal.
 */
#include "WatchlistStoreHarness.h"

#include "core/WatchlistViewports.h"

#include <QSignalSpy>
#include <QTest>

using namespace watchlisttest;
using watchlistviewports::carryOverIntradayViewport;

// QTest::addColumn and QFETCH can carry only registered metatypes, so the optional window used as
// a column type needs this declaration; without it the data tables do not compile.
Q_DECLARE_METATYPE(std::optional<ChartViewport>)

namespace {
// Every store check keys its windows under this one stock, so a stored window and the read that
// follows always meet under the same key.
const QUuid stockID = QUuid::fromString(QStringLiteral("{11111111-2222-3333-4444-555555555555}"));
}

class TestWatchlistViewports : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Windows are {start, visible}. A tail window {200, 41} ends at 241, the old end, so with 245
    // points it moves to 245 − 41 = 204. A window starting at 900 also lies past the old end,
    // counts as the tail and becomes 250 − 40 = 210. {100, 40} against 120 points is pushed back
    // to 120 − 40 = 80. A width of 5 is first raised to 30, and a new series of only 20 points is
    // shown whole.
    void carryOver_data()
    {
        QTest::addColumn<std::optional<ChartViewport>>("old");
        QTest::addColumn<qint64>("oldCount");
        QTest::addColumn<qint64>("newCount");
        QTest::addColumn<ChartViewport>("expected");

        QTest::newRow("whole day grows with the day")
            << std::optional(ChartViewport{0, 241}) << 241LL << 242LL << ChartViewport{0, 242};
        QTest::newRow("tail follows the tail")
            << std::optional(ChartViewport{200, 41}) << 241LL << 245LL << ChartViewport{204, 41};
        QTest::newRow("middle stays") << std::optional(ChartViewport{50, 40}) << 241LL << 245LL
                                      << ChartViewport{50, 40};
        QTest::newRow("too narrow is widened first")
            << std::optional(ChartViewport{10, 5}) << 241LL << 245LL << ChartViewport{10, 30};
        QTest::newRow("no old window: whole day")
            << std::optional<ChartViewport>() << 241LL << 245LL << ChartViewport{0, 245};
        QTest::newRow("no old points: whole day")
            << std::optional(ChartViewport{50, 40}) << 0LL << 245LL << ChartViewport{0, 245};
        QTest::newRow("new series without points")
            << std::optional(ChartViewport{50, 40}) << 241LL << 0LL << ChartViewport{0, 0};
        QTest::newRow("shrunk series: window pushed back inside")
            << std::optional(ChartViewport{100, 40}) << 241LL << 120LL << ChartViewport{80, 40};
        QTest::newRow("old window beyond the end counts as the tail")
            << std::optional(ChartViewport{900, 40}) << 241LL << 250LL << ChartViewport{210, 40};
        QTest::newRow("short new series shown whole")
            << std::optional(ChartViewport{50, 40}) << 241LL << 20LL << ChartViewport{0, 20};
    }

    void carryOver()
    {
        QFETCH(std::optional<ChartViewport>, old);
        QFETCH(qint64, oldCount);
        QFETCH(qint64, newCount);
        QFETCH(ChartViewport, expected);
        // The function takes no store; only the returned window is compared.
        QCOMPARE(carryOverIntradayViewport(old, oldCount, newCount), expected);
    }

    // With nothing stored the reader shows the latest 80 candles, or all of them when there are
    // fewer: 500 gives 500 − 80 = 420, 50 gives {0, 50}, and zero or a negative count gives {0,
    // 0}.
    void kLineReader_data()
    {
        QTest::addColumn<std::optional<ChartViewport>>("stored");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<ChartViewport>("expected");
        QTest::newRow("500 candles: latest 80") << std::optional<ChartViewport>() << 500LL << ChartViewport{420, 80};
        QTest::newRow("50 candles: all") << std::optional<ChartViewport>() << 50LL << ChartViewport{0, 50};
        QTest::newRow("no candles") << std::optional<ChartViewport>() << 0LL << ChartViewport{0, 0};
        QTest::newRow("negative count") << std::optional<ChartViewport>() << -3LL << ChartViewport{0, 0};
        QTest::newRow("stored window beyond a shorter series")
            << std::optional(ChartViewport{400, 80}) << 300LL << ChartViewport{220, 80};
    }

    void kLineReader()
    {
        QFETCH(std::optional<ChartViewport>, stored);
        QFETCH(qint64, count);
        QFETCH(ChartViewport, expected);
        StoreHarness harness;
        WatchlistStore &store = harness.makeStore();
        const KLineViewportKey key{stockID, StockChartPeriod::week};
        if (stored) {
            // Stored against a long series, read against this one.
            store.chartViewports().setKLineViewport(*stored, key, 10000);
        }
        // Snapshot of the stored map. The read below must clamp its answer, {400, 80} against 300
        // candles becoming 300 − 80 = 220, without writing the clamped window back.
        const auto before = store.chartViewports().kLineViewports();
        QCOMPARE(store.chartViewports().kLineViewport(key, count), expected);
        QCOMPARE(store.chartViewports().kLineViewports(), before);
    }

    void intradayReader_data()
    {
        QTest::addColumn<std::optional<ChartViewport>>("stored");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<ChartViewport>("expected");
        QTest::newRow("whole day") << std::optional<ChartViewport>() << 241LL << ChartViewport{0, 241};
        // {230, 5} is widened to 30 and then pushed back inside 241 points: 241 − 30 = 211.
        QTest::newRow("narrow tail widened") << std::optional(ChartViewport{230, 5}) << 241LL << ChartViewport{211, 30};
        QTest::newRow("no points") << std::optional(ChartViewport{3, 40}) << 0LL << ChartViewport{0, 0};
    }

    void intradayReader()
    {
        QFETCH(std::optional<ChartViewport>, stored);
        QFETCH(qint64, count);
        QFETCH(ChartViewport, expected);
        StoreHarness harness;
        WatchlistStore &store = harness.makeStore();
        const IntradayViewportKey key{stockID, QStringLiteral("20240506")};
        if (stored) {
            // Stored against a series too short to clamp it, read against this one.
            store.chartViewports().setIntradayViewport(*stored, key, 100000);
            // The setter's count of 100000 leaves the start at 230, so any clamping seen below is
            // done by the reader.
            QCOMPARE(store.chartViewports().intradayViewports().value(key).startIndex, stored->startIndex);
        }
        QCOMPARE(store.chartViewports().intradayViewport(key, count), expected);
        // Reading never adds an entry; the key exists only when the row stored a window.
        QCOMPARE(store.chartViewports().intradayViewports().contains(key), stored.has_value());
    }

    // Setters clamp before storing. K-line windows are widened to at least 12 and intraday ones to
    // 30, a negative start becomes 0, and a window running past the end is pulled back (95 + 20 >
    // 100 gives 80). An empty series stores {0, 0}.
    void settersStoreTheClampedWindow_data()
    {
        QTest::addColumn<bool>("intraday");
        QTest::addColumn<ChartViewport>("given");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<ChartViewport>("stored");
        QTest::newRow("k-line: visible raised to 12")
            << false << ChartViewport{10, 5} << 100LL << ChartViewport{10, 12};
        QTest::newRow("k-line: start below 0") << false << ChartViewport{-3, 20} << 100LL << ChartViewport{0, 20};
        QTest::newRow("k-line: start beyond the end")
            << false << ChartViewport{95, 20} << 100LL << ChartViewport{80, 20};
        QTest::newRow("k-line: no candles") << false << ChartViewport{5, 20} << 0LL << ChartViewport{0, 0};
        QTest::newRow("intraday: visible raised to 30")
            << true << ChartViewport{10, 5} << 241LL << ChartViewport{10, 30};
        QTest::newRow("intraday: no points") << true << ChartViewport{10, 50} << 0LL << ChartViewport{0, 0};
    }

    void settersStoreTheClampedWindow()
    {
        QFETCH(bool, intraday);
        QFETCH(ChartViewport, given);
        QFETCH(qint64, count);
        QFETCH(ChartViewport, stored);
        StoreHarness harness;
        WatchlistStore &store = harness.makeStore();
        if (intraday) {
            const IntradayViewportKey key{stockID, QStringLiteral("20240506")};
            store.chartViewports().setIntradayViewport(given, key, count);
            QCOMPARE(store.chartViewports().intradayViewports().value(key), stored);
        } else {
            const KLineViewportKey key{stockID, StockChartPeriod::day};
            store.chartViewports().setKLineViewport(given, key, count);
            QCOMPARE(store.chartViewports().kLineViewports().value(key), stored);
        }
    }

    // Each setter must emit its own map's signal exactly once and the store's changed signal not
    // at all.
    void movingAChartTellsOnlyTheCharts()
    {
        // The watchlist's views listen to the store: a drag on a chart must not wake them.
        StoreHarness harness;
        WatchlistStore &store = harness.makeStore();
        QSignalSpy storeChanged(&store, &WatchlistStore::changed);
        QSignalSpy intraday(&store.chartViewports(), &ChartViewports::intradayViewportsChanged);
        QSignalSpy kLines(&store.chartViewports(), &ChartViewports::kLineViewportsChanged);
        store.chartViewports().setIntradayViewport(ChartViewport{10, 40}, {stockID, QStringLiteral("20240506")}, 241);
        store.chartViewports().setKLineViewport(ChartViewport{10, 40}, {stockID, StockChartPeriod::day}, 500);
        QCOMPARE(intraday.count(), 1);
        QCOMPARE(kLines.count(), 1);
        QCOMPARE(storeChanged.count(), 0);
    }
};

// A core application without a GUI is enough, since only the store, its signals and pure functions
// are used.
QTEST_GUILESS_MAIN(TestWatchlistViewports)
#include "tst_WatchlistViewports.moc"
