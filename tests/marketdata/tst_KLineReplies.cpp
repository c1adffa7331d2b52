/*
 * Checks the parsing of Tencent and East Money K-line reply bodies without any network. Tencent
 * bodies are first decoded into an envelope that type-checks every list and row.
 * parseTencentKLineReply then picks the list for the period, folds months into years and dates the
 * candles. East Money lines are read one at a time by parseEastMoneyKLineLine, and a bad line is
 * dropped instead of failing the reply. Errors are compared by the name errornames gives the
 * thrown exception, with none meaning nothing was thrown.
 */
#include "marketdata/eastmoney/EastMoneyKLineReply.h"
#include "marketdata/records/JsonReplyError.h"
#include "marketdata/tencent/TencentKLineReply.h"

#include "support/ChartReplyBodies.h"
#include "support/ChartReplyFixtures.h"
#include "support/ErrorNames.h"

#include <QTest>

using namespace Qt::StringLiterals;
using OptionalNumber = std::optional<double>;
// Registered so std::optional<double> can serve as a QTest data column for the expected volume.
Q_DECLARE_METATYPE(OptionalNumber)

namespace {

using chartreplies::moutai;
using chartreplies::shanghaiMidnight;
using chartreplies::utcText;

// Builds count monthly rows, oldest first, from firstYear-firstMonth. Each row is dated on the
// last day of its month and has fields 10+i, 11+i, 20+i and 5+i with volume 100. For example,
// monthRows(2022, 11, 2) gives 2022-11-30 and 2022-12-31.
QJsonArray monthRows(int firstYear, int firstMonth, int count)
{
    QJsonArray rows;
    QDate month(firstYear, firstMonth, 1);
    for (int i = 0; i < count; ++i, month = month.addMonths(1)) {
        const QDate last(month.year(), month.month(), month.daysInMonth());
        rows.append(chartreplies::tencentKLineRow(last.toString(Qt::ISODate), 10 + i, 11 + i, 20 + i, 5 + i, 100));
    }
    return rows;
}

} // namespace

class TestKLineReplies : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Prices must be numeric texts, so a JSON number where a price belongs is a type mismatch. The
    // volume is optional instead: if it is missing, a JSON number or a non-numeric text, it is
    // left empty rather than failing. Elements after the sixth are ignored.
    void tencentRows_data()
    {
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<OptionalNumber>("volume");

        const OptionalNumber none;
        QTest::newRow("six texts") << QByteArray(R"(["2024-01-05","1.5","1.6","1.7","1.4","2000.000"])") << u"none"_s
                                   << QString() << OptionalNumber(2000);
        QTest::newRow("extra elements ignored")
            << QByteArray(R"(["2024-01-05","1.5","1.6","1.7","1.4","2000",{"nd":"2023"},"0.1"])") << u"none"_s
            << QString() << OptionalNumber(2000);
        QTest::newRow("five elements: no volume")
            << QByteArray(R"(["2024-01-05","1.5","1.6","1.7","1.4"])") << u"none"_s << QString() << none;
        QTest::newRow("volume a number, not a text")
            << QByteArray(R"(["2024-01-05","1.5","1.6","1.7","1.4",2000])") << u"none"_s << QString() << none;
        QTest::newRow("volume not numeric")
            << QByteArray(R"(["2024-01-05","1.5","1.6","1.7","1.4","--"])") << u"none"_s << QString() << none;
        // A text that is not a finite number, nan included, counts as corrupted data, and the
        // error context names the path down to the element.
        QTest::newRow("close not numeric") << QByteArray(R"(["2024-01-05","1.5","abc","1.7","1.4","2000"])")
                                           << u"json:dataCorrupted"_s << u"Expected numeric string"_s << none;
        QTest::newRow("low nan") << QByteArray(R"(["2024-01-05","1.5","1.6","1.7","nan","2000"])")
                                 << u"json:dataCorrupted"_s << u"Expected numeric string"_s << none;
        QTest::newRow("open a JSON number")
            << QByteArray(R"(["2024-01-05",1.5,"1.6","1.7","1.4"])") << u"json:typeMismatch"_s << QString() << none;
        // Fewer than five elements leaves a required value missing.
        QTest::newRow("four elements") << QByteArray(R"(["2024-01-05","1.5","1.6","1.7"])") << u"json:valueNotFound"_s
                                       << QString() << none;
        QTest::newRow("date a number") << QByteArray(R"([20240105,"1.5","1.6","1.7","1.4"])") << u"json:typeMismatch"_s
                                       << QString() << none;
        QTest::newRow("row an object") << QByteArray(R"({"date":"2024-01-05"})") << u"json:typeMismatch"_s << QString()
                                       << none;
    }

    void tencentRows()
    {
        QFETCH(QByteArray, row);
        QFETCH(QString, error);
        QFETCH(QString, detail);
        QFETCH(OptionalNumber, volume);

        // Wraps the row as the only adjusted daily row of sh600519 in a successful envelope, so
        // any error context starts with data.sh600519.qfqday[0][.
        const QByteArray body = R"({"code":0,"data":{"sh600519":{"qfqday":[)" + row + R"(]}}})";
        TencentKLineEnvelope envelope;
        QCOMPARE(errornames::thrownBy([&] { envelope = TencentKLineEnvelope::decode(body); }), error);
        if (error != u"none") {
            // Decoding is repeated inside try so the caught JsonReplyError's context can be
            // inspected, since thrownBy reports only the error's name.
            if (!detail.isEmpty()) {
                try {
                    TencentKLineEnvelope::decode(body);
                } catch (const JsonReplyError &e) {
                    QVERIFY2(e.context().startsWith(u"data.sh600519.qfqday[0]["_s), qPrintable(e.context()));
                    QVERIFY2(e.context().endsWith(detail), qPrintable(e.context()));
                }
            }
            return;
        }
        const TencentKLineRows rows = envelope.data.value(u"sh600519"_s).qfqday.value();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0], (TencentKLineRow{u"2024-01-05"_s, 1.5, 1.6, 1.7, 1.4, volume}));
    }

    // Each case expects either an error name or a candle count plus the first candle's open. An
    // adjusted list takes precedence over a plain one, and a null adjusted list counts as absent.
    // An empty adjusted list is still chosen, and it then has too few candles.
    void tencentReply_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<StockChartPeriod>("period");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("candles");
        QTest::addColumn<double>("firstOpen");

        using namespace chartreplies;
        const QString sh = u"sh600519"_s;
        const QJsonArray days = tencentKLineDays(QDate(2024, 1, 1), 180);
        const QJsonArray plainDays = tencentKLineDays(QDate(2023, 1, 1), 5);

        QTest::newRow("adjusted days") << tencentKLineBody(sh, {{u"qfqday"_s, days}, {u"day"_s, plainDays}})
                                       << StockChartPeriod::day << u"none"_s << 180 << 10.0;
        QTest::newRow("plain days when no adjusted list")
            << tencentKLineBody(sh, {{u"day"_s, plainDays}}) << StockChartPeriod::day << u"none"_s << 5 << 10.0;
        QTest::newRow("plain days when the adjusted list is null")
            << tencentKLineBody(sh, {{u"qfqday"_s, QJsonValue::Null}, {u"day"_s, plainDays}}) << StockChartPeriod::day
            << u"none"_s << 5 << 10.0;
        QTest::newRow("an empty adjusted list wins")
            << tencentKLineBody(sh, {{u"qfqday"_s, QJsonArray{}}, {u"day"_s, days}}) << StockChartPeriod::day
            << u"missingData"_s << 0 << 0.0;
        QTest::newRow("weeks") << tencentKLineBody(sh, {{u"qfqweek"_s, days}, {u"qfqday"_s, plainDays}})
                               << StockChartPeriod::week << u"none"_s << 180 << 10.0;
        QTest::newRow("months from the plain list") << tencentKLineBody(sh, {{u"month"_s, monthRows(2020, 1, 24)}})
                                                    << StockChartPeriod::month << u"none"_s << 24 << 10.0;
        // Only the list for the requested period is used; daily rows cannot serve a month request.
        QTest::newRow("no list of the period")
            << tencentKLineBody(sh, {{u"qfqday"_s, days}}) << StockChartPeriod::month << u"missingData"_s << 0 << 0.0;
        // Twenty-six months from Nov 2022 give candles for 2022, 2023 and 2024. The twelve months
        // of 2023 alone fold into one candle, and a series needs at least two, hence missingData.
        QTest::newRow("26 months fold into 3 years") << tencentKLineBody(sh, {{u"qfqmonth"_s, monthRows(2022, 11, 26)}})
                                                     << StockChartPeriod::year << u"none"_s << 3 << 10.0;
        QTest::newRow("months of one year fold into one candle")
            << tencentKLineBody(sh, {{u"qfqmonth"_s, monthRows(2023, 1, 12)}}) << StockChartPeriod::year
            << u"missingData"_s << 0 << 0.0;
        // A row whose date is not in yyyy-MM-dd form is skipped, so the series starts at
        // 2024-01-03 with open 4.
        QTest::newRow("rows with bad dates skipped") << tencentKLineBody(
            sh,
            {{u"qfqday"_s,
              QJsonArray{tencentKLineRow(u"2024/01/02"_s, 1, 2, 3, 0.5), tencentKLineRow(u"2024-01-03"_s, 4, 5, 6, 3),
                         tencentKLineRow(u"2024-01-04"_s, 7, 8, 9, 6)}}})
                                                     << StockChartPeriod::day << u"none"_s << 2 << 4.0;
        QTest::newRow("one candle") << tencentKLineBody(sh, {{u"qfqday"_s, tencentKLineDays(QDate(2024, 1, 1), 1)}})
                                    << StockChartPeriod::day << u"missingData"_s << 0 << 0.0;
        QTest::newRow("intraday") << tencentKLineBody(sh, {{u"qfqday"_s, days}}) << StockChartPeriod::intraday
                                  << u"missingData"_s << 0 << 0.0;
        // A nonzero code, or no entry under the stock's symbol, gives missingData rather than a
        // JSON error.
        QTest::newRow("code not 0") << tencentKLineBody(sh, {{u"qfqday"_s, days}}, 1) << StockChartPeriod::day
                                    << u"missingData"_s << 0 << 0.0;
        QTest::newRow("no entry for the symbol") << tencentKLineBody(u"sz000001"_s, {{u"qfqday"_s, days}})
                                                 << StockChartPeriod::day << u"missingData"_s << 0 << 0.0;
        // A non-numeric value is fatal even within the requested list. A malformed row in another
        // period's list, here a week row holding only a date, fails the reply too, because
        // decoding checks every list.
        QTest::newRow("one bad row fails the reply")
            << tencentKLineBody(sh,
                                {{u"qfqday"_s,
                                  QJsonArray{tencentKLineRow(u"2024-01-02"_s, 1, 2, 3, 0.5),
                                             QJsonArray{u"2024-01-03"_s, u"4"_s, u"x"_s, u"6"_s, u"3"_s}}}})
            << StockChartPeriod::day << u"json:dataCorrupted"_s << 0 << 0.0;
        QTest::newRow("a bad row of another list fails the reply too")
            << tencentKLineBody(sh, {{u"qfqday"_s, days}, {u"week"_s, QJsonArray{QJsonArray{u"2024-01-03"_s}}}})
            << StockChartPeriod::day << u"json:valueNotFound"_s << 0 << 0.0;
        // Structural faults surface as the decoder's JSON errors, and an empty body counts as
        // corrupted data.
        QTest::newRow("entry not an object") << QByteArray(R"({"code":0,"data":{"sh600519":[]}})")
                                             << StockChartPeriod::day << u"json:typeMismatch"_s << 0 << 0.0;
        QTest::newRow("data missing") << QByteArray(R"({"code":0})") << StockChartPeriod::day << u"json:keyNotFound"_s
                                      << 0 << 0.0;
        QTest::newRow("not JSON") << QByteArray("") << StockChartPeriod::day << u"json:dataCorrupted"_s << 0 << 0.0;
    }

    void tencentReply()
    {
        QFETCH(QByteArray, body);
        QFETCH(StockChartPeriod, period);
        QFETCH(QString, error);
        QFETCH(int, candles);
        QFETCH(double, firstOpen);

        KLineSeries series;
        // parseTencentKLineReply throws on failure rather than returning an empty series, so the
        // series is inspected only when no error was expected.
        QCOMPARE(errornames::thrownBy([&] { series = parseTencentKLineReply(body, moutai(), period); }), error);
        if (error != u"none")
            return;
        QCOMPARE(series.points.size(), candles);
        QCOMPARE(series.points.first().open, firstOpen);
        QCOMPARE(series.period, period);
        QCOMPARE(series.symbol, u"600519"_s);
        QCOMPARE(series.source, QuoteSource::tencent);
    }

    // Despite the reversed input, the years come out oldest first, each dated by its latest
    // month's row. Each year takes its earliest month's open, its latest month's close, the
    // highest high, the lowest low and the summed volume. For 2022, months i=0 and 1 give 10, 12,
    // 21, 5 and 200. For 2023, months i=2 to 13 give 12, 24, 33, 7 and 1200.
    void tencentYearsCarryTheirLatestMonth()
    {
        // Nov 2022 .. Dec 2024: 2 + 12 + 12 months, sent newest first.
        const QJsonArray oldestFirst = monthRows(2022, 11, 26);
        QJsonArray rows;
        for (const QJsonValue &row : oldestFirst)
            rows.prepend(row);
        const KLineSeries series = parseTencentKLineReply(
            chartreplies::tencentKLineBody(u"sh600519"_s, {{u"qfqmonth"_s, rows}}), moutai(), StockChartPeriod::year);
        const QList<KLinePoint> expected{
            {shanghaiMidnight(2022, 12, 31), 10, 12, 21, 5, 200},
            {shanghaiMidnight(2023, 12, 31), 12, 24, 33, 7, 1200},
            {shanghaiMidnight(2024, 12, 31), 24, 36, 45, 19, 1200},
        };
        QCOMPARE(series.points, expected);
    }

    // Daily dates land at midnight in the market's zone. New York midnight on 2024-01-02 is 05:00
    // UTC. Shenzhen and Hong Kong both use Shanghai time, eight hours ahead, so their midnight
    // falls at 16:00 UTC on the previous day. Both parsers must agree.
    void candleDatesAreMidnightInTheMarketsZone_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("utc");
        QTest::newRow("united states: New York") << u"AAPL"_s << u"2024-01-02T05:00:00Z"_s;
        QTest::newRow("shenzhen: Shanghai") << u"000001"_s << u"2024-01-01T16:00:00Z"_s;
        QTest::newRow("hong kong: Shanghai") << u"00700"_s << u"2024-01-01T16:00:00Z"_s;
    }

    void candleDatesAreMidnightInTheMarketsZone()
    {
        QFETCH(QString, input);
        QFETCH(QString, utc);
        // resolveStockCode derives the market and the Tencent symbol from the bare code, so AAPL
        // is placed in the United States market.
        const ResolvedStockCode code = resolveStockCode(input);

        const KLineSeries tencent = parseTencentKLineReply(
            chartreplies::tencentKLineBody(code.tencentSymbol,
                                           {{u"qfqday"_s, chartreplies::tencentKLineDays(QDate(2024, 1, 2), 2)}}),
            code, StockChartPeriod::day);
        QCOMPARE(utcText(tencent.points.first().timestamp), utc);

        const KLineSeries eastMoney = parseEastMoneyKLineReply(
            chartreplies::eastMoneyKLineBody(chartreplies::eastMoneyKLineDays(QDate(2024, 1, 2), 2)), code,
            StockChartPeriod::day);
        QCOMPARE(utcText(eastMoney.points.first().timestamp), utc);
    }

    // A line holds date, open, close, high, low and an optional volume separated by commas, and
    // later fields are ignored. Five fields, an empty or infinite price, a date with a time, or an
    // empty line reject the line. An empty or non-numeric volume only leaves the volume unset.
    void eastMoneyLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("reads");
        QTest::addColumn<OptionalNumber>("volume");

        const OptionalNumber none;
        QTest::newRow("full line") << u"2024-01-05,1.5,1.6,1.7,1.4,2000,1.0,2.0,0.5,0.1,0.2"_s << true
                                   << OptionalNumber(2000);
        QTest::newRow("six fields") << u"2024-01-05,1.5,1.6,1.7,1.4,2000"_s << true << OptionalNumber(2000);
        QTest::newRow("volume empty") << u"2024-01-05,1.5,1.6,1.7,1.4,"_s << true << none;
        QTest::newRow("volume not a number") << u"2024-01-05,1.5,1.6,1.7,1.4,-"_s << true << none;
        QTest::newRow("five fields") << u"2024-01-05,1.5,1.6,1.7,1.4"_s << false << none;
        QTest::newRow("open empty") << u"2024-01-05,,1.6,1.7,1.4,2000"_s << false << none;
        QTest::newRow("high inf") << u"2024-01-05,1.5,1.6,inf,1.4,2000"_s << false << none;
        QTest::newRow("date with time") << u"2024-01-05 15:00,1.5,1.6,1.7,1.4,2000"_s << false << none;
        QTest::newRow("empty") << QString() << false << none;
    }

    void eastMoneyLine()
    {
        QFETCH(QString, line);
        QFETCH(bool, reads);
        QFETCH(OptionalNumber, volume);

        // This parser turns yyyy-MM-dd into Shanghai midnight, matching the expected timestamp
        // below.
        const MarketDateParser parser = makeDateFormatter(u"yyyy-MM-dd"_s, marketTimeZone(StockMarket::shanghai));
        const std::optional<KLinePoint> candle = parseEastMoneyKLineLine(line, parser);
        QCOMPARE(candle.has_value(), reads);
        if (reads)
            QCOMPARE(*candle, (KLinePoint{shanghaiMidnight(2024, 1, 5), 1.5, 1.6, 1.7, 1.4, volume}));
    }

    // The series symbol comes from data.code when present and from the resolved stock otherwise.
    // Year lines are kept as sent, not folded, and malformed lines are dropped. Fewer than two
    // candles, a nonzero rc or null data still give missingData.
    void eastMoneyReply_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<StockChartPeriod>("period");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<int>("candles");

        using namespace chartreplies;
        const QStringList days = eastMoneyKLineDays(QDate(2024, 1, 1), 180);
        QTest::newRow("days") << eastMoneyKLineBody(days, u"600519"_s) << StockChartPeriod::day << u"none"_s
                              << u"600519"_s << 180;
        QTest::newRow("no code: the resolved one")
            << eastMoneyKLineBody(days) << StockChartPeriod::day << u"none"_s << u"600519"_s << 180;
        QTest::newRow("years as sent") << eastMoneyKLineBody(
            {u"2022-12-30,1,2,3,0.5,100"_s, u"2023-12-29,2,3,4,1,200"_s, u"2024-12-31,3,4,5,2,"_s})
                                       << StockChartPeriod::year << u"none"_s << u"600519"_s << 3;
        // The empty-open line and the three-field line are dropped, leaving 2 of 4.
        QTest::newRow("bad lines skipped") << eastMoneyKLineBody(
            {u"2024-01-02,,2,3,1,5"_s, u"2024-01-03,1,2,3,1,5"_s, u"2024-01-04,1,2"_s, u"2024-01-05,1,2,3,1,5"_s})
                                           << StockChartPeriod::day << u"none"_s << u"600519"_s << 2;
        QTest::newRow("one candle") << eastMoneyKLineBody(days.first(1)) << StockChartPeriod::day << u"missingData"_s
                                    << QString() << 0;
        QTest::newRow("rc not 0") << eastMoneyKLineBody(days, std::nullopt, 100) << StockChartPeriod::day
                                  << u"missingData"_s << QString() << 0;
        QTest::newRow("data null") << QByteArray(R"({"rc":0,"data":null})") << StockChartPeriod::day << u"missingData"_s
                                   << QString() << 0;
        // A data object without klines, rc given as text and a top-level array are JSON decoding
        // errors, not missingData.
        QTest::newRow("klines missing") << QByteArray(R"({"rc":0,"data":{"code":"600519"}})") << StockChartPeriod::day
                                        << u"json:keyNotFound"_s << QString() << 0;
        QTest::newRow("rc as text") << QByteArray(R"({"rc":"0","data":null})") << StockChartPeriod::day
                                    << u"json:typeMismatch"_s << QString() << 0;
        QTest::newRow("top level array") << QByteArray("[1,2]") << StockChartPeriod::day << u"json:typeMismatch"_s
                                         << QString() << 0;
    }

    void eastMoneyReply()
    {
        QFETCH(QByteArray, body);
        QFETCH(StockChartPeriod, period);
        QFETCH(QString, error);
        QFETCH(QString, symbol);
        QFETCH(int, candles);

        KLineSeries series;
        QCOMPARE(errornames::thrownBy([&] { series = parseEastMoneyKLineReply(body, moutai(), period); }), error);
        if (error != u"none")
            return;
        QCOMPARE(series.symbol, symbol);
        QCOMPARE(series.period, period);
        QCOMPARE(series.points.size(), candles);
        QCOMPARE(series.source, QuoteSource::eastMoney);
    }
};

QTEST_GUILESS_MAIN(TestKLineReplies)
#include "tst_KLineReplies.moc"
