/*
 * Checks that parseServiceNumber accepts text only when the whole of it is one finite number with
 * an ASCII dot for decimals, and otherwise returns nothing. Signs, exponents, hexadecimal floats
 * and bare leading or trailing dots are accepted. White space, commas, trailing text, non-ASCII
 * digits, NaN, infinity and overflow are rejected.
 */
#include "marketdata/parsing/ServiceNumber.h"

#include <QTest>

using OptionalNumber = std::optional<double>;
// Lets std::optional<double> be a data column.
Q_DECLARE_METATYPE(OptionalNumber)

class TestServiceNumber : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsWholeTextOnly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<OptionalNumber>("expected");
        const OptionalNumber none;
        QTest::newRow("plain") << "1700.50" << OptionalNumber(1700.5);
        QTest::newRow("negative") << "-3.2" << OptionalNumber(-3.2);
        QTest::newRow("plus sign") << "+7" << OptionalNumber(7);
        QTest::newRow("exponent") << "1.5e3" << OptionalNumber(1500);
        QTest::newRow("leading dot") << ".5" << OptionalNumber(0.5);
        QTest::newRow("trailing dot") << "5." << OptionalNumber(5);
        // A hexadecimal float: 0x1p4 is 1 times 2 to the 4th, which is 16.
        QTest::newRow("hexadecimal") << "0x1p4" << OptionalNumber(16);
        // Underflow is accepted as zero, unlike overflow at the end of the table, which is
        // rejected.
        QTest::newRow("tiny underflow") << "1e-400" << OptionalNumber(0);
        QTest::newRow("empty") << "" << none;
        QTest::newRow("leading space") << " 12.3" << none;
        QTest::newRow("leading tab") << "\t12.3" << none;
        QTest::newRow("leading newline") << "\n12.3" << none;
        QTest::newRow("trailing space") << "12.3 " << none;
        QTest::newRow("trailing text") << "12.3abc" << none;
        QTest::newRow("comma decimal") << "12,3" << none;
        QTest::newRow("dash") << "-" << none;
        QTest::newRow("dashes") << "--" << none;
        QTest::newRow("full-width digits") << QStringLiteral("１２") << none;
        // The literal is split because "\05" would otherwise be read as one octal escape; the
        // explicit length 4 keeps the nul inside the string.
        QTest::newRow("embedded nul") << QString::fromUtf8("12\0"
                                                           "5",
                                                           4)
                                      << none;
        // No spelling of NaN or infinity is accepted.
        QTest::newRow("nan") << "nan" << none;
        QTest::newRow("NAN") << "NAN" << none;
        QTest::newRow("inf") << "inf" << none;
        QTest::newRow("negative infinity") << "-Infinity" << none;
        QTest::newRow("overflow") << "1e999" << none;
    }

    void readsWholeTextOnly()
    {
        QFETCH(QString, text);
        QFETCH(OptionalNumber, expected);
        // QCOMPARE on the optionals checks both that a number is present and that it is equal.
        QCOMPARE(parseServiceNumber(text), expected);
    }
};

QTEST_GUILESS_MAIN(TestServiceNumber)
#include "tst_ServiceNumber.moc"
