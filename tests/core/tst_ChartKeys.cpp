#include "core/ChartKeys.h"

#include <QHash>
#include <QTest>

using namespace Qt::StringLiterals;

// That both services' forms of one trading day share a viewport is the store's behaviour,
// tested with its refresh; here the keys themselves.
class TestChartKeys : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void intradayKeysMatchOnStockAndDay()
    {
        const QUuid stock = QUuid::createUuid();
        const IntradayViewportKey key{stock, u"20240102"_s};
        QCOMPARE(key, (IntradayViewportKey{stock, u"20240102"_s}));
        QCOMPARE(qHash(key, 5), qHash(IntradayViewportKey{stock, u"20240102"_s}, 5));

        QHash<IntradayViewportKey, int> viewports;
        viewports.insert(key, 1);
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
        QVERIFY(!(request == KLineRequest{stock, StockChartPeriod::year}));
    }
};

QTEST_GUILESS_MAIN(TestChartKeys)
#include "tst_ChartKeys.moc"
