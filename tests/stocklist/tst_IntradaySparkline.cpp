/*
 * Tests IntradaySparkline, which turns an IntradaySeries of minute prices into a small chart.
 * plotPrices drops non-finite prices and samples at most 90, keeping the first and last.
 * sparklinePath maps the prices into a box, with the lowest at the bottom edge and the highest at
 * the top. paint draws that line, or a dashed midline when fewer than two prices remain.
 * accessibilitySummary reports the first, latest, lowest and highest price from every finite
 * point, and the pixel tests check that repeated, copied and transformed paints match a fresh
 * stroke.
 */
#include "stocklist/IntradaySparkline.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <cmath>
#include <limits>

namespace {

// Points are one minute apart from 01:30 UTC on the given date; only the prices matter to the
// tests below.
IntradaySeries seriesOf(const QList<double> &prices)
{
    IntradaySeries series;
    series.symbol = QStringLiteral("600519");
    series.tradingDate = QStringLiteral("20240506");
    const QDateTime open(QDate(2024, 5, 6), QTime(1, 30), Qt::UTC);
    for (qsizetype i = 0; i < prices.size(); ++i)
        series.points.append(IntradayPoint{open.addSecs(60 * i), prices.at(i)});
    return series;
}

/// Prices equal to their own index, so samples read as the indices they came from.
QList<double> indices(int count)
{
    QList<double> prices;
    for (int i = 0; i < count; ++i)
        prices.append(i);
    return prices;
}

QList<QPointF> pathPoints(const QPainterPath &path)
{
    QList<QPointF> points;
    for (int i = 0; i < path.elementCount(); ++i)
        points.append(path.elementAt(i));
    return points;
}

// Paints into a transparent image with red as the line colour and blue as the midline colour, so a
// pixel's hue tells which of the two was drawn.
QImage render(const IntradaySparkline &sparkline, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    sparkline.paint(painter, QRectF(QPointF(0, 0), size), Qt::red, Qt::blue);
    return image;
}

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

} // namespace

// Needed so std::optional<IntradaySeries> can be a QTest data column.
Q_DECLARE_METATYPE(std::optional<IntradaySeries>)

class IntradaySparklineTest final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void samplesAtMostNinetyPricesKeepingBothEnds_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<double>>("head");
        QTest::addColumn<QList<double>>("tail");
        QTest::addColumn<int>("sampled");
        // Samples fall at rounded multiples of (count - 1) / 89. For 91 prices the step is 90/89 ≈
        // 1.011, so sample 44 lands on 44.49 → 44 and sample 45 on 45.51 → 46, skipping index 45.
        QTest::newRow("90 are drawn as they are") << 90 << QList<double>{0, 1, 2} << QList<double>{88, 89} << 90;
        QTest::newRow("91 skip the middle index") << 91 << QList<double>{0, 1, 2} << QList<double>{44, 46, 47} << 90;
        // With 241 prices the step is 240/89 ≈ 2.697, giving 0, 2.70 → 3, 5.39 → 5, 8.09 → 8 and
        // so on up to 240.
        QTest::newRow("a full day of 241 minutes")
            << 241 << QList<double>{0, 3, 5, 8, 11, 13, 16, 19} << QList<double>{235, 237, 240} << 90;
        // Two prices are fewer than 90, so both are kept and there is no separate tail to check.
        QTest::newRow("two") << 2 << QList<double>{0, 1} << QList<double>{} << 2;
    }

    void samplesAtMostNinetyPricesKeepingBothEnds()
    {
        QFETCH(int, count);
        QFETCH(QList<double>, head);
        QFETCH(QList<double>, tail);
        QFETCH(int, sampled);
        const QList<double> prices = IntradaySparkline::plotPrices(seriesOf(indices(count)));
        QCOMPARE(prices.size(), sampled);
        QCOMPARE(prices.mid(0, head.size()), head);
        if (count == 91) {
            // The one index left out is 45.
            QVERIFY(!prices.contains(45));
            // Samples 44 to 46 hold the prices on either side of the gap.
            QCOMPARE(prices.mid(44, 3), tail);
        } else if (!tail.isEmpty()) {
            QCOMPARE(prices.mid(prices.size() - tail.size()), tail);
        }
        // The last sample is always the last price, whatever the rounding of the step.
        QCOMPARE(prices.constLast(), double(count - 1));
    }

    void nonFinitePricesAreLeftOut()
    {
        // NaN and both infinities are dropped before sampling, so three finite prices remain.
        const IntradaySeries series = seriesOf({10, notANumber, 11, infinity, -infinity, 12});
        QCOMPARE(IntradaySparkline::plotPrices(series), (QList<double>{10, 11, 12}));
        QCOMPARE(IntradaySparkline::accessibilitySummary(series),
                 QStringLiteral("开端 10.00，最新 12.00，最低 10.00，最高 12.00"));
        // The path stays finite from edge to edge.
        const QPainterPath path = IntradaySparkline::sparklinePath(IntradaySparkline::plotPrices(series), 48, 24);
        // Three prices across a width of 48 sit at x = 0, 24 and 48; with 10 the lowest and 12 the
        // highest, y runs from 24 down to 0.
        QCOMPARE(pathPoints(path), (QList<QPointF>{{0, 24}, {24, 12}, {48, 0}}));

        // Nothing finite at all draws the empty midline and reads as no data.
        const IntradaySeries broken = seriesOf({notANumber, infinity});
        // With no finite price, plotPrices is empty and the summary reports no data rather than a
        // range.
        QVERIFY(IntradaySparkline::plotPrices(broken).isEmpty());
        QCOMPARE(IntradaySparkline::accessibilitySummary(broken), QStringLiteral("暂无分时数据"));
    }

    void pathSpansTheBox_data()
    {
        QTest::addColumn<QList<double>>("prices");
        QTest::addColumn<QList<QPointF>>("points");
        QTest::newRow("two rising points") << QList<double>{10, 11} << QList<QPointF>{{0, 24}, {48, 0}};
        QTest::newRow("falling all day, whatever the close")
            << QList<double>{12, 11, 10} << QList<QPointF>{{0, 0}, {24, 12}, {48, 24}};
        // The range here is zero, so equal prices sit at half the height, y = 12, instead of
        // dividing by it.
        QTest::newRow("all equal: flat through the middle")
            << QList<double>{5, 5, 5} << QList<QPointF>{{0, 12}, {24, 12}, {48, 12}};
        // The range is 14 - 8 = 6, so y = 24 × (14 - p) / 6: 10 → 16 and 12 → 8, while x steps by
        // 48 / 3 = 16.
        QTest::newRow("extremes on the edges")
            << QList<double>{10, 14, 8, 12} << QList<QPointF>{{0, 16}, {16, 0}, {32, 24}, {48, 8}};
    }

    void pathSpansTheBox()
    {
        QFETCH(QList<double>, prices);
        QFETCH(QList<QPointF>, points);
        QCOMPARE(pathPoints(IntradaySparkline::sparklinePath(prices, 48, 24)), points);
    }

    void drawsTheLineOrADashedMidline_data()
    {
        QTest::addColumn<std::optional<IntradaySeries>>("series");
        QTest::addColumn<bool>("line");
        QTest::newRow("no series") << std::optional<IntradaySeries>() << false;
        QTest::newRow("no points") << std::optional<IntradaySeries>(seriesOf({})) << false;
        QTest::newRow("one point") << std::optional<IntradaySeries>(seriesOf({10})) << false;
        QTest::newRow("two points") << std::optional<IntradaySeries>(seriesOf({10, 11})) << true;
        QTest::newRow("equal prices: a solid line") << std::optional<IntradaySeries>(seriesOf({7, 7, 7})) << true;
    }

    void drawsTheLineOrADashedMidline()
    {
        QFETCH(std::optional<IntradaySeries>, series);
        QFETCH(bool, line);
        const QImage image = render(IntradaySparkline(series), QSize(48, 24));
        // Only row 12, the middle of the 24-high box, is read. Each covered pixel is classed as
        // red or blue by whichever channel is larger, so antialiased shades still count.
        QSet<QRgb> hues;
        int covered = 0;
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, 12);
            if (qAlpha(pixel) > 0) {
                ++covered;
                hues.insert(qRed(pixel) > qBlue(pixel) ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
            }
        }
        // Exactly one hue must appear on that row: red alone for a line, blue alone for the
        // midline.
        QCOMPARE(hues, QSet<QRgb>{line ? qRgb(255, 0, 0) : qRgb(0, 0, 255)});
        if (!line) {
            // Three drawn, three left out.
            QVERIFY(covered >= 20 && covered <= 28);
            // Column 1 lies in the first dash and column 4 in the first gap.
            QVERIFY(qAlpha(image.pixel(1, 12)) > 0);
            QCOMPARE(qAlpha(image.pixel(4, 12)), 0);
        }
    }

    void repaintsLookLikeAFreshStroke_data()
    {
        QTest::addColumn<QPointF>("offset");
        QTest::newRow("whole pixels") << QPointF(3, 5);
        QTest::newRow("between pixels") << QPointF(2.5, 4.25);
        QTest::newRow("another phase") << QPointF(7.75, 1.6);
    }

    void repaintsLookLikeAFreshStroke()
    {
        QFETCH(QPointF, offset);
        const QRectF box(offset, QSizeF(48, 24));
        const auto draw = [&](const IntradaySparkline &sparkline, const QColor &color, bool direct) {
            QImage image(QSize(64, 40), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            // A scale of practically one: the painter strokes the line itself.
            if (direct)
                painter.scale(1 + 1e-12, 1);
            sparkline.paint(painter, box, color, Qt::blue);
            return image;
        };
        const auto sameLook = [](const QImage &a, const QImage &b) {
            for (int y = 0; y < a.height(); ++y)
                for (int x = 0; x < a.width(); ++x) {
                    const QRgb p = a.pixel(x, y);
                    const QRgb q = b.pixel(x, y);
                    // A tolerance of 2 levels per channel absorbs antialiasing rounding but not a
                    // shifted or recoloured line.
                    if (std::abs(qRed(p) - qRed(q)) > 2 || std::abs(qGreen(p) - qGreen(q)) > 2
                        || std::abs(qBlue(p) - qBlue(q)) > 2 || std::abs(qAlpha(p) - qAlpha(q)) > 2)
                        return false;
                }
            return true;
        };

        IntradaySparkline sparkline(seriesOf({10, 12, 11, 15, 9, 13}));
        const QImage first = draw(sparkline, Qt::red, false);
        QVERIFY(sameLook(first, draw(sparkline, Qt::red, true)));
        // Again, and from a copy: the same pixels.
        QVERIFY(sameLook(draw(sparkline, Qt::red, false), first));
        // A copy must paint the same pixels as the original.
        QVERIFY(sameLook(draw(IntradaySparkline(sparkline), Qt::red, false), first));
        // Another colour, other minutes: never the old picture.
        QVERIFY(sameLook(draw(sparkline, Qt::green, false), draw(sparkline, Qt::green, true)));
        // The copy keeps the old series, so its picture can still be compared after setSeries
        // changes the original.
        const IntradaySparkline before = sparkline;
        sparkline.setSeries(seriesOf({15, 9, 14, 10}));
        const QImage moved = draw(sparkline, Qt::green, false);
        QVERIFY(sameLook(moved, draw(sparkline, Qt::green, true)));
        // The new series must not show the old line, so nothing from an earlier paint carries
        // over.
        QVERIFY(!sameLook(moved, draw(before, Qt::green, false)));
        QVERIFY(sameLook(draw(before, Qt::green, false), draw(before, Qt::green, true)));
    }

    void aLongDayWithAGapSamplesItsFinitePrices()
    {
        // A broken minute in a full day: the samples step over the finite prices, not the minutes.
        QList<double> minutes = indices(242);
        // One NaN among 242 minutes leaves 241 finite prices. 240.0 / 89 is the step for 241
        // prices into 90 samples, not the step for 242.
        minutes[100] = notANumber;
        QList<double> finite = minutes;
        finite.removeAt(100);
        const QList<double> prices = IntradaySparkline::plotPrices(seriesOf(minutes));
        QCOMPARE(prices, IntradaySparkline::downsamplePrices(finite, 90, 240.0 / 89));
        // The last minute, 241, stays the final sample even though the NaN shifted every later
        // index by one.
        QCOMPARE(prices.constLast(), 241.0);
    }

    void accessibleValueUsesEveryPoint()
    {
        QList<double> prices = indices(241);
        for (double &price : prices)
            price = 20 + price / 100;
        prices[1] = 5; // a low the samples skip
        prices[239] = 99; // a high the samples skip
        const IntradaySeries series = seriesOf(prices);
        // Index 1 falls between samples 0 and 3, and index 239 between 237 and 240, so neither
        // extreme is plotted. The summary's low and high still come from them.
        QVERIFY(!IntradaySparkline::plotPrices(series).contains(5));
        QCOMPARE(IntradaySparkline::accessibilitySummary(series),
                 QStringLiteral("开端 20.00，最新 22.40，最低 5.00，最高 99.00"));
        // A single point reports the same price four times.
        QCOMPARE(IntradaySparkline::accessibilitySummary(seriesOf({10})),
                 QStringLiteral("开端 10.00，最新 10.00，最低 10.00，最高 10.00"));
        QCOMPARE(IntradaySparkline::accessibilitySummary(std::nullopt), QStringLiteral("暂无分时数据"));

        IntradaySparkline sparkline;
        QCOMPARE(IntradaySparkline::accessibleLabel, QStringLiteral("当日分时走势"));
        // Before any series is set, the value reads as no data.
        QCOMPARE(sparkline.accessibleValue(), QStringLiteral("暂无分时数据"));
        sparkline.setSeries(series);
        // After setSeries, the value equals the summary of that series.
        QCOMPARE(sparkline.accessibleValue(), IntradaySparkline::accessibilitySummary(series));
    }
};

QTEST_MAIN(IntradaySparklineTest)
#include "tst_IntradaySparkline.moc"
