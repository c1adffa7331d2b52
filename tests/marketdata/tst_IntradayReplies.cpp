/*
 * Table-driven tests of the two intraday parsers: single Tencent minute lines, single East Money
 * trend lines, and whole replies from each service. Line rows give an expected UTC time, or an
 * empty one when the line must yield no point. Reply rows give the name of the error thrown, with
 * "none" for success, and only successful rows go on to check points, previous close, symbol and
 * source. Times are read in the market's own zone, so Shanghai's 09:31 becomes 01:31 UTC. Together
 * the rows pin down which input each parser skips, which empties a reply and which counts as a
 * JSON fault.
 */
#include "marketdata/eastmoney/EastMoneyTrendReply.h"
#include "marketdata/tencent/TencentMinuteReply.h"

#include "support/ChartReplyBodies.h"
#include "support/ChartReplyFixtures.h"
#include "support/ErrorNames.h"

#include <QTest>

using namespace Qt::StringLiterals;
using OptionalNumber = std::optional<double>;
// Registered so an optional previous close can sit in a data column. An empty value means the
// reply gave none.
Q_DECLARE_METATYPE(OptionalNumber)

namespace {

using chartreplies::moutai;
using chartreplies::utcText;

/// Checks a parsed minute against a row of the line tables: an empty `utc` means no minute.
void compareMinute(const std::optional<IntradayPoint> &point, const QString &utc, double price)
{
    // An expected no-point returns early, so the point is never dereferenced.
    if (utc.isEmpty()) {
        QVERIFY(!point);
        return;
    }
    QVERIFY(point.has_value());
    QCOMPARE(utcText(point->timestamp), utc);
    QCOMPARE(point->price, price);
}

} // namespace

class TestIntradayReplies : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tencentLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("tradingDate");
        QTest::addColumn<QString>("utc"); // empty: no point
        QTest::addColumn<double>("price");

        // A Tencent line is a time and a price separated by whitespace. Only the first two pieces
        // matter, so the volume and amount after them are ignored.
        const QString date = u"20240105"_s;
        // 0931 on 20240105 in Shanghai (UTC+8) is 2024-01-05T01:31:00Z.
        QTest::newRow("single spaces") << u"0931 1702.50 1234 210000.00"_s << date << u"2024-01-05T01:31:00Z"_s
                                       << 1702.5;
        QTest::newRow("tabs") << u"0931\t1702.50\t1234"_s << date << u"2024-01-05T01:31:00Z"_s << 1702.5;
        QTest::newRow("several spaces and padding")
            << u"  0931    1702.50  "_s << date << u"2024-01-05T01:31:00Z"_s << 1702.5;
        // 1500 local is 07:00 UTC, the same eight-hour shift.
        QTest::newRow("time and price only") << u"1500 9.5"_s << date << u"2024-01-05T07:00:00Z"_s << 9.5;
        // Only the first four characters of the time piece are read, so 093100 gives 09:31.
        QTest::newRow("longer time piece reads its first four")
            << u"093100 9.5"_s << date << u"2024-01-05T01:31:00Z"_s << 9.5;
        // Every row from here on yields no point: a short time, a price that is not a finite
        // number with a dot, too few pieces, an impossible minute, a combining mark after the
        // time, or a trading date that is not eight characters long or not a real date.
        QTest::newRow("time of three characters") << u"931 9.5"_s << date << QString() << 0.0;
        QTest::newRow("price not a number") << u"0931 --"_s << date << QString() << 0.0;
        QTest::newRow("price with a comma") << u"0931 9,5"_s << date << QString() << 0.0;
        QTest::newRow("price nan") << u"0931 nan"_s << date << QString() << 0.0;
        QTest::newRow("price inf") << u"0931 inf"_s << date << QString() << 0.0;
        QTest::newRow("one piece") << u"0931"_s << date << QString() << 0.0;
        QTest::newRow("empty") << QString() << date << QString() << 0.0;
        QTest::newRow("no such minute") << u"0975 9.5"_s << date << QString() << 0.0;
        QTest::newRow("combining mark on the fourth character") << u"0931\u0301 9.5"_s << date << QString() << 0.0;
        QTest::newRow("trading date of seven characters") << u"0931 9.5"_s << u"2024015"_s << QString() << 0.0;
        QTest::newRow("trading date of nine characters") << u"0931 9.5"_s << u"202401050"_s << QString() << 0.0;
        QTest::newRow("trading date not a date") << u"0931 9.5"_s << u"20241305"_s << QString() << 0.0;
    }

    void tencentLine()
    {
        QFETCH(QString, line);
        QFETCH(QString, tradingDate);
        QFETCH(QString, utc);
        QFETCH(double, price);

        // The format expects an eight-character date and a four-character time, read in Shanghai's
        // zone.
        const MarketDateParser parser = makeDateFormatter(u"yyyyMMdd HHmm"_s, marketTimeZone(StockMarket::shanghai));
        compareMinute(parseTencentMinuteLine(line, tradingDate, parser), utc, price);
    }

    void tencentReply_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("points");
        QTest::addColumn<OptionalNumber>("previousClose");

        using namespace chartreplies;
        const QString sh = u"sh600519"_s;
        const QString date = u"20240105"_s;
        // The quote list carries the previous close at index 4, 1688.00, which the full-day row
        // expects as 1688.0.
        const QStringList lines = tencentMinuteLines(240);
        const QStringList quote{u"1"_s, u"贵州茅台"_s, u"600519"_s, u"1702.50"_s, u"1688.00"_s, u"1690.00"_s};
        const OptionalNumber none;

        QTest::newRow("full day") << tencentMinuteBody(sh, date, lines, tencentQt(sh, quote)) << u"none"_s << 240
                                  << OptionalNumber(1688.0);
        // With no qt, or an unusable one (null, only four fields, "--" at index 4, or keyed by
        // another symbol), the series still parses and only previousClose stays empty.
        QTest::newRow("no qt") << tencentMinuteBody(sh, date, lines) << u"none"_s << 240 << none;
        QTest::newRow("qt null") << QByteArray(
            R"({"code":0,"data":{"sh600519":{"data":{"data":["0930 1.0","0931 1.1"],"date":"20240105"},"qt":null}}})")
                                 << u"none"_s << 2 << none;
        QTest::newRow("qt of four fields")
            << tencentMinuteBody(sh, date, lines, tencentQt(sh, quote.first(4))) << u"none"_s << 240 << none;
        QTest::newRow("qt previous close not a number")
            << tencentMinuteBody(sh, date, lines, tencentQt(sh, {u"1"_s, u"a"_s, u"b"_s, u"c"_s, u"--"_s})) << u"none"_s
            << 240 << none;
        QTest::newRow("qt without the symbol")
            << tencentMinuteBody(sh, date, lines, tencentQt(u"sz000001"_s, quote)) << u"none"_s << 240 << none;
        // Bad lines are dropped one by one: of the four, 093 and x fail, which leaves 2 points.
        QTest::newRow("malformed lines skipped")
            << tencentMinuteBody(sh, date, {u"0930 1.0"_s, u"093 1.1"_s, u"0932 x"_s, u"0933 1.3"_s}) << u"none"_s << 2
            << none;
        // The rows expect missingData for one readable point but success for two, as in the
        // qt-null row.
        QTest::newRow("one good line") << tencentMinuteBody(sh, date, {u"0930 1.0"_s, u"bad"_s}) << u"missingData"_s
                                       << 0 << none;
        QTest::newRow("no lines") << tencentMinuteBody(sh, date, {}) << u"missingData"_s << 0 << none;
        // A bad trading date spoils every line, so no points remain and the reply is missingData,
        // not a JSON error.
        QTest::newRow("trading date of seven characters")
            << tencentMinuteBody(sh, u"2024015"_s, lines) << u"missingData"_s << 0 << none;
        QTest::newRow("trading date with a combining mark")
            << tencentMinuteBody(sh, u"2024010\u03015"_s, lines) << u"missingData"_s << 0 << none;
        // A date of 100,008 characters against 2000 lines still ends in missingData.
        QTest::newRow("trading date of a hundred thousand characters")
            << tencentMinuteBody(sh, date + QString(100000, u'5'), tencentMinuteLines(2000)) << u"missingData"_s << 0
            << none;
        // A nonzero code, or no entry for the stock's own symbol, also gives missingData.
        QTest::newRow("code not 0") << tencentMinuteBody(sh, date, lines, std::nullopt, -1) << u"missingData"_s << 0
                                    << none;
        QTest::newRow("other symbol only")
            << tencentMinuteBody(u"sz000001"_s, date, lines) << u"missingData"_s << 0 << none;
        QTest::newRow("empty data") << QByteArray(R"({"code":0,"data":{}})") << u"missingData"_s << 0 << none;
        // Shape faults in the JSON are thrown as json: errors instead. A qt list of numbers is a
        // type mismatch.
        QTest::newRow("qt value not a list of texts")
            << tencentMinuteBody(sh, date, lines, QJsonObject{{sh, QJsonArray{1, 2}}}) << u"json:typeMismatch"_s << 0
            << none;
        // Here prec sits beside sh600519 inside data, and its text value is not an object. The
        // whole reply fails even though the stock's own entry is fine.
        QTest::newRow("data entry not an item") << QByteArray(
            R"({"code":0,"data":{"sh600519":{"data":{"data":["0930 1.0","0931 1.1"],"date":"20240105"}},"prec":"1.0"}})")
                                                << u"json:typeMismatch"_s << 0 << none;
        QTest::newRow("date missing") << QByteArray(R"({"code":0,"data":{"sh600519":{"data":{"data":[]}}}})")
                                      << u"json:keyNotFound"_s << 0 << none;
        // A null list is valueNotFound, distinct from the keyNotFound of an absent date.
        QTest::newRow("lines null") << QByteArray(
            R"({"code":0,"data":{"sh600519":{"data":{"data":null,"date":"20240105"}}}})")
                                    << u"json:valueNotFound"_s << 0 << none;
        QTest::newRow("code missing") << QByteArray(R"({"data":{}})") << u"json:keyNotFound"_s << 0 << none;
        QTest::newRow("code as text") << QByteArray(R"({"code":"0","data":{}})") << u"json:typeMismatch"_s << 0 << none;
        // A fractional code is a number but not an integer, so it is dataCorrupted, not
        // typeMismatch.
        QTest::newRow("code fractional") << QByteArray(R"({"code":0.5,"data":{}})") << u"json:dataCorrupted"_s << 0
                                         << none;
        QTest::newRow("not JSON") << QByteArray("v_sh600519=\"1~贵州茅台\";") << u"json:dataCorrupted"_s << 0 << none;
        // Cutting off the last ten bytes leaves unbalanced JSON.
        QTest::newRow("truncated JSON") << tencentMinuteBody(sh, date, lines).chopped(10) << u"json:dataCorrupted"_s
                                        << 0 << none;
    }

    void tencentReply()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        QFETCH(int, points);
        QFETCH(OptionalNumber, previousClose);

        IntradaySeries series;
        // thrownBy runs the parse and names the error it throws, or "none". When the parse throws,
        // the assignment never happens and series stays default.
        QCOMPARE(errornames::thrownBy([&] { series = parseTencentMinuteReply(body, moutai()); }), error);
        if (error != u"none")
            return;
        QCOMPARE(series.points.size(), points);
        QCOMPARE(series.previousClose, previousClose);
        // The series carries the plain code, not the sh-prefixed key of the reply.
        QCOMPARE(series.symbol, u"600519"_s);
        QCOMPARE(series.source, QuoteSource::tencent);
    }

    void tencentSeriesKeepsDateAndOrder()
    {
        const QByteArray body =
            chartreplies::tencentMinuteBody(u"sh600519"_s, u"20240105"_s, chartreplies::tencentMinuteLines(3));
        const IntradaySeries series = parseTencentMinuteReply(body, moutai());
        QCOMPARE(series.tradingDate, u"20240105"_s);
        // The fixture lines start at 09:30 Shanghai time (01:30 UTC) at 10.0 and rise by 0.01 a
        // minute. The points must keep that date and order.
        const QList<IntradayPoint> expected{
            {QDateTime(QDate(2024, 1, 5), QTime(1, 30), Qt::UTC), 10.0},
            {QDateTime(QDate(2024, 1, 5), QTime(1, 31), Qt::UTC), 10.01},
            {QDateTime(QDate(2024, 1, 5), QTime(1, 32), Qt::UTC), 10.02},
        };
        QCOMPARE(series.points, expected);
    }

    void minutesReadInTheMarketsZone_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("firstUtc");
        // January is outside daylight saving in New York (UTC-5), so a 09:30 first minute is
        // 14:30Z. At UTC+8 the same minute is 01:30Z.
        QTest::newRow("united states: New York") << u"AAPL"_s << u"2024-01-05T14:30:00Z"_s;
        QTest::newRow("hong kong: Shanghai") << u"00700"_s << u"2024-01-05T01:30:00Z"_s;
    }

    void minutesReadInTheMarketsZone()
    {
        QFETCH(QString, input);
        QFETCH(QString, firstUtc);
        // The resolved code supplies the Tencent symbol for the body and the market whose zone
        // both parsers must use.
        const ResolvedStockCode code = resolveStockCode(input);
        const QStringList lines = chartreplies::tencentMinuteLines(2);

        const IntradaySeries tencent =
            parseTencentMinuteReply(chartreplies::tencentMinuteBody(code.tencentSymbol, u"20240105"_s, lines), code);
        QCOMPARE(utcText(tencent.points.first().timestamp), firstUtc);

        // East Money's trend lines for the same day must land on the same first instant as
        // Tencent's.
        const IntradaySeries eastMoney = parseEastMoneyTrendReply(
            chartreplies::eastMoneyTrendBody(chartreplies::eastMoneyTrendLines(u"2024-01-05"_s, 2)), code);
        QCOMPARE(utcText(eastMoney.points.first().timestamp), firstUtc);
    }

    void eastMoneyLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("utc"); // empty: no point
        QTest::addColumn<double>("price");

        // East Money lines are comma-separated with the minute first. The price is the third
        // field, 1702.50 here, not the first.
        QTest::newRow("full line") << u"2024-01-05 09:31,1700.00,1702.50,1703.00,1699.00,1234,210000.0,1701.2"_s
                                   << u"2024-01-05T01:31:00Z"_s << 1702.5;
        // Three fields are the fewest that yield a point.
        QTest::newRow("three fields") << u"2024-01-05 09:31,1,2"_s << u"2024-01-05T01:31:00Z"_s << 2.0;
        QTest::newRow("two fields") << u"2024-01-05 09:31,1"_s << QString() << 0.0;
        // The third field must be a plain number: empty, nan or a leading space all fail.
        QTest::newRow("third field empty") << u"2024-01-05 09:31,1,,3"_s << QString() << 0.0;
        QTest::newRow("third field nan") << u"2024-01-05 09:31,1,nan,3"_s << QString() << 0.0;
        QTest::newRow("third field padded") << u"2024-01-05 09:31,1, 2,3"_s << QString() << 0.0;
        // The minute must match yyyy-MM-dd HH:mm exactly, so a bare date or Tencent's yyyyMMdd
        // HHmm fails.
        QTest::newRow("date without time") << u"2024-01-05,1,2,3"_s << QString() << 0.0;
        QTest::newRow("Tencent's form") << u"20240105 0931,1,2,3"_s << QString() << 0.0;
        QTest::newRow("empty") << QString() << QString() << 0.0;
    }

    void eastMoneyLine()
    {
        QFETCH(QString, line);
        QFETCH(QString, utc);
        QFETCH(double, price);

        const MarketDateParser parser = makeDateFormatter(u"yyyy-MM-dd HH:mm"_s, marketTimeZone(StockMarket::shanghai));
        compareMinute(parseEastMoneyTrendLine(line, parser), utc, price);
    }

    void eastMoneyReply_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("tradingDate");
        QTest::addColumn<int>("points");
        QTest::addColumn<OptionalNumber>("previousClose");

        using namespace chartreplies;
        // 241 lines for 2024-01-05. The full-day row expects every one of them and takes preClose
        // 1688.0 as the previous close.
        const QStringList lines = eastMoneyTrendLines(u"2024-01-05"_s, 241);
        const OptionalNumber none;

        QTest::newRow("full day") << eastMoneyTrendBody(lines, u"600519"_s, 1688.0) << u"none"_s << u"600519"_s
                                  << u"2024-01-05"_s << 241 << OptionalNumber(1688.0);
        // The symbol comes from data.code when present, even if it differs from the requested
        // stock. When code is absent, the resolved code is used.
        QTest::newRow("service's own code")
            << eastMoneyTrendBody(lines, u"600000"_s) << u"none"_s << u"600000"_s << u"2024-01-05"_s << 241 << none;
        QTest::newRow("no code: the resolved one")
            << eastMoneyTrendBody(lines) << u"none"_s << u"600519"_s << u"2024-01-05"_s << 241 << none;
        // The trading date is the first ten characters of the first line, whether or not that line
        // parses. 2024-01-04 junk gives 2024-01-04 but adds no point, and x,1, shorter than ten,
        // is kept whole.
        QTest::newRow("date of an unreadable first line")
            << eastMoneyTrendBody(QStringList{u"2024-01-04 junk"_s} + lines.first(2)) << u"none"_s << u"600519"_s
            << u"2024-01-04"_s << 2 << none;
        QTest::newRow("first line shorter than a date") << eastMoneyTrendBody(QStringList{u"x,1"_s} + lines.first(2))
                                                        << u"none"_s << u"600519"_s << u"x,1"_s << 2 << none;
        // Again a single good point is missingData, since the second line has an empty price.
        QTest::newRow("one good line") << eastMoneyTrendBody(lines.first(1) + QStringList{u"2024-01-05 09:31,1,,2"_s})
                                       << u"missingData"_s << QString() << QString() << 0 << none;
        QTest::newRow("no lines") << eastMoneyTrendBody({}) << u"missingData"_s << QString() << QString() << 0 << none;
        // A nonzero rc is missingData as long as it reads as a whole 64-bit number.
        QTest::newRow("rc not 0") << eastMoneyTrendBody(lines, std::nullopt, std::nullopt, 102) << u"missingData"_s
                                  << QString() << QString() << 0 << none;
        // The largest 64-bit value is still a valid nonzero rc.
        QTest::newRow("rc the largest 64-bit integer") << QByteArray(R"({"rc":9223372036854775807,"data":null})")
                                                       << u"missingData"_s << QString() << QString() << 0 << none;
        // An rc that is fractional or outside the 64-bit range is dataCorrupted.
        QTest::newRow("rc fractional") << QByteArray(R"({"rc":0.5,"data":null})") << u"json:dataCorrupted"_s
                                       << QString() << QString() << 0 << none;
        QTest::newRow("rc one above the smallest 64-bit integer")
            << QByteArray(R"({"rc":-9223372036854775807,"data":null})") << u"missingData"_s << QString() << QString()
            << 0 << none;
        // Qt reads anything below it as the smallest one itself, so that one cannot be trusted.
        QTest::newRow("rc the smallest 64-bit integer")
            << QByteArray(R"({"rc":-9223372036854775808,"data":null})") << u"json:dataCorrupted"_s << QString()
            << QString() << 0 << none;
        // 1e19 is above 2^63-1, about 9.22e18.
        QTest::newRow("rc beyond 64 bits") << QByteArray(R"({"rc":1e19,"data":null})") << u"json:dataCorrupted"_s
                                           << QString() << QString() << 0 << none;
        QTest::newRow("rc one past the largest 64-bit integer")
            << QByteArray(R"({"rc":9223372036854775808,"data":null})") << u"json:dataCorrupted"_s << QString()
            << QString() << 0 << none;
        QTest::newRow("rc one below the smallest 64-bit integer")
            << QByteArray(R"({"rc":-9223372036854775809,"data":null})") << u"json:dataCorrupted"_s << QString()
            << QString() << 0 << none;
        // With rc 0, a null or absent data is missingData, not a JSON fault.
        QTest::newRow("data null") << QByteArray(R"({"rc":0,"rt":10,"data":null})") << u"missingData"_s << QString()
                                   << QString() << 0 << none;
        QTest::newRow("data missing") << QByteArray(R"({"rc":0})") << u"missingData"_s << QString() << QString() << 0
                                      << none;
        // Fields inside data must have their expected types: preClose a number, code a text, and
        // each trend a text.
        QTest::newRow("preClose as text") << QByteArray(R"({"rc":0,"data":{"preClose":"1688","trends":[]}})")
                                          << u"json:typeMismatch"_s << QString() << QString() << 0 << none;
        QTest::newRow("code as number") << QByteArray(R"({"rc":0,"data":{"code":600519,"trends":[]}})")
                                        << u"json:typeMismatch"_s << QString() << QString() << 0 << none;
        // trends is required once data is present.
        QTest::newRow("trends missing") << QByteArray(R"({"rc":0,"data":{"code":"600519"}})") << u"json:keyNotFound"_s
                                        << QString() << QString() << 0 << none;
        QTest::newRow("trend not a text") << QByteArray(R"({"rc":0,"data":{"trends":["2024-01-05 09:30,1,2",3]}})")
                                          << u"json:typeMismatch"_s << QString() << QString() << 0 << none;
        // rc itself is required, unlike data.
        QTest::newRow("rc missing") << QByteArray(R"({"data":null})") << u"json:keyNotFound"_s << QString() << QString()
                                    << 0 << none;
        QTest::newRow("not JSON") << QByteArray("<html>busy</html>") << u"json:dataCorrupted"_s << QString()
                                  << QString() << 0 << none;
    }

    void eastMoneyReply()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        QFETCH(QString, symbol);
        QFETCH(QString, tradingDate);
        QFETCH(int, points);
        QFETCH(OptionalNumber, previousClose);

        IntradaySeries series;
        // Same check as tencentReply: the comparisons beyond the error name run only on success.
        QCOMPARE(errornames::thrownBy([&] { series = parseEastMoneyTrendReply(body, moutai()); }), error);
        if (error != u"none")
            return;
        QCOMPARE(series.symbol, symbol);
        QCOMPARE(series.tradingDate, tradingDate);
        QCOMPARE(series.points.size(), points);
        QCOMPARE(series.previousClose, previousClose);
        QCOMPARE(series.source, QuoteSource::eastMoney);
    }
};

QTEST_GUILESS_MAIN(TestIntradayReplies)
#include "tst_IntradayReplies.moc"
