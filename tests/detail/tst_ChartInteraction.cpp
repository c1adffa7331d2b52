// The pointer rules both detail charts share: hover, the drag remainder, the zoom threshold.
#include "detail/ChartInteraction.h"

#include <QTest>

Q_DECLARE_METATYPE(ChartViewport)

namespace {
constexpr qint64 lineMinimum = 30;
constexpr qint64 candleMinimum = 12;
} // namespace

class ChartInteractionTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dragCarriesTheRemainderUntilItEnds();
    void dragToTheRightShowsEarlierPoints();
    void zoomWaitsForTheThreshold_data();
    void zoomWaitsForTheThreshold();
    void zoomStopsAtTheMinimum();
    void hoverIsIgnoredWhileDragging();
    void hoverOutsideTheSeriesIsNotShown();
    void hoverOnAnEmptyChartKeepsThePreviousOne();
};

void ChartInteractionTest::dragCarriesTheRemainderUntilItEnds()
{
    // 240 points on 480 pixels: 10 pixels move 4 points and keep 0.979 of one.
    ChartInteraction line(ChartLayout::line, lineMinimum);
    const ChartViewport stored{100, 240};
    line.beginDrag();
    QCOMPARE(line.drag(-10, 480, stored, 1000), (ChartViewport{104, 240}));
    QVERIFY(qAbs(line.panRemainder() + 0.979166) < 1e-5);
    // The kept fraction tips the next small move over a whole point.
    QCOMPARE(line.drag(-0.1, 480, ChartViewport{104, 240}, 1000), (ChartViewport{105, 240}));
    line.endDrag();
    QCOMPARE(line.panRemainder(), 0.0);
    QVERIFY(!line.isDragging());

    // Candles: slot 5, 7 pixels move one candle and keep 0.4.
    ChartInteraction candles(ChartLayout::candles, candleMinimum);
    candles.beginDrag();
    QCOMPARE(candles.drag(-7, 600, ChartViewport{0, 120}, 500), (ChartViewport{1, 120}));
    QVERIFY(qAbs(candles.panRemainder() + 0.4) < 1e-9);
    // A new drag starts from nothing.
    candles.endDrag();
    candles.beginDrag();
    QCOMPARE(candles.panRemainder(), 0.0);
}

void ChartInteractionTest::dragToTheRightShowsEarlierPoints()
{
    ChartInteraction candles(ChartLayout::candles, candleMinimum);
    candles.beginDrag();
    QCOMPARE(candles.drag(50, 600, ChartViewport{420, 80}, 500), (ChartViewport{414, 80}));
    // A tiny move, or one against the end of the series, writes nothing.
    QCOMPARE(candles.drag(1, 600, ChartViewport{414, 80}, 500), std::nullopt);
    QCOMPARE(candles.drag(-500, 600, ChartViewport{420, 80}, 500), std::nullopt);
    // No width, nothing to drag.
    QCOMPARE(candles.drag(50, 0, ChartViewport{420, 80}, 500), std::nullopt);
}

void ChartInteractionTest::zoomWaitsForTheThreshold_data()
{
    QTest::addColumn<QList<double>>("deltas");
    QTest::addColumn<std::optional<ChartViewport>>("result");
    QTest::addColumn<double>("left");
    QTest::addColumn<bool>("zoomed");
    QTest::newRow("0.2 then 0.2 zooms in around the middle")
        << QList<double>{0.2, 0.2} << std::optional<ChartViewport>(ChartViewport{12, 216}) << 0.0 << true;
    QTest::newRow("0.3 then -0.3 never zooms")
        << QList<double>{0.3, -0.3} << std::optional<ChartViewport>() << 0.0 << false;
    QTest::newRow("one wheel notch away zooms in")
        << QList<double>{1.0} << std::optional<ChartViewport>(ChartViewport{12, 216}) << 0.0 << true;
    QTest::newRow("one notch towards: already the whole day")
        << QList<double>{-1.0} << std::optional<ChartViewport>() << 0.0 << true;
    QTest::newRow("small deltas wait") << QList<double>{0.1, 0.1} << std::optional<ChartViewport>() << 0.2 << false;
}

void ChartInteractionTest::zoomWaitsForTheThreshold()
{
    QFETCH(QList<double>, deltas);
    QFETCH(std::optional<ChartViewport>, result);
    QFETCH(double, left);
    QFETCH(bool, zoomed);
    ChartInteraction line(ChartLayout::line, lineMinimum);
    line.hoverAt(QPointF(100, 50), QSizeF(480, 190), ChartViewport{0, 240}, 240);
    std::optional<ChartViewport> moved;
    for (double delta : deltas) {
        if (auto step = line.zoom(delta, 0.5, ChartViewport{0, 240}, 240))
            moved = step;
    }
    QCOMPARE(moved, result);
    QVERIFY(qAbs(line.zoomAccumulator() - left) < 1e-9);
    // A zoom step ends the hover, even one that could not change the window.
    QCOMPARE(line.hover().has_value(), !zoomed);
}

void ChartInteractionTest::zoomStopsAtTheMinimum()
{
    ChartInteraction line(ChartLayout::line, lineMinimum);
    // The window stays as it is: nothing to store.
    QCOMPARE(line.zoom(1, 0.5, ChartViewport{40, 30}, 240), std::nullopt);
    QCOMPARE(line.zoomAccumulator(), 0.0);
    ChartInteraction candles(ChartLayout::candles, candleMinimum);
    QCOMPARE(candles.zoom(1, 0.5, ChartViewport{0, 12}, 500), std::nullopt);
    // A stored window below the minimum is fitted first.
    QCOMPARE(candles.zoom(-1, 1, ChartViewport{0, 3}, 500), (ChartViewport{0, 13}));
}

void ChartInteractionTest::hoverIsIgnoredWhileDragging()
{
    ChartInteraction candles(ChartLayout::candles, candleMinimum);
    const ChartViewport stored{420, 80};
    candles.hoverAt(QPointF(14.9, 40), QSizeF(600, 190), stored, 500);
    QCOMPARE(candles.hover(), (ChartHover{421, QPointF(14.9, 40)}));
    candles.beginDrag();
    QVERIFY(!candles.hover());
    candles.hoverAt(QPointF(100, 40), QSizeF(600, 190), stored, 500);
    QVERIFY(!candles.hover());
    candles.endDrag();
    candles.hoverAt(QPointF(599, 40), QSizeF(600, 190), stored, 500);
    QCOMPARE(candles.visibleHover(500), (ChartHover{499, QPointF(599, 40)}));
}

void ChartInteractionTest::hoverOutsideTheSeriesIsNotShown()
{
    ChartInteraction line(ChartLayout::line, lineMinimum);
    line.hoverAt(QPointF(480, 40), QSizeF(480, 190), ChartViewport{0, 240}, 240);
    QCOMPARE(line.visibleHover(240)->index, 239);
    // The series shrank under the hover: nothing is drawn for an index it no longer has.
    QVERIFY(!line.visibleHover(100));
}

void ChartInteractionTest::hoverOnAnEmptyChartKeepsThePreviousOne()
{
    ChartInteraction line(ChartLayout::line, lineMinimum);
    line.hoverAt(QPointF(10, 40), QSizeF(480, 190), ChartViewport{0, 240}, 240);
    const auto before = line.hover();
    line.hoverAt(QPointF(300, 40), QSizeF(0, 190), ChartViewport{0, 240}, 240);
    line.hoverAt(QPointF(300, 40), QSizeF(480, 190), ChartViewport{0, 0}, 0);
    QCOMPARE(line.hover(), before);
}

QTEST_APPLESS_MAIN(ChartInteractionTest)
#include "tst_ChartInteraction.moc"
