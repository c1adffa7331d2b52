/*
 * Checks the three quote texts over one data table, all following the default locale. Price has
 * two decimals, change carries a sign, and percent carries a sign and a percent mark. A missing,
 * NaN or infinite value gives each text its own placeholder instead of a number.
 */
#include "core/QuoteTexts.h"

#include <QTest>

#include <cmath>
#include <limits>
#include <optional>

// Lets the value column hold an optional, where an empty one is the missing-quote row.
Q_DECLARE_METATYPE(std::optional<double>)

class TestQuoteTexts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void valuesAndPlaceholders_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<std::optional<double>>("value");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("percent");

        const QLocale c = QLocale::c();
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double infinity = std::numeric_limits<double>::infinity();
        // A rise gets an explicit plus sign in change and percent but not in price, and 1.234
        // rounds to 1.23.
        QTest::newRow("rise") << c << std::optional(1.234) << "1.23"
                              << "+1.23"
                              << "+1.23%";
        QTest::newRow("fall") << c << std::optional(-0.5) << "-0.50"
                              << "-0.50"
                              << "-0.50%";
        // Zero takes no sign at all.
        QTest::newRow("flat") << c << std::optional(0.0) << "0.00"
                              << "0.00"
                              << "0.00%";
        QTest::newRow("locale's separators")
            << QLocale(QLocale::German, QLocale::Germany) << std::optional(1234.5) << "1.234,50"
            << "+1.234,50"
            << "+1.234,50%";
        QTest::newRow("missing") << c << std::optional<double>() << "--.--"
                                 << "--"
                                 << "--%";
        QTest::newRow("not a number") << c << std::optional(nan) << "--.--"
                                      << "--"
                                      << "--%";
        // Negative infinity falls back to the placeholders, as NaN does.
        QTest::newRow("infinite") << c << std::optional(-infinity) << "--.--"
                                  << "--"
                                  << "--%";
    }

    void valuesAndPlaceholders()
    {
        QFETCH(QLocale, locale);
        QFETCH(std::optional<double>, value);
        QFETCH(QString, price);
        QFETCH(QString, change);
        QFETCH(QString, percent);
        // The helpers take no locale, so each row's locale is made the default, and cleanup() puts
        // C back afterwards.
        QLocale::setDefault(locale);
        QCOMPARE(quotetexts::priceText(value), price);
        QCOMPARE(quotetexts::changeText(value), change);
        QCOMPARE(quotetexts::percentText(value), percent);
    }
};

QTEST_GUILESS_MAIN(TestQuoteTexts)
#include "tst_QuoteTexts.moc"
