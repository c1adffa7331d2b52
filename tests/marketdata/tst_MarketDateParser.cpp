/*
 * Checks that a parser made by makeDateFormatter reads text in a pattern as a wall-clock time in
 * the given zone and returns the matching instant. It returns nothing when the text does not fit
 * the pattern exactly or names a date or time that cannot exist. The data-driven test covers
 * zones, daylight saving, date-only patterns and rejected inputs. A second test shows the default
 * locale has no effect on the result.
 */
#include "marketdata/parsing/MarketDateParser.h"

#include <QTest>

class TestMarketDateParser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parsesPatterns_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("utc"); // ISO text in UTC, empty when nothing parses

        const QByteArray sh("Asia/Shanghai");
        const QByteArray ny("America/New_York");
        // Shanghai is UTC+8 all year, so 09:31 there is 01:31 UTC.
        QTest::newRow("minute in Shanghai") << "yyyyMMdd HHmm" << sh << "20240105 0931"
                                            << "2024-01-05T01:31:00Z";
        // New York in January is UTC-5: 09:31 plus five hours is 14:31 UTC.
        QTest::newRow("minute in New York, winter") << "yyyy-MM-dd HH:mm" << ny << "2024-01-05 09:31"
                                                    << "2024-01-05T14:31:00Z";
        // In July daylight saving makes New York UTC-4, so the same wall time is 13:31 UTC.
        QTest::newRow("minute in New York, summer") << "yyyy-MM-dd HH:mm" << ny << "2024-07-05 09:31"
                                                    << "2024-07-05T13:31:00Z";
        // A pattern with no time fields gives local midnight, which in Shanghai is 16:00 UTC of
        // the day before.
        QTest::newRow("date only is midnight") << "yyyy-MM-dd" << sh << "2023-12-29"
                                               << "2023-12-28T16:00:00Z";
        QTest::newRow("leap day") << "yyyy-MM-dd" << sh << "2024-02-29"
                                  << "2024-02-28T16:00:00Z";
        // Fields out of range give nothing rather than rolling over into the next day, month or
        // hour.
        QTest::newRow("no leap day") << "yyyy-MM-dd" << sh << "2023-02-29"
                                     << "";
        QTest::newRow("month 13") << "yyyy-MM-dd" << sh << "2023-13-01"
                                  << "";
        QTest::newRow("hour 24") << "yyyyMMdd HHmm" << sh << "20240105 2400"
                                 << "";
        QTest::newRow("minute 60") << "yyyyMMdd HHmm" << sh << "20240105 0960"
                                   << "";
        // Each numeric field must have its full width, so a one-digit month fails.
        QTest::newRow("short field") << "yyyy-MM-dd" << sh << "2024-1-05"
                                     << "";
        QTest::newRow("wrong separator") << "yyyy-MM-dd" << sh << "2024/01/05"
                                         << "";
        // The whole text must match, and white space at either end is not trimmed.
        QTest::newRow("trailing text") << "yyyy-MM-dd" << sh << "2024-01-05 "
                                       << "";
        QTest::newRow("leading space") << "yyyy-MM-dd" << sh << " 2024-01-05"
                                       << "";
        QTest::newRow("sign in a field") << "yyyy-MM-dd" << sh << "2024-+1-05"
                                         << "";
        // Only ASCII digits are read as digits.
        QTest::newRow("full-width digits") << "yyyy-MM-dd" << sh << QString::fromUtf8("２０２４-01-05") << "";
        QTest::newRow("empty") << "yyyy-MM-dd" << sh << ""
                               << "";
    }

    void parsesPatterns()
    {
        QFETCH(QString, pattern);
        QFETCH(QByteArray, zone);
        QFETCH(QString, text);
        QFETCH(QString, utc);

        const MarketDateParser parser = makeDateFormatter(pattern, QTimeZone(zone));
        const std::optional<QDateTime> instant = parser.parse(text);
        // An empty utc column means no instant may come back; on failure the message shows the
        // instant that was wrongly parsed.
        if (utc.isEmpty()) {
            QVERIFY2(!instant, qPrintable(instant ? instant->toString(Qt::ISODate) : QString()));
            return;
        }
        QVERIFY(instant.has_value());
        // Comparing in UTC makes the check independent of the zone the returned instant carries.
        QCOMPARE(instant->toUTC().toString(Qt::ISODate), utc);
    }

    void ignoresTheUsersLocale()
    {
        // A default-constructed QLocale copies the current default, and it is restored before any
        // check so that a failing check cannot leave the Arabic locale set for later tests.
        const QLocale saved;
        // If the parser read through the default locale, this locale would change how the digits
        // and fields are read.
        QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
        const std::optional<QDateTime> instant =
            makeDateFormatter(QStringLiteral("yyyy-MM-dd"), marketTimeZone(StockMarket::shanghai)).parse(u"2024-01-05");
        QLocale::setDefault(saved);
        QVERIFY(instant.has_value());
        QCOMPARE(instant->date(), QDate(2024, 1, 5));
    }
};

QTEST_GUILESS_MAIN(TestMarketDateParser)
#include "tst_MarketDateParser.moc"
