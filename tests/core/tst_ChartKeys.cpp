#include "core/ChartKeys.h"

#include <QHash>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The watchlist store keeps the digits of a trading date only; both services' forms of a day
// reduce to the same eight digits.
QString digitsOf(QString date)
{
    return date.remove(u'-');
}

} // namespace

class TestChartKeys : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void viewportKeysFollowTheTradingDay()
    {
        const QUuid stock = QUuid::createUuid();
        const IntradayViewportKey fromEastMoney{stock, digitsOf(u"2024-01-02"_s)};
        const IntradayViewportKey fromTencent{stock, digitsOf(u"20240102"_s)};
        QCOMPARE(fromEastMoney, fromTencent);
        QCOMPARE(qHash(fromEastMoney), qHash(fromTencent));
        QCOMPARE(qHash(fromEastMoney, 5), qHash(fromTencent, 5));

        QHash<IntradayViewportKey, int> viewports;
        viewports.insert(fromEastMoney, 1);
        QCOMPARE(viewports.value(fromTencent), 1);

        QVERIFY(!(fromTencent == IntradayViewportKey{stock, u"20240103"_s}));
        QVERIFY(!(fromTencent == IntradayViewportKey{QUuid::createUuid(), u"20240102"_s}));
    }

    void kLineKeys()
    {
        const QUuid stock = QUuid::createUuid();
        QHash<KLineViewportKey, int> viewports;
        viewports.insert({stock, StockChartPeriod::day}, 1);
        viewports.insert({stock, StockChartPeriod::week}, 2);
        QCOMPARE(viewports.size(), 2);
        QCOMPARE(viewports.value({stock, StockChartPeriod::week}), 2);

        const KLineRequest request{stock, StockChartPeriod::month};
        QCOMPARE(request, (KLineRequest{stock, StockChartPeriod::month}));
        QCOMPARE(qHash(request), qHash(KLineRequest{stock, StockChartPeriod::month}));
        QVERIFY(!(request == KLineRequest{stock, StockChartPeriod::year}));
    }
};

QTEST_GUILESS_MAIN(TestChartKeys)
#include "tst_ChartKeys.moc"
