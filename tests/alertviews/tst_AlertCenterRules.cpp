/*
 * Tests the alert centre's rule helpers: how sortedAlertRules orders rules, which status text and
 * tone alertRuleStatusText and alertRuleTone give for each mix of master switch, enabled flag and
 * firing time, and how alertTriggerTimeText writes a firing time per locale. Every rule comes from
 * ruleCreatedAt, with fresh ids and a priceAbove condition at threshold 10, so only its creation
 * time, enabled flag and firing time vary. initTestCase sets the time zone to UTC before the test
 * functions run, so local-time output matches the fixed expected strings.
 */
#include "alertviews/AlertRuleStatus.h"

#include "marketdata/records/ReferenceDate.h"

#include <QTest>

#include <cstdlib>
#include <ctime>

namespace {

/// Seconds since 2001 of a UTC time on 5 March 2024.
double at(int hour, int minute = 0)
{
    return referencedate::secondsFrom(QDateTime(QDate(2024, 3, 5), QTime(hour, minute), Qt::UTC));
}

StockAlertRule ruleCreatedAt(double createdAt, bool enabled, std::optional<double> triggeredAt = std::nullopt)
{
    return StockAlertRule{QUuid::createUuid(), QUuid::createUuid(), StockAlertCondition::priceAbove, 10, enabled,
                          createdAt,           triggeredAt};
}

} // namespace

class TestAlertCenterRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Firing times are shown in the computer's time zone.
        qputenv("TZ", "UTC");
        // tzset makes the C library read TZ again after qputenv; without it, local-time conversion
        // could keep the previous zone.
        tzset();
    }

    void enabledFirstThenNewestFirst_data()
    {
        QTest::addColumn<QList<StockAlertRule>>("stored");
        QTest::addColumn<QList<int>>("expected"); // indexes into `stored`

        // Enabled rules 12:00 (index 2) and 10:00 (index 0) come before the disabled 11:00 rule
        // (index 1), so newest-first ordering applies only within each enabled group.
        QTest::newRow("10:00 on, 11:00 off, 12:00 on")
            << QList<StockAlertRule>{ruleCreatedAt(at(10), true), ruleCreatedAt(at(11), false),
                                     ruleCreatedAt(at(12), true)}
            << QList<int>{2, 0, 1};
        // The fired rule is disabled and ranks by its 9:00 creation time, not its 13:00 firing
        // time, so it comes after the 10:00 switched-off rule.
        QTest::newRow("fired and switched-off rules sort alike")
            << QList<StockAlertRule>{ruleCreatedAt(at(9), false, at(13)), ruleCreatedAt(at(10), false),
                                     ruleCreatedAt(at(8), true)}
            << QList<int>{2, 1, 0};
        // With equal creation times, the sort must be stable: enabled indexes 1 and 3 keep their
        // stored order, then disabled indexes 0 and 2.
        QTest::newRow("equal keys keep the stored order")
            << QList<StockAlertRule>{ruleCreatedAt(at(10), false), ruleCreatedAt(at(10), true),
                                     ruleCreatedAt(at(10), false), ruleCreatedAt(at(10), true)}
            << QList<int>{1, 3, 0, 2};
        QTest::newRow("none") << QList<StockAlertRule>{} << QList<int>{};
    }

    void enabledFirstThenNewestFirst()
    {
        QFETCH(QList<StockAlertRule>, stored);
        QFETCH(QList<int>, expected);

        QList<StockAlertRule> wanted;
        // Every entry in expected must be a valid index into stored.
        for (int index : expected)
            wanted.append(stored.at(index));
        QCOMPARE(sortedAlertRules(stored), wanted);
    }

    void statusAndTone_data()
    {
        QTest::addColumn<bool>("masterSwitch");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("fired");
        QTest::addColumn<QString>("status");
        QTest::addColumn<AlertRuleTone>("tone");

        // The firing time at(14, 30) under the US English locale becomes "Mar 5, 2024 2:30 PM"
        // after the fired prefix.
        const QString firedText = QStringLiteral("已触发 · Mar 5, 2024 2:30 PM");
        QTest::newRow("armed") << true << true << false << "监控中" << AlertRuleTone::armed;
        // An enabled rule that has a firing time still reads as armed, so the enabled flag
        // outweighs the firing time.
        QTest::newRow("re-armed after firing") << true << true << true << "监控中" << AlertRuleTone::armed;
        QTest::newRow("switched off") << true << false << false << "已停用" << AlertRuleTone::secondary;
        QTest::newRow("fired") << true << false << true << firedText << AlertRuleTone::fired;
        QTest::newRow("armed, master off") << false << true << false << "总开关已关闭" << AlertRuleTone::secondary;
        QTest::newRow("switched off, master off") << false << false << false << "已停用" << AlertRuleTone::secondary;
        // With the master switch off, a fired rule keeps its firing text, but its tone drops to
        // secondary.
        QTest::newRow("fired, master off") << false << false << true << firedText << AlertRuleTone::secondary;
    }

    void statusAndTone()
    {
        QFETCH(bool, masterSwitch);
        QFETCH(bool, enabled);
        QFETCH(bool, fired);
        QFETCH(QString, status);
        QFETCH(AlertRuleTone, tone);

        const StockAlertRule rule =
            ruleCreatedAt(at(9), enabled, fired ? std::optional<double>(at(14, 30)) : std::nullopt);
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        // Some locale data puts a narrow no-break space before AM/PM, so it is swapped for a plain
        // space before comparing.
        QCOMPARE(alertRuleStatusText(rule, masterSwitch, english).replace(QChar(0x202f), QLatin1Char(' ')), status);
        QCOMPARE(alertRuleTone(rule, masterSwitch), tone);
    }

    void firingTimeReadsAsTheLocaleWritesIt_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("date");

        QTest::newRow("Chinese") << QLocale(QLocale::Chinese, QLocale::China) << QStringLiteral("2024年3月5日");
        QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates) << QStringLiteral("Mar 5, 2024");
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << QStringLiteral("5. März 2024");
    }

    void firingTimeReadsAsTheLocaleWritesIt()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, date);

        // An abbreviated date without the weekday, then the short time.
        const QString text = alertTriggerTimeText(at(14, 30), locale);
        QVERIFY2(text.startsWith(date + QLatin1Char(' ')), qPrintable(text));
        // Both the 12-hour and 24-hour clocks are accepted, since the time format differs from
        // locale to locale.
        QVERIFY2(text.contains(QStringLiteral("2:30")) || text.contains(QStringLiteral("14:30")), qPrintable(text));
    }
};

QTEST_MAIN(TestAlertCenterRules)
#include "tst_AlertCenterRules.moc"
