/*
 * Checks the hashing and equality of the key types that the store uses for its per-stock tables
 * and chart viewports. One data-driven test feeds a family of crafted ids through each hash and
 * demands almost no collisions. The others fix at compile time that the store's result tables are
 * keyed by UuidKey, and check that intraday keys match on stock and day, and K-line keys on stock
 * and period.
 */
#include "core/ChartKeys.h"

#include "core/WatchlistStore.h"
#include "marketdata/records/UuidKey.h"

#include <QHash>
#include <QSet>
#include <QTest>

#include <functional>
#include <type_traits>

using namespace Qt::StringLiterals;

// That both services' forms of one trading day share a viewport is the store's behaviour,
// tested with its refresh; here the keys themselves.
class TestChartKeys : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void idsThatDifferOnlyInWaysThatCancelHashApart_data()
    {
        // Each row wraps one hash as a function of id and seed, so the same crafted ids run
        // through all three key types.
        QTest::addColumn<std::function<size_t(const QUuid &, size_t)>>("hash");
        QTest::newRow("id") << std::function([](const QUuid &id, size_t seed) { return qHash(UuidKey(id), seed); });
        QTest::newRow("intraday viewport key") << std::function([](const QUuid &id, size_t seed) {
            return qHash(IntradayViewportKey{id, u"20240102"_s}, seed);
        });
        QTest::newRow("K-line viewport key") << std::function([](const QUuid &id, size_t seed) {
            return qHash(KLineViewportKey{id, StockChartPeriod::day}, seed);
        });
    }

    void idsThatDifferOnlyInWaysThatCancelHashApart()
    {
        QFETCH(std::function<size_t(const QUuid &, size_t)>, hash);
        // XXXXXXXX-0000-4000-8000-0000XXXXXXXX: the same eight digits at both ends cancel out in
        // a hash that folds the id's parts together by exclusive or.
        QSet<size_t> hashes;
        for (uint n = 1; n <= 1000; ++n) {
            // n as eight zero-padded hex digits fills both the first group and the tail of the
            // last one, e.g. n = 255 gives 000000ff-0000-4000-8000-0000000000ff.
            const QUuid id(QStringLiteral("%1-0000-4000-8000-0000%1").arg(n, 8, 16, QLatin1Char('0')));
            // The seed is fixed; only how far the 1000 hashes spread matters.
            hashes.insert(hash(id, 42));
        }
        // Up to ten collisions among the 1000 ids are tolerated; a hash that cancelled the
        // repeated digits would give far fewer distinct values. The count is printed on failure.
        QVERIFY2(hashes.size() > 990, qPrintable(QString::number(hashes.size())));
    }

    void theStoresHashesAreKeyedByWholeIds()
    {
        // Compile-time checks through declval, so no store is built; keying any of these tables by
        // something other than UuidKey stops this file from compiling.
        static_assert(
            std::is_same_v<std::decay_t<decltype(std::declval<WatchlistStore>().quotes())>::key_type, UuidKey>);
        static_assert(
            std::is_same_v<std::decay_t<decltype(std::declval<WatchlistStore>().intradaySeries())>::key_type, UuidKey>);
        static_assert(
            std::is_same_v<std::decay_t<decltype(std::declval<WatchlistStore>().kLineSeries())>::key_type, UuidKey>);
        static_assert(std::is_same_v<QuoteResults::key_type, UuidKey>);
        static_assert(std::is_same_v<IntradayResults::key_type, UuidKey>);
        // And a plain id finds its entry.
        const QUuid id = QUuid::createUuid();
        // UuidHash takes a plain QUuid both for insert and for lookup.
        UuidHash<int> values;
        values.insert(id, 7);
        QCOMPARE(values.value(id), 7);
        QVERIFY(UuidSet{id}.contains(id));
    }

    void intradayKeysMatchOnStockAndDay()
    {
        const QUuid stock = QUuid::createUuid();
        const IntradayViewportKey key{stock, u"20240102"_s};
        QCOMPARE(key, (IntradayViewportKey{stock, u"20240102"_s}));
        // Equal keys must hash equally under the same seed, or a lookup with a rebuilt key would
        // miss.
        QCOMPARE(qHash(key, 5), qHash(IntradayViewportKey{stock, u"20240102"_s}, 5));

        QHash<IntradayViewportKey, int> viewports;
        viewports.insert(key, 1);
        // A different day for the same stock and the same day for another stock each make a new
        // entry, hence three.
        viewports.insert({stock, u"20240103"_s}, 2);
        viewports.insert({QUuid::createUuid(), u"20240102"_s}, 3);
        QCOMPARE(viewports.size(), 3);
        QCOMPARE(viewports.value({stock, u"20240102"_s}), 1);
    }

    void kLineKeysMatchOnStockAndPeriod()
    {
        const QUuid stock = QUuid::createUuid();
        QHash<KLineViewportKey, int> viewports;
        viewports.insert({stock, StockChartPeriod::day}, 1);
        viewports.insert({stock, StockChartPeriod::week}, 2);
        viewports.insert({QUuid::createUuid(), StockChartPeriod::week}, 3);
        QCOMPARE(viewports.size(), 3);
        QCOMPARE(viewports.value({stock, StockChartPeriod::week}), 2);

        const KLineRequest request{stock, StockChartPeriod::month};
        QCOMPARE(qHash(request), qHash(KLineRequest{stock, StockChartPeriod::month}));
        // Requests that differ only in period must not compare equal.
        QVERIFY(!(request == KLineRequest{stock, StockChartPeriod::year}));
    }
};

QTEST_GUILESS_MAIN(TestChartKeys)
#include "tst_ChartKeys.moc"
