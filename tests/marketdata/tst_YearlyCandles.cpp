/*
 * Tests that monthly candles fold into yearly candles. aggregateYearlyCandles groups points by
 * calendar year, taking the year in the given time zone, and returns one candle per year, oldest
 * first. aggregateYearCandle merges one group into a single candle, or into nothing for an empty
 * group. The candle helper builds each point at a Shanghai date through the project's date parser,
 * so expectations compare whole KLinePoint values.
 */
#include "marketdata/parsing/MarketDateParser.h"
#include "marketdata/parsing/YearlyCandles.h"

#include <QTest>

Q_DECLARE_METATYPE(std::optional<KLinePoint>)

namespace {

// Function-local static, so the zone is built once and every candle and every aggregation call
// shares the same zone.
const QTimeZone &shanghai()
{
    static const QTimeZone zone("Asia/Shanghai");
    return zone;
}

// Arguments run open, close, high, low, then an optional volume. The parsed result is dereferenced
// without a check, so only dates the formatter accepts may be passed.
KLinePoint candle(const char *date, double open, double close, double high, double low,
                  std::optional<double> volume = std::nullopt)
{
    const QDateTime time =
        *makeDateFormatter(QStringLiteral("yyyy-MM-dd"), shanghai()).parse(QString::fromLatin1(date));
    return KLinePoint{time, open, close, high, low, volume};
}

} // namespace

class TestYearlyCandles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void foldsMonthsIntoYearsOldestFirst()
    {
        // Newest year first, to see the years put in order.
        QList<KLinePoint> months;
        // 2024 has only January and February, so its year candle takes February's date and close
        // rather than December's.
        for (int month = 1; month <= 2; ++month)
            months.append(
                candle(qPrintable(QStringLiteral("2024-%1-28").arg(month, 2, 10, QChar(u'0'))), 30, 31, 32, 29, 1));
        // For 2023, month m opens at 20+m and closes at 21+m. The year therefore opens at
        // January's 21, closes at December's 33, and sums twelve volumes of 2 to 24.
        for (int month = 1; month <= 12; ++month)
            months.append(candle(qPrintable(QStringLiteral("2023-%1-28").arg(month, 2, 10, QChar(u'0'))), 20 + month,
                                 21 + month, 40, 10, 2));
        // 2022 carries no volume in any month, so its year candle has no volume either. It opens
        // at 1, closes at 13, with high 50 and low 5.
        for (int month = 1; month <= 12; ++month)
            months.append(candle(qPrintable(QStringLiteral("2022-%1-28").arg(month, 2, 10, QChar(u'0'))), month,
                                 month + 1, 50, 5));
        QCOMPARE(months.size(), 26);

        // Each expected timestamp is the latest month's date in that year: the year candle keeps
        // the timestamp of its last member.
        const QList<KLinePoint> years = aggregateYearlyCandles(months, shanghai());
        QCOMPARE(years.size(), 3);
        QCOMPARE(years[0], candle("2022-12-28", 1, 13, 50, 5));
        QCOMPARE(years[1], candle("2023-12-28", 21, 33, 40, 10, 24));
        QCOMPARE(years[2], candle("2024-02-28", 30, 31, 32, 29, 2));
    }

    void yearIsTakenInTheGivenTimeZone()
    {
        // Midnight of 1 January in Shanghai is still the old year in UTC.
        const KLinePoint first = candle("2024-01-01", 1, 2, 3, 0.5);
        const KLinePoint second = candle("2024-02-01", 2, 3, 4, 1);
        // Shanghai is ahead of UTC, so local midnight on 1 January is still 31 December 2023 in
        // UTC. A single group proves the year was taken in the given zone.
        QCOMPARE(first.timestamp.toUTC().date().year(), 2023);
        QCOMPARE(aggregateYearlyCandles({first, second}, shanghai()).size(), 1);
    }

    void yearCandle_data()
    {
        QTest::addColumn<QList<KLinePoint>>("group");
        QTest::addColumn<std::optional<KLinePoint>>("expected");

        // An empty group yields an empty optional, not a candle of zeros.
        QTest::newRow("empty group") << QList<KLinePoint>{} << std::optional<KLinePoint>{};
        // Traced: the earliest member, 2023-01-31, gives open 10. The latest, 2023-12-29, gives
        // close 21 and the date. High is max(18,12,25)=25, low is min(15,9,19)=9, and volume is
        // 5+1+2=8.
        QTest::newRow("out of order: open of earliest, close and date of latest")
            << QList<KLinePoint>{candle("2023-06-30", 16, 17, 18, 15, 5), candle("2023-01-31", 10, 11, 12, 9, 1),
                                 candle("2023-12-29", 20, 21, 25, 19, 2)}
            << std::optional(candle("2023-12-29", 10, 21, 25, 9, 8));
        QTest::newRow("no volume at all")
            << QList<KLinePoint>{candle("2023-01-31", 1, 2, 3, 1), candle("2023-02-28", 2, 3, 4, 2)}
            << std::optional(candle("2023-02-28", 1, 3, 4, 1));
        // Missing volumes are skipped rather than voiding the sum: 7 + 0.5 = 7.5. The low of 0.5
        // comes from March.
        QTest::newRow("some volumes") << QList<KLinePoint>{candle("2023-01-31", 1, 2, 3, 1, 7),
                                                           candle("2023-02-28", 2, 3, 4, 2),
                                                           candle("2023-03-31", 3, 4, 5, 0.5, 0.5)}
                                      << std::optional(candle("2023-03-31", 1, 4, 5, 0.5, 7.5));
        // For equal dates, the first listed candle supplies the open and the last supplies the
        // close, so the sort keeps input order.
        QTest::newRow("equal dates keep their order")
            << QList<KLinePoint>{candle("2023-05-31", 1, 2, 3, 1), candle("2023-05-31", 9, 8, 9, 7)}
            << std::optional(candle("2023-05-31", 1, 8, 9, 1));
    }

    void yearCandle()
    {
        QFETCH(QList<KLinePoint>, group);
        QFETCH(std::optional<KLinePoint>, expected);
        // The comparison is on optionals, so an empty expectation requires an empty result.
        QCOMPARE(aggregateYearCandle(group), expected);
    }
};

QTEST_GUILESS_MAIN(TestYearlyCandles)
#include "tst_YearlyCandles.moc"
