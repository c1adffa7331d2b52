// The texts of the detail page and its chart cards: dates in the locale's order, the card's
// change texts, and the chart card's range texts from the stored window.
#include "core/WatchlistTestDoubles.h"

#include "detail/ChartCardTexts.h"
#include "detail/DetailTexts.h"

#include <QTest>
#include <QTimeZone>

#include <ctime>
#include <limits>

using namespace detailtexts;
using namespace watchlisttest;

class DetailTextsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void datePatterns_data();
    void datePatterns();
    void candleDatesAreTheMarketsDays();
    void tradingDates_data();
    void tradingDates();
    void changeTexts_data();
    void changeTexts();
    void shortSeriesShowWhole();
    void windowScrolledBackShowsItsLastValue();
};

void DetailTextsTest::initTestCase()
{
    // Sets the default locale to US English, so texts that take no locale argument use US order,
    // such as 05/06/2024.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // A user far from the exchange, whatever zone the machine is in.
    qputenv("TZ", "America/New_York");
    tzset();
}

void DetailTextsTest::datePatterns_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    QTest::newRow("Chinese") << QLocale(QLocale::Chinese, QLocale::China) << "2024/05/06";
    QTest::newRow("American") << QLocale(QLocale::English, QLocale::UnitedStates) << "05/06/2024";
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << "06.05.2024";
    // The C locale puts the day before the month.
    QTest::newRow("C") << QLocale::c() << "06/05/2024";
}

void DetailTextsTest::datePatterns()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QCOMPARE(candleDateText(QDateTime(QDate(2024, 5, 6), QTime(0, 0), Qt::UTC), locale), text);
}

void DetailTextsTest::candleDatesAreTheMarketsDays()
{
    // Midnight in Shanghai is the evening before in New York or London: the candle still
    // belongs to the Shanghai day, wherever the user sits.
    const QDateTime candle(QDate(2024, 5, 6), QTime(0, 0), QTimeZone("Asia/Shanghai"));
    // 00:00 in Shanghai is 12:00 on May 5 in New York. The text still shows May 6, so the date
    // comes from the candle's own zone, not the user's.
    QCOMPARE(candleDateText(candle), QStringLiteral("05/06/2024"));
    const QDateTime minute(QDate(2024, 5, 6), QTime(9, 30), QTimeZone("Asia/Shanghai"));
    // The expected time is 09:30 in the default locale's short format. The minute is shown in
    // market time, not converted to New York time.
    QCOMPARE(shortTimeText(minute), QLocale().toString(QTime(9, 30), QLocale::ShortFormat));
}

void DetailTextsTest::tradingDates_data()
{
    QTest::addColumn<QString>("tradingDate");
    QTest::addColumn<QString>("text");
    // Eight digits are split as year, month and day.
    QTest::newRow("eight digits") << "20240506"
                                  << "2024-05-06";
    QTest::newRow("already hyphenated") << "2024-05-06"
                                        << "2024-05-06";
    // A string that is neither eight digits nor already hyphenated is returned as it is. Here that
    // is seven digits.
    QTest::newRow("anything else unchanged") << "2024506"
                                             << "2024506";
}

void DetailTextsTest::tradingDates()
{
    QFETCH(QString, tradingDate);
    QFETCH(QString, text);
    QCOMPARE(intradayDateText(tradingDate), text);
}

void DetailTextsTest::changeTexts_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<std::optional<double>>("reference");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("percent");
    QTest::newRow("rise") << 10.5 << std::optional<double>(10) << "+0.50"
                          << "+5.00%";
    QTest::newRow("fall carries its own sign") << 9.5 << std::optional<double>(10) << "-0.50"
                                               << "-5.00%";
    // Zero gets no plus sign, although a rise does.
    QTest::newRow("no change has no sign") << 10.0 << std::optional<double>(10) << "0.00"
                                           << "0.00%";
    QTest::newRow("no reference") << 10.0 << std::optional<double>() << "—"
                                  << "—";
    // Every row from here on has no positive finite reference. Each one gives the dash for both
    // the change and the percent, rather than a division by zero, a negative reference or NaN.
    QTest::newRow("a reference of zero makes up no change") << 10.0 << std::optional<double>(0) << "—"
                                                            << "—";
    QTest::newRow("a negative reference neither") << 10.0 << std::optional<double>(-3) << "—"
                                                  << "—";
    QTest::newRow("nor one that is not a number")
        << 10.0 << std::optional<double>(std::numeric_limits<double>::quiet_NaN()) << "—"
        << "—";
}

void DetailTextsTest::changeTexts()
{
    QFETCH(double, value);
    QFETCH(std::optional<double>, reference);
    QFETCH(QString, change);
    QFETCH(QString, percent);
    QCOMPARE(changeText(value, reference), change);
    QCOMPARE(changePercentText(value, reference), percent);
}

void DetailTextsTest::shortSeriesShowWhole()
{
    // 20 minutes with a stored window of (5, 8): the chart needs 30, so all 20 show.
    const Stock stock = makeStock(QStringLiteral("600519"), QStringLiteral("贵州茅台"), StockMarket::shanghai, 0);
    const IntradaySeries series = makeSeries(stock, QStringLiteral("20240506"), 20);
    // The window {5, 8} is below the intraday minimum of 30. All 20 points take its place, so the
    // start and end are the series' first and last timestamps.
    const ChartCardTexts texts = ChartCardTexts::intraday(series, ChartViewport{5, 8});
    QCOMPARE(texts.priceRange, QStringLiteral("最低 10.00   最高 10.19"));
    QCOMPARE(texts.rangeStart, shortTimeText(series.points.first().timestamp));
    QCOMPARE(texts.rangeEnd, shortTimeText(series.points.last().timestamp));
    QCOMPARE(texts.rangeLatest, QStringLiteral("最新 10.19"));
}

void DetailTextsTest::windowScrolledBackShowsItsLastValue()
{
    const Stock stock = makeStock(QStringLiteral("600519"), QStringLiteral("贵州茅台"), StockMarket::shanghai, 0);
    const KLineSeries candles = makeCandles(stock, StockChartPeriod::month, 100);
    // The window {10, 30} ends at candle 39 of 100, before the latest, so the last value is
    // labelled 区间末值.
    QCOMPARE(ChartCardTexts::kLine(StockChartPeriod::month, candles, ChartViewport{10, 30}, false).rangeLatest,
             QStringLiteral("区间末值 11.00"));
    // The window {70, 30} ends at candle 99, the last one, so the same 11.00 is labelled 最新.
    QCOMPARE(ChartCardTexts::kLine(StockChartPeriod::month, candles, ChartViewport{70, 30}, false).rangeLatest,
             QStringLiteral("最新 11.00"));
    // With no series, the title and subtitle still follow the period, and each range text is a
    // placeholder.
    const ChartCardTexts none = ChartCardTexts::kLine(StockChartPeriod::year, std::nullopt, {}, false);
    QCOMPARE(none.title, QStringLiteral("年 K 走势"));
    QCOMPARE(none.subtitle, QStringLiteral("历史行情"));
    QCOMPARE(none.rangeStart, QStringLiteral("—"));
    QCOMPARE(none.rangeLatest, QStringLiteral("最新 --.--"));
    QCOMPARE(none.rangeEnd, QStringLiteral("—"));
}

QTEST_APPLESS_MAIN(DetailTextsTest)
#include "tst_DetailTexts.moc"
