/*
 * Checks the menu-bar popover's layout rules: width from the row fields and compact mode, the
 * stock list's height from the stock count, the status line's symbol, text and error flag, and the
 * stock count text. Row fields are stored in a temporary INI file and read back through
 * SettingsStore before measuring, so the store's own reading of a stored 0, or of fields without
 * name and symbol, as the defaults is checked too.
 */
#include "core/SettingsStore.h"
#include "popup/MenuBarLayoutRules.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

using namespace menubarlayout;

class MenuBarLayoutRulesTest final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void widthFollowsTheRowFields_data()
    {
        QTest::addColumn<bool>("compact");
        QTest::addColumn<qint64>("fields");
        QTest::addColumn<int>("width");
        // As the row names show, bits 1, 2, 4, 8, 16 and 32 are icon, name, symbol, price, percent
        // and chart; 51 is icon, name, percent and chart, measured 132 + 42 + 60 + 70 = 304.
        QTest::newRow("defaults, normal: 132 + 42 + 60 + 70") << false << qint64(51) << 304;
        QTest::newRow("defaults, compact: 124 + 42 + 60 + 80") << true << qint64(51) << 306;
        QTest::newRow("all six, normal") << false << qint64(63) << 404;
        QTest::newRow("all six, compact: price and percent share 80") << true << qint64(63) << 326;
        // Widths below 240 are raised to 240.
        QTest::newRow("name only, clamped up") << false << qint64(2) << 240;
        QTest::newRow("name and symbol add 20") << false << qint64(2 | 4 | 16) << 240;
        QTest::newRow("icon, name, symbol, price, percent") << false << qint64(31) << 344;
        QTest::newRow("price alone, compact") << true << qint64(2 | 8) << 240;
        QTest::newRow("stored 0 reads as the defaults") << false << qint64(0) << 304;
        // As stored, icon, price, percent and chart would measure 384.
        QTest::newRow("no name and no symbol reads as the defaults") << false << qint64(1 | 8 | 16 | 32) << 304;
    }

    void widthFollowsTheRowFields()
    {
        QFETCH(bool, compact);
        QFETCH(qint64, fields);
        QFETCH(int, width);
        // The stored value goes through the settings' own rule first, as in the view.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QSettings defaults(dir.filePath(QStringLiteral("Kestrion.conf")), QSettings::IniFormat);
        // Written under the key SettingsStore reads, so menuRowFields() returns it after the
        // store's own rule.
        defaults.setValue(QStringLiteral("menuRowFieldsV2"), fields);
        SettingsStore settings(&defaults);
        QCOMPARE(popoverWidth(compact, settings.menuRowFields()), width);
    }

    void widthNeverPassesTheMaximum()
    {
        // 0xffff also sets bits past the six fields; the width stays that of all six, 404.
        QCOMPARE(popoverWidth(false, MenuRowFields{0xffff}), 404);
        QVERIFY(popoverWidth(false, MenuRowFields{0xffff}) <= maximumWidth);
    }

    void listHeightFollowsTheStockCount_data()
    {
        QTest::addColumn<bool>("compact");
        QTest::addColumn<int>("stocks");
        QTest::addColumn<int>("height");
        QTest::newRow("one stock, normal") << false << 1 << 200;
        QTest::newRow("one stock, compact") << true << 1 << 200;
        QTest::newRow("five normal: 275") << false << 5 << 275;
        QTest::newRow("five compact: 245") << true << 5 << 245;
        // Each normal row adds 55 and each compact one 49 (275 and 245 for five); results are kept
        // between 200 and 320, so six normal rows' 330 and seven compact ones' 343 become 320, and
        // none or one rise to 200.
        QTest::newRow("six normal: 330, clamped") << false << 6 << 320;
        QTest::newRow("seven compact: 343, clamped") << true << 7 << 320;
        QTest::newRow("none") << false << 0 << 200;
    }

    void listHeightFollowsTheStockCount()
    {
        QFETCH(bool, compact);
        QFETCH(int, stocks);
        QFETCH(int, height);
        QCOMPARE(stockListHeight(compact, stocks), height);
    }

    void statusLineRules()
    {
        const QLocale locale(QLocale::English, QLocale::UnitedStates);
        // Built in local time and converted to UTC; the status line must show it back in local
        // time.
        const QDateTime updated = QDateTime(QDate(2024, 5, 6), QTime(14, 5, 9)).toUTC();

        // With neither message nor update time the line waits, without the error flag.
        QCOMPARE(statusLine(std::nullopt, std::nullopt, locale),
                 (StatusLine{QStringLiteral("clock.arrow.circlepath"), QStringLiteral("等待更新"), false}));

        const StatusLine fresh = statusLine(std::nullopt, updated, locale);
        QCOMPARE(fresh.symbol, QStringLiteral("clock.arrow.circlepath"));
        QVERIFY(!fresh.isError);
        // Local time of day with seconds, no date and no zone.
        QCOMPARE(fresh.text, QStringLiteral("最后更新：2:05:09 PM"));

        // A message wins over a successful earlier refresh.
        QCOMPARE(statusLine(QStringLiteral("部分行情更新失败"), updated, locale),
                 (StatusLine{QStringLiteral("exclamationmark.triangle"), QStringLiteral("部分行情更新失败"), true}));
        // Without an update time a message still passes through unchanged.
        QCOMPARE(statusLine(QStringLiteral("数据更新失败，已保留上次行情"), std::nullopt, locale).text,
                 QStringLiteral("数据更新失败，已保留上次行情"));
    }

    void timeOfDayFollowsTheLocale_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("text");
        QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates) << QStringLiteral("9:03:07 AM");
        QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany) << QStringLiteral("09:03:07");
        QTest::newRow("zh_CN") << QLocale(QLocale::Chinese, QLocale::China) << QStringLiteral("09:03:07");
        // Their long formats put the zone in brackets; Taiwan's writes the day period as "B".
        QTest::newRow("zh_HK") << QLocale(QLocale::Chinese, QLocale::HongKong) << QStringLiteral("上午9:03:07");
        QTest::newRow("zh_TW") << QLocale(QLocale::Chinese, QLocale::Taiwan) << QStringLiteral("上午9:03:07");
    }

    void timeOfDayFollowsTheLocale()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, text);
        // A local time, so each row differs only by how the locale writes it.
        const QDateTime updated(QDate(2024, 5, 6), QTime(9, 3, 7));
        QCOMPARE(statusLine(std::nullopt, updated, locale).text, QStringLiteral("最后更新：") + text);
    }

    void countText()
    {
        // Zero takes the same form as any other count.
        QCOMPARE(stockCountText(0), QStringLiteral("0 只自选"));
        QCOMPARE(stockCountText(3), QStringLiteral("3 只自选"));
    }
};

QTEST_MAIN(MenuBarLayoutRulesTest)
#include "tst_MenuBarLayoutRules.moc"
