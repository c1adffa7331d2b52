// Where the detail charts put candles, cards and the hovered point, against worked figures.
#include "detail/ChartGeometry.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace chartgeometry;

// Pure geometry functions checked against worked figures; no widget is involved.
class ChartGeometryTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void candleWidths_data();
    void candleWidths();
    void tooltipPlacement_data();
    void tooltipPlacement();
    void linePointerToIndex_data();
    void linePointerToIndex();
    void candlePointerToIndex_data();
    void candlePointerToIndex();
    void previousCloseInRange_data();
    void previousCloseInRange();
    void priceMapping();
    void panSteps_data();
    void panSteps();
    void zoomSteps_data();
    void zoomSteps();
};

// The slot is width over visible: 600 / 120 = 5, 600 / 20 = 30, 300 / 300 = 1, 900 / 1000 = 0.9.
// The body follows the slot with a cap of 9 and a floor of 1, and the wick follows the body with a
// cap of 1.2 and a floor of 0.6. A slot below one pixel still gets a one-pixel body.
void ChartGeometryTest::candleWidths_data()
{
    QTest::addColumn<qint64>("visible");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("slot");
    QTest::addColumn<double>("body");
    QTest::addColumn<double>("wick");
    QTest::newRow("120 on 600") << qint64(120) << 600.0 << 5.0 << 3.1 << 0.93;
    QTest::newRow("20 on 600: body and wick capped") << qint64(20) << 600.0 << 30.0 << 9.0 << 1.2;
    QTest::newRow("300 on 300: body and wick at their floor") << qint64(300) << 300.0 << 1.0 << 1.0 << 0.6;
    QTest::newRow("1000 on 900: narrower than a pixel") << qint64(1000) << 900.0 << 0.9 << 1.0 << 0.6;
}

void ChartGeometryTest::candleWidths()
{
    QFETCH(qint64, visible);
    QFETCH(double, width);
    QFETCH(double, slot);
    QFETCH(double, body);
    QFETCH(double, wick);
    // Each width is computed from the one before it, so a change to the slot moves the body and
    // the wick too.
    QCOMPARE(slotWidth(visible, width), slot);
    QCOMPARE(candleBodyWidth(slotWidth(visible, width)), body);
    QCOMPARE(candleWickWidth(candleBodyWidth(slotWidth(visible, width))), wick);
}

// The card's centre sits 92 px (line) or 102 px (candles) right of the pointer while the card
// fits, that is while pointer + 176 (or + 196) is at most the width. Otherwise it flips by the
// same distance to the left: 425 − 92 = 333 and 405 − 102 = 303. Vertically the centre stays 52
// (line) or 76 (candles) inside the top and bottom: 190 − 52 = 138 and 190 − 76 = 114.
void ChartGeometryTest::tooltipPlacement_data()
{
    QTest::addColumn<bool>("candles");
    QTest::addColumn<QPointF>("pointer");
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<QPointF>("center");
    const QSizeF chart(600, 190);
    QTest::newRow("line: room on the right") << false << QPointF(100, 95) << chart << QPointF(192, 95);
    QTest::newRow("line: just fits (px + 176 = w)") << false << QPointF(424, 95) << chart << QPointF(516, 95);
    QTest::newRow("line: near the right edge flips left") << false << QPointF(425, 95) << chart << QPointF(333, 95);
    QTest::newRow("line: near the top stays 52 down") << false << QPointF(100, 10) << chart << QPointF(192, 52);
    QTest::newRow("line: near the bottom stays 52 up") << false << QPointF(100, 185) << chart << QPointF(192, 138);
    QTest::newRow("candles: room on the right") << true << QPointF(100, 95) << chart << QPointF(202, 95);
    QTest::newRow("candles: just fits (px + 196 = w)") << true << QPointF(404, 95) << chart << QPointF(506, 95);
    QTest::newRow("candles: flips left") << true << QPointF(405, 95) << chart << QPointF(303, 95);
    QTest::newRow("candles: near the top stays 76 down") << true << QPointF(50, 0) << chart << QPointF(152, 76);
    QTest::newRow("candles: near the bottom stays 76 up") << true << QPointF(50, 190) << chart << QPointF(152, 114);
}

void ChartGeometryTest::tooltipPlacement()
{
    QFETCH(bool, candles);
    QFETCH(QPointF, pointer);
    QFETCH(QSizeF, size);
    QFETCH(QPointF, center);
    QCOMPARE(tooltipCenter(pointer, size, candles ? kLineTooltipMetrics : intradayTooltipMetrics), center);
}

// Line points are spaced width / (visible − 1), here 480 / 240 = 2 px, and the pointer rounds to
// the nearest point with halves going up: x = 1 is 0.5 and gives 1, while x = 0.99 gives 0.
// Outside the chart it clamps to the first or last point. x = 300 over 30 points is 300 × 29 / 600
// = 14.5, which rounds to 15.
void ChartGeometryTest::linePointerToIndex_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<qint64>("visible");
    QTest::addColumn<double>("width");
    QTest::addColumn<qint64>("offset");
    QTest::newRow("left edge: first point") << 0.0 << qint64(241) << 480.0 << qint64(0);
    QTest::newRow("right edge: last point") << 480.0 << qint64(241) << 480.0 << qint64(240);
    QTest::newRow("beyond the right edge: last point") << 700.0 << qint64(241) << 480.0 << qint64(240);
    QTest::newRow("left of the chart: first point") << -20.0 << qint64(241) << 480.0 << qint64(0);
    QTest::newRow("half way between rounds up") << 1.0 << qint64(241) << 480.0 << qint64(1);
    QTest::newRow("just below half way rounds down") << 0.99 << qint64(241) << 480.0 << qint64(0);
    QTest::newRow("middle of 30") << 300.0 << qint64(30) << 600.0 << qint64(15);
}

void ChartGeometryTest::linePointerToIndex()
{
    QFETCH(double, x);
    QFETCH(qint64, visible);
    QFETCH(double, width);
    QFETCH(qint64, offset);
    QCOMPARE(pointOffsetAt(x, visible, width), offset);
    // Round trip: the returned point's x must lie within half a spacing of the pointer, with 1e-9
    // allowed for floating error. Rows at offset 0 or outside the chart are skipped.
    if (offset > 0 && x <= width && x >= 0)
        QVERIFY(std::abs(pointX(offset, visible, width) - x) <= pointSpacing(visible, width) / 2 + 1e-9);
}

// Candles truncate x over the slot instead of rounding. With slots of 600 / 80 = 7.5, x = 14.9 is
// 1.99 and gives 1, while x = 15 gives 2. Beyond either edge the index clamps to 0 or visible − 1.
void ChartGeometryTest::candlePointerToIndex_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<qint64>("visible");
    QTest::addColumn<double>("width");
    QTest::addColumn<qint64>("offset");
    QTest::newRow("left edge: first candle") << 0.0 << qint64(80) << 600.0 << qint64(0);
    QTest::newRow("slot 7.5 at 14.9: truncated, not rounded") << 14.9 << qint64(80) << 600.0 << qint64(1);
    QTest::newRow("slot 7.5 at 15: the next slot") << 15.0 << qint64(80) << 600.0 << qint64(2);
    QTest::newRow("beyond the right edge: last candle") << 650.0 << qint64(80) << 600.0 << qint64(79);
    QTest::newRow("left of the chart: first candle") << -3.0 << qint64(80) << 600.0 << qint64(0);
    // Narrower than a pixel: the candle under the pointer, not one near the start.
    QTest::newRow("1000 on 900, middle") << 450.0 << qint64(1000) << 900.0 << qint64(500);
    // 899.5 / 0.9 = 999.4 gives the last candle, and 0.95 / 0.9 ≈ 1.06 gives 1.
    QTest::newRow("1000 on 900, right end") << 899.5 << qint64(1000) << 900.0 << qint64(999);
    QTest::newRow("1000 on 900, fraction of a pixel") << 0.95 << qint64(1000) << 900.0 << qint64(1);
}

void ChartGeometryTest::candlePointerToIndex()
{
    QFETCH(double, x);
    QFETCH(qint64, visible);
    QFETCH(double, width);
    QFETCH(qint64, offset);
    // The slot is passed as computed, unrounded, so with 0.9 px slots x = 450 maps to 450 / 0.9 =
    // 500.
    QCOMPARE(candleOffsetAt(x, slotWidth(visible, width), visible), offset);
}

// Prices 11, 10 and 12 span 10..12. A usable previous close outside that span widens it, as 13
// raises the top, while zero, negative, NaN and infinite closes are ignored.
void ChartGeometryTest::previousCloseInRange_data()
{
    QTest::addColumn<std::optional<double>>("previousClose");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("absent") << std::optional<double>() << 10.0 << 12.0;
    QTest::newRow("above every price widens the top") << std::optional<double>(13.0) << 10.0 << 13.0;
    QTest::newRow("inside the prices changes nothing") << std::optional<double>(11.0) << 10.0 << 12.0;
    QTest::newRow("zero counts as absent") << std::optional<double>(0.0) << 10.0 << 12.0;
    QTest::newRow("negative counts as absent") << std::optional<double>(-4.0) << 10.0 << 12.0;
    QTest::newRow("not a number counts as absent") << std::optional<double>(nan) << 10.0 << 12.0;
    QTest::newRow("infinite counts as absent") << std::optional<double>(inf) << 10.0 << 12.0;
}

void ChartGeometryTest::previousCloseInRange()
{
    QFETCH(std::optional<double>, previousClose);
    QFETCH(double, low);
    QFETCH(double, high);
    const QList<IntradayPoint> points{{{}, 11}, {{}, 10}, {{}, 12}};
    const auto range = linePriceRange(std::span(points.constData(), size_t(points.size())), previousClose);
    QVERIFY(range);
    QCOMPARE(*range, (PriceRange{low, high}));
    // The rule the table implies is present, finite and positive, and usablePreviousClose must
    // agree with it on every row.
    const bool usable = previousClose && std::isfinite(*previousClose) && *previousClose > 0;
    QCOMPARE(usablePreviousClose(previousClose).has_value(), usable);
}

void ChartGeometryTest::priceMapping()
{
    // The line touches the top and bottom; candles keep 4 % off each edge.
    const PriceRange range{10, 20};
    QCOMPARE(linePriceY(20, range, 190), 0.0);
    QCOMPARE(linePriceY(10, range, 190), 190.0);
    // 4 % of 200 is 8, so the top price sits at y = 8 and the bottom at 200 − 8 = 192, with 15
    // half way at 100.
    QCOMPARE(candlePriceY(20, range, 200), 8.0);
    QCOMPARE(candlePriceY(10, range, 200), 192.0);
    QCOMPARE(candlePriceY(15, range, 200), 100.0);
    // A flat range, or none at all, puts every price in the middle.
    QCOMPARE(linePriceY(10, PriceRange{10, 10}, 190), 95.0);
    QCOMPARE(candlePriceY(3, std::nullopt, 190), 95.0);
    // Prices that are not numbers leave the range alone.
    const QList<KLinePoint> candles{{{}, 10, 11, 12, 9, {}},
                                    {{}, 10, 11, std::numeric_limits<double>::quiet_NaN(), 8, {}}};
    // The second candle has a NaN among its prices. The range stays 9..12, so its 8 is not counted
    // either: the whole candle is left out.
    QCOMPARE(*candlePriceRange(std::span(candles.constData(), size_t(candles.size()))), (PriceRange{9, 12}));
    // An empty span gives no range at all.
    QVERIFY(!candlePriceRange({}));
}

// The drag in points, deltaX / pixelsPerPoint, plus the carried remainder is split into a whole
// part, truncated toward zero, that moves the window and a rest carried to the next event. 240
// points on 480 px are 480 / 239 ≈ 2.008 px apart, so 10 px is 4.979: 4 whole and 0.979 left. On
// 600 px with 30 points, 1 px is 0.048, and adding 0.96 tips it to 1.008. −7 / 5 = −1.4 gives −1
// and −0.4. When points are denser than pixels, each pixel counts as one point.
void ChartGeometryTest::panSteps_data()
{
    QTest::addColumn<double>("deltaX");
    QTest::addColumn<double>("pixelsPerPoint");
    QTest::addColumn<double>("remainder");
    QTest::addColumn<qint64>("whole");
    QTest::addColumn<double>("newRemainder");
    QTest::newRow("240 points on 480, 10 px") << 10.0 << pointSpacing(240, 480) << 0.0 << qint64(4) << 0.979166;
    QTest::newRow("30 points on 600, 1 px: no move") << 1.0 << pointSpacing(30, 600) << 0.0 << qint64(0) << 0.048333;
    QTest::newRow("the remainder tips the next event") << 1.0 << pointSpacing(30, 600) << 0.96 << qint64(1) << 0.008333;
    QTest::newRow("slot 5, 7 px") << 7.0 << 5.0 << 0.0 << qint64(1) << 0.4;
    QTest::newRow("to the left") << -7.0 << 5.0 << 0.0 << qint64(-1) << -0.4;
    QTest::newRow("points denser than pixels: a pixel is a point") << 3.0 << 0.2 << 0.0 << qint64(3) << 0.0;
}

void ChartGeometryTest::panSteps()
{
    QFETCH(double, deltaX);
    QFETCH(double, pixelsPerPoint);
    QFETCH(double, remainder);
    QFETCH(qint64, whole);
    QFETCH(double, newRemainder);
    const PanStep step = panStep(deltaX, pixelsPerPoint, remainder);
    QCOMPARE(step.whole, whole);
    // Expected remainders are rounded to six places, hence the 1e-5 tolerance; a failure prints
    // the actual remainder.
    QVERIFY2(std::abs(step.remainder - newRemainder) < 1e-5, qPrintable(QString::number(step.remainder)));
}

// The zoom step is a tenth of the visible count, rounded half away from zero and at least 1: 240
// gives 24, 25 gives 2.5 → 3, 12 gives 1.2 → 1, and 5 gives 0.5 → 1.
void ChartGeometryTest::zoomSteps_data()
{
    QTest::addColumn<qint64>("visible");
    QTest::addColumn<qint64>("step");
    QTest::newRow("240") << qint64(240) << qint64(24);
    QTest::newRow("25: 2.5 rounds away from zero") << qint64(25) << qint64(3);
    QTest::newRow("12: at least one") << qint64(12) << qint64(1);
    QTest::newRow("5: half rounds up to one") << qint64(5) << qint64(1);
}

void ChartGeometryTest::zoomSteps()
{
    QFETCH(qint64, visible);
    QFETCH(qint64, step);
    QCOMPARE(zoomStep(visible), step);
}

// Every function under test is pure, so no application object is created.
QTEST_APPLESS_MAIN(ChartGeometryTest)
#include "tst_ChartGeometry.moc"
