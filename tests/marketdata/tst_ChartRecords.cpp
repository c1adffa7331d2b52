/*
 * Tests the chart record types and the free functions of chartperiod. The periods must give their
 * titles in picker order and survive a raw-value round trip, and raw-value parsing accepts only
 * exact text. Series equality and qHash must tell an absent optional from zero, differ on list
 * length and source, treat signed zeros as the same, and keep NaN unequal. The sample helpers
 * build a fresh series on each call, so each test changes only its own copy.
 */
#include "marketdata/records/ChartSeries.h"
#include "marketdata/records/StockChartPeriod.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// All points share one UTC day and differ only in time, so every timestamp is fixed whatever the
// machine's time zone.
QDateTime at(int hour, int minute)
{
    return QDateTime(QDate(2024, 1, 2), QTime(hour, minute), Qt::UTC);
}

// This sample holds a previous close of 1503.75 and two points one minute apart, which tests
// change one field at a time.
IntradaySeries sampleIntraday()
{
    return IntradaySeries{u"600519"_s,
                          u"20240102"_s,
                          1503.75,
                          {IntradayPoint{at(1, 30), 1500.0}, IntradayPoint{at(1, 31), 1501.5}},
                          QuoteSource::tencent};
}

// This sample holds two weekly points seven days apart, each with a volume.
KLineSeries sampleKLines()
{
    return KLineSeries{u"00700"_s,
                       StockChartPeriod::week,
                       {KLinePoint{at(0, 0), 300.0, 310.0, 312.5, 298.0, 1.5e7},
                        KLinePoint{at(0, 0).addDays(7), 310.0, 305.0, 315.0, 301.0, 1.2e7}},
                       QuoteSource::eastMoney};
}

} // namespace

class TestChartRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void periodTitles()
    {
        // In the order of the period picker.
        QStringList titles, chartTitles;
        // Besides collecting titles, each period must come back as itself from its own raw value.
        for (StockChartPeriod period : chartperiod::allCases()) {
            titles << chartperiod::title(period);
            chartTitles << chartperiod::chartTitle(period);
            QCOMPARE(chartperiod::fromRawValue(chartperiod::rawValue(period)), std::optional(period));
        }
        // The space inside the titles is U+0020.
        QCOMPARE(titles, (QStringList{u"分时"_s, u"日 K"_s, u"周 K"_s, u"月 K"_s, u"年 K"_s}));
        // Each chart title is the picker's title with a longer wording; the same space rule holds.
        QCOMPARE(chartTitles,
                 (QStringList{u"当日分时"_s, u"日 K 走势"_s, u"周 K 走势"_s, u"月 K 走势"_s, u"年 K 走势"_s}));
    }

    // Invalid rows still carry a period only because the column needs one; it is never checked for
    // them.
    void periodFromRawValue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<StockChartPeriod>("period");
        QTest::newRow("year") << u"year"_s << true << StockChartPeriod::year;
        QTest::newRow("intraday") << u"intraday"_s << true << StockChartPeriod::intraday;
        // Parsing is case-sensitive: "Year" is rejected.
        QTest::newRow("letter case") << u"Year"_s << false << StockChartPeriod::year;
        QTest::newRow("upper case") << u"DAY"_s << false << StockChartPeriod::day;
        // Surrounding spaces are not trimmed, so they make the text invalid.
        QTest::newRow("leading space") << u" year"_s << false << StockChartPeriod::year;
        QTest::newRow("trailing space") << u"week "_s << false << StockChartPeriod::week;
        QTest::newRow("empty") << QString() << false << StockChartPeriod::day;
        // A display title is not a raw value.
        QTest::newRow("title") << u"日 K"_s << false << StockChartPeriod::day;
    }

    void periodFromRawValue()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(StockChartPeriod, period);
        const std::optional<StockChartPeriod> made = chartperiod::fromRawValue(text);
        QCOMPARE(made.has_value(), valid);
        if (valid)
            QVERIFY(*made == period);
    }

    void intradayPreviousCloseAbsentDiffersFromZero()
    {
        IntradaySeries absent = sampleIntraday();
        absent.previousClose = std::nullopt;
        IntradaySeries zero = sampleIntraday();
        zero.previousClose = 0.0;
        // An absent previous close and one of 0.0 must differ both in equality and in hash.
        QVERIFY(!(absent == zero));
        QVERIFY(qHash(absent) != qHash(zero));
        // Two samples built the same way must be equal and hash the same.
        QCOMPARE(sampleIntraday(), sampleIntraday());
        QCOMPARE(qHash(sampleIntraday()), qHash(sampleIntraday()));
    }

    void kLineVolumeAbsentDiffersFromZero()
    {
        KLineSeries absent = sampleKLines();
        // Only the second point's volume changes, so the comparison must look into every point.
        absent.points[1].volume = std::nullopt;
        KLineSeries zero = sampleKLines();
        zero.points[1].volume = 0.0;
        QVERIFY(!(absent == zero));
        QVERIFY(qHash(absent) != qHash(zero));
    }

    void seriesCompareListsAndSignedZeros()
    {
        IntradaySeries shorter = sampleIntraday();
        shorter.points.removeLast();
        // A series that is a prefix of another is still not equal to it.
        QVERIFY(!(shorter == sampleIntraday()));

        IntradaySeries otherSource = sampleIntraday();
        otherSource.source = QuoteSource::eastMoney;
        QVERIFY(!(otherSource == sampleIntraday()));

        KLineSeries positive = sampleKLines();
        positive.points[0].low = 0.0;
        KLineSeries negative = sampleKLines();
        negative.points[0].low = -0.0;
        // +0.0 and −0.0 compare equal as doubles. The hash must agree with that even though their
        // bit patterns differ.
        QCOMPARE(positive, negative);
        QCOMPARE(qHash(positive), qHash(negative));

        // A copy shares its points with the original; a not-a-number still equals nothing.
        KLineSeries nanClose = sampleKLines();
        nanClose.points[0].close = std::nan("");
        const KLineSeries nanCloseCopy = nanClose;
        // NaN equals nothing, so a series holding one is not even equal to itself.
        QVERIFY(!(nanClose == nanClose));
        // Even with points shared, equality must compare values instead of taking shared data as
        // proof of equality.
        QVERIFY(!(nanCloseCopy == nanClose));

        IntradaySeries nanPrice = sampleIntraday();
        nanPrice.points[1].price = std::nan("");
        const IntradaySeries nanPriceCopy = nanPrice;
        QVERIFY(!(nanPriceCopy == nanPrice));
    }
};

// No widgets are used, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestChartRecords)
#include "tst_ChartRecords.moc"
