// The intraday and K-line chart widgets driven through their event surface with synthetic
// pointer events: hover and card, drag, zoom, reset, a series that goes away mid-drag, and
// repaints that cover only what the hover changed.
#include "PointerEvents.h"

#include "core/WatchlistTestDoubles.h"

#include "detail/ChartEventView.h"
#include "detail/IntradayDetailChart.h"
#include "detail/KLineDetailChart.h"
#include "support/Children.h"
#include "ui/ActivitySpinner.h"

#include <QApplication>
#include <QPaintEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <memory>

using namespace watchlisttest;

namespace {

/// Collects the regions a widget is asked to paint.
class PaintRecorder final : public QObject
{
public:
    // Every paint region the chart receives is added here, so a test can check which parts of the
    // chart were asked to repaint.
    QRegion painted;
    // Counts paint events so a test can wait until at least one has arrived before it inspects the
    // region.
    int paints = 0;

    // Returns false, so the chart still gets and handles every event. The recorder only watches.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            painted += static_cast<QPaintEvent *>(event)->region();
            ++paints;
        }
        return false;
    }
};

ChartColors testColors()
{
    ChartColors colors;
    colors.line = Qt::red;
    colors.rise = Qt::red;
    colors.fall = Qt::green;
    return colors;
}

const Stock stock = makeStock(QStringLiteral("600519"), QStringLiteral("贵州茅台"), StockMarket::shanghai, 0);

} // namespace

class DetailChartsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void intradayHoverShowsThePointUnderThePointer();
    void dragPansAndWritesTheWindowBack();
    void doubleClickResets_data();
    void doubleClickResets();
    void wheelZoomsAroundThePointer();
    void seriesGoneMidDragEndsTheDrag();
    void deactivationEndsTheHover();
    void releaseOutsideEndsTheHover();
    void narrowCandlesHoverTheCandleUnderThePointer();
    void hoverMovesRepaintOnlyWhatChanged();
    void emptyChartsTakeNoPointer();

private:
    template<typename Chart>
    Chart *place(Chart *chart);
    void activate();

    // Rebuilt in init and released in cleanup, so each test gets a new top-level window. Releasing
    // it also deletes the charts that place parented to it.
    std::unique_ptr<QWidget> m_window;
};

void DetailChartsTest::init()
{
    m_window = std::make_unique<QWidget>();
    m_window->resize(960, 260);
}

void DetailChartsTest::cleanup()
{
    m_window.reset();
}

// Every chart gets the same 900 by 190 geometry inside the window. The pixel positions and slot
// widths in the tests are worked out from that width.
template<typename Chart>
Chart *DetailChartsTest::place(Chart *chart)
{
    chart->setParent(m_window.get());
    chart->setGeometry(30, 30, 900, 190);
    chart->setColors(testColors());
    return chart;
}

// The window must be active before pointer events count. The final move to (5, 5) lands in the
// window, outside the chart placed at (30, 30), so each test starts with the pointer off the
// chart.
void DetailChartsTest::activate()
{
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    pointer::mouseMove(m_window.get(), QPoint(5, 5));
}

void DetailChartsTest::intradayHoverShowsThePointUnderThePointer()
{
    auto *chart = place(new IntradayDetailChart);
    chart->setSeries(makeSeries(stock, QStringLiteral("20240506"), 241), ChartViewport{0, 241});
    activate();
    // 450 is the middle of 900 pixels, which over the 241 points gives index 120. The hover keeps
    // the exact pointer location it was given.
    pointer::mouseMove(chart, QPoint(450, 60));
    const auto hover = chart->interaction().visibleHover(241);
    QVERIFY(hover);
    QCOMPARE(hover->index, 120);
    QCOMPARE(hover->location, QPointF(450, 60));
    QCOMPARE(fixture::child<ChartEventView>(chart, "eventSurface")->cursor().shape(), Qt::OpenHandCursor);
    // The last pixel column, 899, still resolves to the last index, 240, and not past it.
    pointer::mouseMove(chart, QPoint(899, 60));
    QCOMPARE(chart->interaction().visibleHover(241)->index, 240);
    // Moving onto the window outside the chart takes the hover away.
    pointer::mouseMove(m_window.get(), QPoint(5, 5));
    QVERIFY(!chart->interaction().visibleHover(241));
}

void DetailChartsTest::dragPansAndWritesTheWindowBack()
{
    auto *chart = place(new KLineDetailChart);
    chart->setSeries(makeCandles(stock, StockChartPeriod::day, 500), ChartViewport{420, 80});
    QSignalSpy edits(chart, &DetailChartView::viewportEdited);
    activate();
    // 80 candles on 900 pixels: 11.25 a slot. 30 pixels to the right: two candles earlier,
    // and the 7.5 pixels left over carry into the next move.
    pointer::mouseMove(chart, QPoint(500, 80));
    // Pressing starts a drag and hides the hover, so no card is shown while panning.
    pointer::mousePress(chart, Qt::LeftButton, {}, QPoint(500, 80));
    QVERIFY(chart->interaction().isDragging());
    QVERIFY(!chart->interaction().visibleHover(500));
    // 30 pixels at 11.25 per slot is 2.67 slots. Two whole candles move the window from 420 to
    // 418, and 7.5 pixels are kept.
    pointer::mouseMove(chart, QPoint(530, 80));
    QCOMPARE(chart->viewport(), (ChartViewport{418, 80}));
    // 4 more pixels plus the kept 7.5 make 11.5, which is past one 11.25 slot, so the window moves
    // to 417.
    pointer::mouseMove(chart, QPoint(534, 80));
    QCOMPARE(chart->viewport(), (ChartViewport{417, 80}));
    pointer::mouseRelease(chart, Qt::LeftButton, {}, QPoint(534, 80));
    QVERIFY(!chart->interaction().isDragging());
    QCOMPARE(chart->interaction().panRemainder(), 0.0);
    // One viewportEdited per move that changed the window: two here. The release adds none.
    QCOMPARE(edits.size(), 2);
    QCOMPARE(edits.last().first().value<ChartViewport>(), (ChartViewport{417, 80}));
    // The release hovers the candle under the pointer again.
    QVERIFY(chart->interaction().visibleHover(500));
}

void DetailChartsTest::doubleClickResets_data()
{
    QTest::addColumn<bool>("candles");
    QTest::addColumn<qsizetype>("count");
    QTest::addColumn<ChartViewport>("reset");
    QTest::newRow("intraday: the whole day") << false << qsizetype(241) << ChartViewport{0, 241};
    // Daily, weekly and so on show the latest 80 candles: of 500 that starts at 420. With fewer
    // than 80, all of them show.
    QTest::newRow("500 candles: the latest 80") << true << qsizetype(500) << ChartViewport{420, 80};
    QTest::newRow("50 candles: all of them") << true << qsizetype(50) << ChartViewport{0, 50};
}

void DetailChartsTest::doubleClickResets()
{
    QFETCH(bool, candles);
    QFETCH(qsizetype, count);
    QFETCH(ChartViewport, reset);
    DetailChartView *chart = nullptr;
    if (candles) {
        auto *kLine = place(new KLineDetailChart);
        // The stored window {10, 20} is not the reset one, so the single edit counted below can
        // only come from the double click.
        kLine->setSeries(makeCandles(stock, StockChartPeriod::week, count), ChartViewport{10, 20});
        chart = kLine;
    } else {
        auto *intraday = place(new IntradayDetailChart);
        intraday->setSeries(makeSeries(stock, QStringLiteral("20240506"), count), ChartViewport{10, 40});
        chart = intraday;
    }
    activate();
    QSignalSpy edits(chart, &DetailChartView::viewportEdited);
    pointer::mouseMove(chart, QPoint(300, 80));
    pointer::mouseDClick(chart, Qt::LeftButton, {}, QPoint(300, 80));
    QCOMPARE(chart->viewport(), reset);
    // The double click emits exactly one edit, and the zoom accumulator is cleared along with the
    // window.
    QCOMPARE(edits.size(), 1);
    QCOMPARE(chart->interaction().zoomAccumulator(), 0.0);
}

void DetailChartsTest::wheelZoomsAroundThePointer()
{
    auto *chart = place(new IntradayDetailChart);
    chart->setSeries(makeSeries(stock, QStringLiteral("20240506"), 240), ChartViewport{0, 240});
    activate();
    pointer::mouseMove(chart, QPoint(450, 60));
    QVERIFY(chart->interaction().visibleHover(240));
    // An angle delta of 120 is one wheel notch. It is sent at x 900, the right edge of the chart.
    QWheelEvent wheel(QPointF(900, 60), QPointF(), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(fixture::child<ChartEventView>(chart, "eventSurface"), &wheel);
    // Anchored at the right edge: the last point stays where it was.
    QCOMPARE(chart->viewport(), (ChartViewport{24, 216}));
    // A zoom step ends the hover.
    QVERIFY(!chart->interaction().visibleHover(240));
}

void DetailChartsTest::seriesGoneMidDragEndsTheDrag()
{
    auto *chart = place(new IntradayDetailChart);
    chart->setSeries(makeSeries(stock, QStringLiteral("20240506"), 241), ChartViewport{0, 241});
    activate();
    pointer::mouseMove(chart, QPoint(300, 60));
    pointer::mousePress(chart, Qt::LeftButton, {}, QPoint(300, 60));
    pointer::mouseMove(chart, QPoint(320, 60));
    QVERIFY(chart->interaction().isDragging());

    // The next day starts with a single minute: nothing to drag any more.
    chart->setSeries(makeSeries(stock, QStringLiteral("20240507"), 1), ChartViewport{0, 1});
    QVERIFY(!fixture::child<ChartEventView>(chart, "eventSurface")->isVisible());
    QVERIFY(!chart->interaction().isDragging());
    // The release goes to the window because the chart's event surface is hidden.
    pointer::mouseRelease(m_window.get(), Qt::LeftButton, {}, QPoint(350, 90));

    // Once minutes arrive the chart answers the pointer again.
    chart->setSeries(makeSeries(stock, QStringLiteral("20240507"), 60), ChartViewport{0, 60});
    QVERIFY(fixture::child<ChartEventView>(chart, "eventSurface")->isVisible());
    pointer::mouseMove(chart, QPoint(450, 60));
    // Two moves: the second is the one checked, after the surface is shown again.
    pointer::mouseMove(chart, QPoint(451, 60));
    QVERIFY(chart->interaction().visibleHover(60));
}

void DetailChartsTest::deactivationEndsTheHover()
{
    auto *chart = place(new KLineDetailChart);
    chart->setSeries(makeCandles(stock, StockChartPeriod::day, 100), ChartViewport{20, 80});
    activate();
    pointer::mouseMove(chart, QPoint(200, 60));
    QVERIFY(chart->interaction().visibleHover(100));
    // Activating another top-level window deactivates the chart's window, and that alone must
    // clear the hover.
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QVERIFY(!chart->interaction().visibleHover(100));
}

void DetailChartsTest::releaseOutsideEndsTheHover()
{
    auto *chart = place(new KLineDetailChart);
    chart->setSeries(makeCandles(stock, StockChartPeriod::day, 100), ChartViewport{20, 80});
    activate();
    pointer::mouseMove(chart, QPoint(200, 60));
    pointer::mousePress(chart, Qt::LeftButton, {}, QPoint(200, 60));
    // y 230 is below the chart's height of 190, so the release happens off the chart. Both the
    // drag and the hover end, and the cursor returns to the arrow.
    pointer::mouseMove(chart, QPoint(200, 230));
    pointer::mouseRelease(chart, Qt::LeftButton, {}, QPoint(200, 230));
    QVERIFY(!chart->interaction().isDragging());
    QVERIFY(!chart->interaction().hover());
    QCOMPARE(fixture::child<ChartEventView>(chart, "eventSurface")->cursor().shape(), Qt::ArrowCursor);
}

void DetailChartsTest::narrowCandlesHoverTheCandleUnderThePointer()
{
    // 1,000 candles on 900 pixels: each slot is 0.9 pixels wide.
    auto *chart = place(new KLineDetailChart);
    chart->setSeries(makeCandles(stock, StockChartPeriod::day, 1000), ChartViewport{0, 1000});
    activate();
    // At 0.9 pixels a slot, x 450 falls in slot 500.
    pointer::mouseMove(chart, QPoint(450, 60));
    QCOMPARE(chart->interaction().visibleHover(1000)->index, 500);
    // 899 / 0.9 is 998.9, which is inside slot 998, not the last candle, 999.
    pointer::mouseMove(chart, QPoint(899, 60));
    QCOMPARE(chart->interaction().visibleHover(1000)->index, 998);
}

void DetailChartsTest::hoverMovesRepaintOnlyWhatChanged()
{
    auto *chart = place(new KLineDetailChart);
    chart->setSeries(makeCandles(stock, StockChartPeriod::day, 500), ChartViewport{420, 80});
    activate();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    pointer::mouseMove(chart, QPoint(100, 60));
    PaintRecorder recorder;
    chart->installEventFilter(&recorder);
    // Drains the paints still pending from showing the window and the first move. The recorder is
    // cleared after this, so it sees only what the move to 140 asks for.
    QTest::qWait(0);
    QCoreApplication::processEvents();
    recorder.painted = {};
    recorder.paints = 0;

    pointer::mouseMove(chart, QPoint(140, 60));
    QTRY_VERIFY(recorder.paints > 0);
    // The old and the new crosshair and card, not the whole chart.
    const QRect whole = chart->rect();
    QVERIFY(recorder.painted != QRegion(whole));
    // Points high and low at x 700, far from both pointer positions, must not be repainted. Only
    // the areas around the old and new hover are.
    QVERIFY(!recorder.painted.contains(QPoint(700, 10)));
    QVERIFY(!recorder.painted.contains(QPoint(700, 180)));
    QVERIFY(recorder.painted.contains(QPoint(140, 60)));
    chart->removeEventFilter(&recorder);
}

void DetailChartsTest::emptyChartsTakeNoPointer()
{
    auto *intraday = place(new IntradayDetailChart);
    // One point is not enough for a chart, so this intraday chart takes no pointer.
    intraday->setSeries(makeSeries(stock, QStringLiteral("20240506"), 1), ChartViewport{0, 1});
    auto *kLine = place(new KLineDetailChart);
    kLine->move(30, 30);
    kLine->setSeries(std::nullopt, ChartViewport{});
    // With no series and a load running, the K-line chart shows an animated spinner instead of a
    // surface. Clearing the loading flag hides the spinner and stops it.
    kLine->setLoading(true);
    activate();
    QVERIFY(!fixture::child<ChartEventView>(intraday, "eventSurface")->isVisible());
    QVERIFY(!fixture::child<ChartEventView>(kLine, "eventSurface")->isVisible());
    auto *spinner = kLine->findChild<ActivitySpinner *>();
    QVERIFY(spinner->isVisible());
    QVERIFY(spinner->isAnimating());
    kLine->setLoading(false);
    QVERIFY(!spinner->isVisible());
    QVERIFY(!spinner->isAnimating());
    // A single candle is no chart either.
    kLine->setSeries(makeCandles(stock, StockChartPeriod::day, 1), ChartViewport{0, 1});
    QVERIFY(!fixture::child<ChartEventView>(kLine, "eventSurface")->isVisible());
}

QTEST_MAIN(DetailChartsTest)
#include "tst_DetailCharts.moc"
