/*
 * Tests the clamping arithmetic of ChartViewport: visibleRange turns a stored viewport into an
 * index range inside a series of a given count that is at least a minimum wide, zoomed resizes
 * about an anchor fraction, and panned shifts by a delta. Table rows pin exact results, including
 * counts of zero or below, anchors outside 0 to 1 or not a number, and the extreme qint64 values.
 * A brute-force test crosses awkward integers and checks that every result stays inside the
 * series. Local toString overloads let QCOMPARE print viewports and ranges.
 */
#include "core/ChartViewport.h"

#include <QTest>

#include <cmath>
#include <limits>

namespace {

// The extremes probe the arithmetic for overflow at both ends.
constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

} // namespace

char *toString(const ChartViewport &viewport)
{
    return QTest::toString(QByteArray("(") + QByteArray::number(viewport.startIndex) + ", "
                           + QByteArray::number(viewport.visibleCount) + ")");
}

char *toString(const ChartIndexRange &range)
{
    return QTest::toString(QByteArray::number(range.lowerBound) + " to " + QByteArray::number(range.upperBound));
}

class TestChartViewport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void visibleRange_data()
    {
        QTest::addColumn<ChartViewport>("viewport");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<qint64>("minimum");
        QTest::addColumn<ChartIndexRange>("expected");

        QTest::newRow("whole day") << ChartViewport{0, 240} << qint64(240) << qint64(30) << ChartIndexRange{0, 240};
        // Start -5 is lifted to 0 and width 10 rises to the minimum 30, giving 0 to 30.
        QTest::newRow("negative start, raised to minimum")
            << ChartViewport{-5, 10} << qint64(100) << qint64(30) << ChartIndexRange{0, 30};
        // Start 90 with width 30 would end at 120, past count 100, so the start moves back to 70.
        QTest::newRow("pushed back from the end")
            << ChartViewport{90, 30} << qint64(100) << qint64(30) << ChartIndexRange{70, 100};
        // A minimum above the series length is capped at the count, so all four points show.
        QTest::newRow("minimum above count") << ChartViewport{3, 5} << qint64(4) << qint64(12) << ChartIndexRange{0, 4};
        QTest::newRow("count 0") << ChartViewport{7, 9} << qint64(0) << qint64(30) << ChartIndexRange{0, 0};
        // A count of zero or below yields the empty range whatever the viewport.
        QTest::newRow("negative count") << ChartViewport{7, 9} << qint64(-3) << qint64(1) << ChartIndexRange{0, 0};
        // Width 0 rises to the effective minimum 1, giving 4 to 5.
        QTest::newRow("minimum 0 counts as 1")
            << ChartViewport{4, 0} << qint64(10) << qint64(0) << ChartIndexRange{4, 5};
        QTest::newRow("negative minimum counts as 1")
            << ChartViewport{4, -8} << qint64(10) << qint64(-5) << ChartIndexRange{4, 5};
        QTest::newRow("too wide") << ChartViewport{3, 500} << qint64(50) << qint64(12) << ChartIndexRange{0, 50};
        // Start kMax is pulled back to 50 - 12 = 38 and width kMin is raised to the minimum 12.
        QTest::newRow("extreme viewport")
            << ChartViewport{kMax, kMin} << qint64(50) << qint64(12) << ChartIndexRange{38, 50};
        QTest::newRow("extreme count and minimum")
            << ChartViewport{kMin, kMax} << kMax << kMax << ChartIndexRange{0, kMax};
        // A negative minimum acts as 1, so width 10 stays and the start moves back from kMax to
        // kMax - 10.
        QTest::newRow("extreme start, huge count")
            << ChartViewport{kMax, 10} << kMax << kMin << ChartIndexRange{kMax - 10, kMax};
    }

    void visibleRange()
    {
        QFETCH(ChartViewport, viewport);
        QFETCH(qint64, count);
        QFETCH(qint64, minimum);
        QFETCH(ChartIndexRange, expected);
        QCOMPARE(viewport.visibleRange(count, minimum), expected);
    }

    void zoomed_data()
    {
        QTest::addColumn<ChartViewport>("viewport");
        QTest::addColumn<qint64>("target");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<qint64>("minimum");
        QTest::addColumn<double>("anchor");
        QTest::addColumn<ChartViewport>("expected");

        const double nan = std::nan("");
        const double inf = std::numeric_limits<double>::infinity();

        // Shrinking 240 to 216 frees 24 points; anchor 0.5 puts half of them, 12, before the new
        // start.
        QTest::newRow("centre") << ChartViewport{0, 240} << qint64(216) << qint64(240) << qint64(30) << 0.5
                                << ChartViewport{12, 216};
        QTest::newRow("right edge") << ChartViewport{0, 240} << qint64(216) << qint64(240) << qint64(30) << 1.0
                                    << ChartViewport{24, 216};
        QTest::newRow("left edge") << ChartViewport{0, 240} << qint64(216) << qint64(240) << qint64(30) << 0.0
                                   << ChartViewport{0, 216};
        // Shrinking 20 to 15 frees 5; half is 2.5, rounded away from zero to 3, so the start
        // becomes 13.
        QTest::newRow("half rounds away from zero")
            << ChartViewport{10, 20} << qint64(15) << qint64(100) << qint64(12) << 0.5 << ChartViewport{13, 15};
        // Growing 80 to 88 at anchor 0.25 gives raw start 100 - 2 = 98, but 98 + 88 passes 180, so
        // the start is limited to 92.
        QTest::newRow("limited to the end")
            << ChartViewport{100, 80} << qint64(88) << qint64(180) << qint64(12) << 0.25 << ChartViewport{92, 88};
        // Target 20 rises to the minimum 30, the width already shown, so nothing moves.
        QTest::newRow("target raised to minimum")
            << ChartViewport{0, 30} << qint64(20) << qint64(240) << qint64(30) << 0.5 << ChartViewport{0, 30};
        QTest::newRow("target lowered to count")
            << ChartViewport{5, 20} << qint64(500) << qint64(100) << qint64(12) << 0.5 << ChartViewport{0, 100};
        QTest::newRow("count 0") << ChartViewport{5, 20} << qint64(10) << qint64(0) << qint64(12) << 0.5
                                 << ChartViewport{0, 0};
        QTest::newRow("negative count") << ChartViewport{5, 20} << qint64(10) << qint64(-1) << qint64(12) << nan
                                        << ChartViewport{0, 0};
        // Target 1 rises to the minimum 30, which is then capped at count 8, filling the series
        // from 0.
        QTest::newRow("series shorter than minimum")
            << ChartViewport{2, 3} << qint64(1) << qint64(8) << qint64(30) << 0.5 << ChartViewport{0, 8};
        QTest::newRow("anchor below 0 acts as 0")
            << ChartViewport{50, 40} << qint64(20) << qint64(200) << qint64(12) << -3.0 << ChartViewport{50, 20};
        // The anchor is clamped to 1, so all 20 freed points go before the start: 50 + 20 = 70.
        QTest::newRow("anchor above 1 acts as 1")
            << ChartViewport{50, 40} << qint64(20) << qint64(200) << qint64(12) << 7.0 << ChartViewport{70, 20};
        QTest::newRow("infinite anchors are limited")
            << ChartViewport{50, 40} << qint64(20) << qint64(200) << qint64(12) << inf << ChartViewport{70, 20};
        // A not-a-number anchor zooms about the middle: raw 60.
        QTest::newRow("nan anchor acts as the middle")
            << ChartViewport{50, 40} << qint64(20) << qint64(200) << qint64(12) << nan << ChartViewport{60, 20};
        // Growing 20 to 60 at anchor 1 puts all 40 extra points before the start, raw -40, limited
        // to 0.
        QTest::newRow("negative raw is limited to 0")
            << ChartViewport{0, 20} << qint64(60) << qint64(200) << qint64(12) << 1.0 << ChartViewport{0, 60};
        // Width kMax over a series of kMax points leaves only start 0.
        QTest::newRow("huge series zoom out")
            << ChartViewport{kMax - 100, 100} << kMax << kMax << kMin << 0.5 << ChartViewport{0, kMax};
        // The stored viewport clamps to the whole series; anchor 1 keeps the right end, so the
        // ten-point window ends at kMax.
        QTest::newRow("huge series zoom in at the right end")
            << ChartViewport{kMin, kMax} << qint64(10) << kMax << qint64(1) << 1.0 << ChartViewport{kMax - 10, 10};
        // Target kMin rises to the minimum 1 and anchor 0 keeps the left end at 0.
        QTest::newRow("huge series zoom in at the left end")
            << ChartViewport{kMin, kMax} << kMin << kMax << qint64(1) << 0.0 << ChartViewport{0, 1};
    }

    void zoomed()
    {
        QFETCH(ChartViewport, viewport);
        QFETCH(qint64, target);
        QFETCH(qint64, count);
        QFETCH(qint64, minimum);
        QFETCH(double, anchor);
        QFETCH(ChartViewport, expected);
        QCOMPARE(viewport.zoomed(target, count, minimum, anchor), expected);
    }

    void zoomToCurrentSizeKeepsStart_data()
    {
        QTest::addColumn<double>("anchor");
        // Each anchor becomes its own row, named by its value.
        for (double anchor : {0.0, 0.1, 0.25, 0.5, 0.77, 1.0})
            QTest::newRow(QByteArray::number(anchor).constData()) << anchor;
    }

    void zoomToCurrentSizeKeepsStart()
    {
        QFETCH(double, anchor);
        // Stored (-4, 500) clamps to (0, 100); (130, 37) clamps to (63, 37).
        for (const ChartViewport viewport : {ChartViewport{-4, 500}, ChartViewport{130, 37}, ChartViewport{17, 41}}) {
            const ChartIndexRange range = viewport.visibleRange(100, 12);
            // Zooming to the width already shown frees or adds no points, so for any anchor it
            // must return exactly the clamped window.
            const ChartViewport zoomed = viewport.zoomed(range.count(), 100, 12, anchor);
            QCOMPARE(zoomed, (ChartViewport{range.lowerBound, range.count()}));
        }
    }

    void panned_data()
    {
        QTest::addColumn<ChartViewport>("viewport");
        QTest::addColumn<qint64>("delta");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<qint64>("minimum");
        QTest::addColumn<ChartViewport>("expected");

        // Panning -120 from 100 would reach -20, so it stops at 0.
        QTest::newRow("stopped at the start")
            << ChartViewport{100, 80} << qint64(-120) << qint64(180) << qint64(12) << ChartViewport{0, 80};
        // 100 + 80 already reaches count 180, so a pan to the right changes nothing.
        QTest::newRow("already at the right end")
            << ChartViewport{100, 80} << qint64(7) << qint64(180) << qint64(12) << ChartViewport{100, 80};
        QTest::newRow("whole series shown")
            << ChartViewport{0, 240} << qint64(5) << qint64(240) << qint64(30) << ChartViewport{0, 240};
        QTest::newRow("inside") << ChartViewport{20, 30} << qint64(-7) << qint64(100) << qint64(12)
                                << ChartViewport{13, 30};
        // A zero pan still clamps: start -9 goes to 0 and width 3 rises to the minimum 12.
        QTest::newRow("by 0 gives the clamped viewport")
            << ChartViewport{-9, 3} << qint64(0) << qint64(100) << qint64(12) << ChartViewport{0, 12};
        // Start 400 clamps back to 100 - 20 = 80.
        QTest::newRow("by 0 from past the end")
            << ChartViewport{400, 20} << qint64(0) << qint64(100) << qint64(12) << ChartViewport{80, 20};
        QTest::newRow("count 0") << ChartViewport{20, 30} << qint64(5) << qint64(0) << qint64(12)
                                 << ChartViewport{0, 0};
        // A negative count gives the empty viewport even with the largest delta.
        QTest::newRow("negative count") << ChartViewport{20, 30} << kMax << kMin << qint64(12) << ChartViewport{0, 0};
        // 20 + kMax cannot be represented; the result must be limited to 100 - 30 = 70.
        QTest::newRow("largest delta") << ChartViewport{20, 30} << kMax << qint64(100) << qint64(12)
                                       << ChartViewport{70, 30};
        QTest::newRow("smallest delta") << ChartViewport{20, 30} << kMin << qint64(100) << qint64(12)
                                        << ChartViewport{0, 30};
        // Start kMax with width 1 clamps to kMax - 1, and a further pan of kMax cannot move past
        // it.
        QTest::newRow("largest delta on a huge series")
            << ChartViewport{kMax, 1} << kMax << kMax << qint64(1) << ChartViewport{kMax - 1, 1};
        QTest::newRow("smallest delta on a huge series")
            << ChartViewport{kMax, 1} << kMin << kMax << qint64(1) << ChartViewport{0, 1};
    }

    void panned()
    {
        QFETCH(ChartViewport, viewport);
        QFETCH(qint64, delta);
        QFETCH(qint64, count);
        QFETCH(qint64, minimum);
        QFETCH(ChartViewport, expected);
        QCOMPARE(viewport.panned(delta, count, minimum), expected);
    }

    // Every combination of awkward integers stays inside the series; under UBSan this also
    // shows that no step of the arithmetic overflows.
    void extremeInputsStayInsideTheSeries()
    {
        // Four nested loops make 10^4 viewport cases; each is checked once as a range and then
        // with ten pans and forty zooms, about half a million checks.
        const QList<qint64> values{kMin, kMin + 1, -1, 0, 1, 2, 30, 240, kMax - 1, kMax};
        // Anchors below 0, inside, at 1 and not a number.
        const QList<double> anchors{-1.0, 0.3, 1.0, std::nan("")};
        for (qint64 count : values) {
            for (qint64 minimum : values) {
                for (qint64 start : values) {
                    for (qint64 visible : values) {
                        const ChartViewport viewport{start, visible};
                        checkInside(viewport.visibleRange(count, minimum), count, minimum);
                        for (qint64 other : values) {
                            checkInside(viewport.panned(other, count, minimum), count);
                            for (double anchor : anchors)
                                checkInside(viewport.zoomed(other, count, minimum, anchor), count);
                        }
                        // A failed QVERIFY only leaves checkInside, so the loops stop here to
                        // avoid thousands of messages after the first fault.
                        if (QTest::currentTestFailed())
                            return;
                    }
                }
            }
        }
    }

    void equalityAndHashing()
    {
        const ChartViewport a{3, 40};
        const ChartViewport same{3, 40};
        const ChartViewport swapped{40, 3};
        const ChartViewport wider{3, 41};
        QCOMPARE(a, same);
        QCOMPARE(qHash(a), qHash(same));
        QCOMPARE(qHash(a, 7), qHash(same, 7));
        QVERIFY(a != swapped);
        // Swapped fields must hash differently, so start and width may not be combined
        // symmetrically.
        QVERIFY(qHash(a) != qHash(swapped));
        QVERIFY(a != wider);
    }

private:
    // A range must lie in 0 to count and be at least the effective minimum: the minimum raised to
    // 1, then capped at count, so minimum 30 with count 2 needs width 2.
    static void checkInside(const ChartIndexRange &range, qint64 count, qint64 minimum)
    {
        // A count of zero or below must give the default, empty value.
        if (count <= 0) {
            QCOMPARE(range, ChartIndexRange{});
            return;
        }
        QVERIFY(range.lowerBound >= 0 && range.upperBound <= count);
        QVERIFY(range.count() >= std::min(std::max(minimum, qint64(1)), count));
    }

    // Pan and zoom results are checked only for width between 1 and count and a start that keeps
    // the window inside the series.
    static void checkInside(const ChartViewport &viewport, qint64 count)
    {
        if (count <= 0) {
            QCOMPARE(viewport, ChartViewport{});
            return;
        }
        QVERIFY(viewport.visibleCount >= 1 && viewport.visibleCount <= count);
        QVERIFY(viewport.startIndex >= 0 && viewport.startIndex <= count - viewport.visibleCount);
    }
};

QTEST_GUILESS_MAIN(TestChartViewport)
#include "tst_ChartViewport.moc"
