/*
 * Pins down the locale-aware text helpers with exact expected texts. They cover two-decimal
 * formatting that follows the default locale at each call, strict decimal parsing in a given
 * locale, and the first visible character for a monogram. They also cover digit filtering over all
 * of Unicode, time-of-day text and an abbreviated date format. cleanup() resets the default locale
 * to C after every test function, so one row's setDefault cannot leak into the next.
 */
#include "core/Formatting.h"

#include <QTest>

#include <optional>

// Registers std::optional<double> with the meta-type system so it can be a column type and come
// back through QFETCH; an empty optional marks an input that must be rejected.
Q_DECLARE_METATYPE(std::optional<double>)

class TestFormatting : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after each data row as well as each plain test, restoring the C locale the rows change
    // with setDefault.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void formatTwoDecimalsFollowsTheCurrentLocale_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");

        const QLocale c = QLocale::c();
        const QLocale us(QLocale::English, QLocale::UnitedStates);
        const QLocale china(QLocale::Chinese, QLocale::China);
        const QLocale germany(QLocale::German, QLocale::Germany);
        QTest::newRow("zero") << c << 0.0 << "0.00";
        QTest::newRow("minus a half") << c << -0.5 << "-0.50";
        QTest::newRow("whole number") << c << 7.0 << "7.00";
        QTest::newRow("many fraction digits") << c << 3.14159 << "3.14";
        // 9.999 rounds to two places and carries into the integer part, giving 10.00.
        QTest::newRow("rounds up") << c << 9.999 << "10.00";
        QTest::newRow("us grouping") << us << 1234.5 << "1,234.50";
        QTest::newRow("us millions") << us << -1234567.0 << "-1,234,567.00";
        // The Chinese locale groups and marks decimals as the US one does, unlike the German rows,
        // which swap point and comma.
        QTest::newRow("chinese grouping") << china << 1234.5 << "1,234.50";
        QTest::newRow("german separators") << germany << 1234.5 << "1.234,50";
        QTest::newRow("german small") << germany << -0.5 << "-0,50";
    }

    void formatTwoDecimalsFollowsTheCurrentLocale()
    {
        QFETCH(QLocale, locale);
        QFETCH(double, value);
        QFETCH(QString, expected);
        QLocale::setDefault(locale);
        QCOMPARE(formatTwoDecimals(value), expected);
    }

    // Only the default locale changes between the two calls, yet the separators differ, so the
    // helper must not keep a locale from an earlier call.
    void formatTwoDecimalsReadsTheLocaleAtEachCall()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(formatTwoDecimals(2.5), QStringLiteral("2,50"));
        QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
        QCOMPARE(formatTwoDecimals(2.5), QStringLiteral("2.50"));
    }

    void parseDecimalIsStrict_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<double>>("expected");

        const QLocale c = QLocale::c();
        const QLocale us(QLocale::English, QLocale::UnitedStates);
        const QLocale china(QLocale::Chinese, QLocale::China);
        const QLocale germany(QLocale::German, QLocale::Germany);
        // An empty optional is the expected result for every row that must be rejected.
        const std::optional<double> none;
        QTest::newRow("empty") << c << "" << none;
        QTest::newRow("blanks and line breaks") << c << " \t\n \r\n" << none;
        // Leading and trailing blanks, line breaks included, are trimmed before parsing; inner
        // blanks are not, as the "inner blank" row shows.
        QTest::newRow("trimmed") << c << "  12.5 \n" << std::optional<double>(12.5);
        QTest::newRow("negative") << c << "-3.25" << std::optional<double>(-3.25);
        QTest::newRow("integer") << china << "1800" << std::optional<double>(1800);
        QTest::newRow("trailing letters") << c << "12.5abc" << none;
        QTest::newRow("leading letters") << c << "abc12.5" << none;
        QTest::newRow("inner blank") << c << "12 5" << none;
        QTest::newRow("two points") << c << "1.2.3" << none;
        // Exponent notation is refused even when its value would fit in a double.
        QTest::newRow("exponent") << c << "1e5" << none;
        QTest::newRow("exponent that overflows") << c << "1e400" << none;
        // A 9 followed by 400 zeros has 401 digits, about 9e400, which is beyond the largest
        // double near 1.8e308, so parsing must fail rather than give infinity.
        QTest::newRow("too large to be finite") << c << QString(QString(u'9') + QString(400, u'0')) << none;
        QTest::newRow("infinity") << c << "inf" << none;
        QTest::newRow("not a number") << c << "nan" << none;
        // The given locale's group separators are accepted. In the US locale the comma groups; in
        // the German rows the point groups and the comma marks the decimals.
        QTest::newRow("us grouping") << us << "1,234.5" << std::optional<double>(1234.5);
        QTest::newRow("chinese point") << china << "12.5" << std::optional<double>(12.5);
        QTest::newRow("german comma") << germany << "12,5" << std::optional<double>(12.5);
        QTest::newRow("german grouping") << germany << "1.234,5" << std::optional<double>(1234.5);
        // Two decimal commas in German text make it no number at all.
        QTest::newRow("german text with two commas") << germany << "1,2,3" << none;
    }

    void parseDecimalIsStrict()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, text);
        QFETCH(std::optional<double>, expected);
        QCOMPARE(parseDecimal(text, locale), expected);
    }

    void monogramCharacter_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");

        // The name is trimmed of blanks and line breaks before its first character is taken. The
        // symbol is used only when the trimmed name is empty, and "?" only when both give nothing.
        QTest::newRow("chinese name, trimmed") << "600519" << QStringLiteral(" \n贵州茅台  ") << QStringLiteral("贵");
        QTest::newRow("empty name takes the symbol") << "AAPL"
                                                     << ""
                                                     << "A";
        QTest::newRow("blank name takes the symbol") << "AAPL"
                                                     << " \t"
                                                     << "A";
        QTest::newRow("case kept") << "aapl"
                                   << "apple"
                                   << "a";
        QTest::newRow("nothing at all") << ""
                                        << ""
                                        << "?";
        // Unlike the name, the symbol is not trimmed, so its leading blank is what comes back.
        QTest::newRow("symbol not trimmed") << " AAPL"
                                            << ""
                                            << " ";
        // The result is a whole grapheme, not one UTF-16 unit: a surrogate pair, a letter with its
        // combining accent and a zero-width-joined emoji sequence each come back complete.
        QTest::newRow("character beyond the basic plane") << "X" << QStringLiteral("𠀀字") << QStringLiteral("𠀀");
        QTest::newRow("combining accent") << "X" << QStringLiteral("e\u0301cole") << QStringLiteral("e\u0301");
        QTest::newRow("emoji sequence") << "X" << QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467 家")
                                        << QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");
    }

    void monogramCharacter()
    {
        QFETCH(QString, symbol);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        // The :: prefix is needed because this slot has the same name and would otherwise hide the
        // free function.
        QCOMPARE(::monogramCharacter(symbol, name), expected);
    }

    void digitsOnly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");

        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("no digits") << "abc-/"
                                   << "";
        QTest::newRow("hyphenated date") << "2024-05-06"
                                         << "20240506";
        QTest::newRow("eight digits") << "20240506"
                                      << "20240506";
        // Any Unicode decimal digit is kept as it stands, not converted to ASCII.
        QTest::newRow("arabic-indic digits") << QStringLiteral("٢٠-٢٤") << QStringLiteral("٢٠٢٤");
        QTest::newRow("full-width digits") << QStringLiteral("２０２４年") << QStringLiteral("２０２４");
        // Roman numerals and fractions are kept too, so the helper keeps numeric characters in
        // general, not only decimal digits.
        QTest::newRow("other numeric characters") << QStringLiteral("Ⅻ ½ x") << QStringLiteral("Ⅻ½");
        // A digit outside the basic plane takes two UTF-16 units, and both must be kept together.
        QTest::newRow("digit beyond the basic plane") << QStringLiteral("a𝟘b1") << QStringLiteral("𝟘1");
    }

    void digitsOnly()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(::digitsOnly(text), expected);
    }

    void timeOfDayHasHoursMinutesAndSecondsOnly_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("expected");
        const QTime afternoon(14, 5, 9);
        const QTime morning(9, 3, 7);
        // Hong Kong and Taiwan write the zone in brackets, Taiwan its day period as CLDR's "B".
        QTest::newRow("zh_CN") << QLocale(QLocale::Chinese, QLocale::China) << afternoon << "14:05:09";
        QTest::newRow("zh_CN morning") << QLocale(QLocale::Chinese, QLocale::China) << morning << "09:03:07";
        QTest::newRow("zh_HK") << QLocale(QLocale::Chinese, QLocale::HongKong) << afternoon << "下午2:05:09";
        QTest::newRow("zh_TW") << QLocale(QLocale::Chinese, QLocale::Taiwan) << afternoon << "下午2:05:09";
        QTest::newRow("zh_TW morning") << QLocale(QLocale::Chinese, QLocale::Taiwan) << morning << "上午9:03:07";
        QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates) << afternoon << "2:05:09 PM";
        QTest::newRow("en_US morning") << QLocale(QLocale::English, QLocale::UnitedStates) << morning << "9:03:07 AM";
        QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany) << afternoon << "14:05:09";
        QTest::newRow("de_DE morning") << QLocale(QLocale::German, QLocale::Germany) << morning << "09:03:07";
        // The expectation is built by the same locale with the 24-hour H:mm:ss pattern. The row
        // thus checks that only hour, minute and second remain, without hard-coding that locale's
        // digits.
        QTest::newRow("fa_IR (zone in parentheses)")
            << QLocale(QLocale::Persian, QLocale::Iran) << afternoon
            << QLocale(QLocale::Persian, QLocale::Iran).toString(afternoon, QStringLiteral("H:mm:ss"));
    }

    void timeOfDayHasHoursMinutesAndSecondsOnly()
    {
        QFETCH(QLocale, locale);
        QFETCH(QTime, time);
        QFETCH(QString, expected);
        const QString text = timeOfDayText(time, locale);
        QCOMPARE(text, expected);
        // Whatever the locale, the result has no leading or trailing blank and no double blank
        // anywhere.
        QCOMPARE(text, text.trimmed());
        QVERIFY(!text.contains(QStringLiteral("  ")));
    }

    void abbreviatedDateDropsTheWeekdayAndShortensTheMonth_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zh_CN") << QLocale(QLocale::Chinese, QLocale::China) << "2024年5月6日";
        QTest::newRow("zh_TW") << QLocale(QLocale::Chinese, QLocale::Taiwan) << "2024年5月6日";
        QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates) << "May 6, 2024";
        QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany) << "6. Mai 2024";
    }

    void abbreviatedDateDropsTheWeekdayAndShortensTheMonth()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, expected);
        // abbreviatedDateFormat returns a pattern, not text; it is applied through the same locale
        // here, so the month name comes out in that locale's language.
        QCOMPARE(locale.toString(QDate(2024, 5, 6), abbreviatedDateFormat(locale)), expected);
    }
};

QTEST_GUILESS_MAIN(TestFormatting)
#include "tst_Formatting.moc"
