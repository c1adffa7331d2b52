/*
 * Tests SettingsStore over a QSettings INI file in a temporary folder, and each test opens its own
 * QSettings on that file, which init() deletes first. It covers defaults on first start, the
 * one-time migration of the legacy menuBarDisplay text into the menuRowFieldsV2 bit set, and the
 * rule that name or symbol stays on. It also covers reads that answer from the store's own copy,
 * writes that always store and signal, dark appearance and start at login. The expected numbers
 * give the row-field bits: icon 1, name 2, symbol 4, price 8, percent 16 and chart 32. The
 * defaults, 51, are therefore icon, name, percent and chart.
 */
#include "core/LaunchAtLoginError.h"
#include "core/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <functional>
#include <memory>

// Registers the reader and writer function types so each row of the keep-what-it-read table can
// carry its own accessors.
Q_DECLARE_METATYPE(std::function<QVariant(const SettingsStore &)>)
Q_DECLARE_METATYPE(std::function<void(SettingsStore &)>)

class TestSettingsStore : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_file;

    // Each call opens a new QSettings on the one INI file; the tests sync before rereading so the
    // values reach the file.
    std::unique_ptr<QSettings> openSettings() const
    {
        return std::make_unique<QSettings>(m_file, QSettings::IniFormat);
    }

    // Writes values with one QSettings and syncs them to the file, as an earlier run would have.
    void storeBeforeStart(const QVariantMap &values) const
    {
        auto settings = openSettings();
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            settings->setValue(it.key(), it.value());
        settings->sync();
    }

    QVariant storedValue(const QString &key) const { return openSettings()->value(key); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_file = m_dir.filePath(QStringLiteral("Kestrion.conf"));
        // Start at login must never write into the real home of whoever runs the tests.
        qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")).toLocal8Bit());
    }

    void init()
    {
        // Deleting the INI file and the redirected config folder before each test makes every test
        // a first start.
        QFile::remove(m_file);
        QDir(m_dir.filePath(QStringLiteral("config"))).removeRecursively();
    }

    void firstStartReadsTheDefaultsAndStoresTheRowFields()
    {
        auto settings = openSettings();
        // The QSettings is declared before the store that receives its raw pointer, so the
        // settings outlive the store.
        SettingsStore store(settings.get());
        // Syncing right after construction shows exactly what the constructor itself wrote.
        settings->sync();
        QCOMPARE(store.compactMode(), false);
        QCOMPARE(store.autoRefresh(), true);
        QCOMPARE(store.refreshInterval(), 60.0);
        QCOMPARE(store.appearanceRaw(), QStringLiteral("跟随系统"));
        QCOMPARE(store.appearance(), AppearanceMode::system);
        QCOMPARE(store.colorStyleRaw(), QStringLiteral("涨红跌绿"));
        QCOMPARE(store.colorStyle(), ChangeColorStyle::chinese);
        // 51 is 1 + 2 + 16 + 32, the four default fields, matching the count of 4 below.
        QCOMPARE(store.menuRowFieldsRaw(), 51);
        QCOMPARE(storedValue(QStringLiteral("menuRowFieldsV2")).toLongLong(), 51);
        QCOMPARE(store.menuRowFields().enabledFieldCount(), 4);
        // Nothing but the migrated row fields is written at start.
        QCOMPARE(openSettings()->allKeys(), QStringList{QStringLiteral("menuRowFieldsV2")});
    }

    void legacyRowFieldsMigrate_data()
    {
        QTest::addColumn<QVariant>("legacy");
        QTest::addColumn<QList<MenuRowField>>("expectedFields");

        using F = MenuRowField;
        // Each preset becomes a row named by its own text and is stored under the legacy key as a
        // string.
        const auto row = [](const char *text, QList<MenuRowField> fields) {
            QTest::newRow(text) << QVariant(QString::fromUtf8(text)) << fields;
        };
        row("图标 + 名称 + 涨跌幅", {F::icon, F::name, F::percent});
        row("图标 + 代码 + 涨跌幅", {F::icon, F::symbol, F::percent});
        row("图标 + 名称 + 代码 + 涨跌幅", {F::icon, F::name, F::symbol, F::percent});
        row("图标 + 名称 + 代码 + 最新价 + 涨跌幅", {F::icon, F::name, F::symbol, F::price, F::percent});
        row("名称 + 涨跌幅", {F::name, F::percent});
        row("代码 + 涨跌幅", {F::symbol, F::percent});
        row("名称 + 代码 + 涨跌幅", {F::name, F::symbol, F::percent});
        row("名称 + 代码 + 最新价 + 涨跌幅", {F::name, F::symbol, F::price, F::percent});
        row("名称 + 最新价 + 涨跌幅", {F::name, F::price, F::percent});
        row("代码 + 最新价 + 涨跌幅", {F::symbol, F::price, F::percent});
        // Anything but an exact preset migrates to the defaults: a partial text, a preset with a
        // trailing blank, a non-text value or no legacy key at all.
        const QList<MenuRowField> defaults{F::icon, F::name, F::percent, F::chart};
        QTest::newRow("unknown text") << QVariant(QStringLiteral("图标")) << defaults;
        QTest::newRow("preset with trailing blank") << QVariant(QStringLiteral("名称 + 涨跌幅 ")) << defaults;
        QTest::newRow("a number") << QVariant(30) << defaults;
        QTest::newRow("absent") << QVariant() << defaults;
    }

    void legacyRowFieldsMigrate()
    {
        QFETCH(QVariant, legacy);
        QFETCH(QList<MenuRowField>, expectedFields);
        // The absent row stores nothing, so the legacy key is missing altogether.
        if (legacy.isValid())
            storeBeforeStart({{QStringLiteral("menuBarDisplay"), legacy}});

        MenuRowFields expected;
        for (MenuRowField field : expectedFields)
            expected.insert(field);
        auto settings = openSettings();
        SettingsStore store(settings.get());
        // The expected fields are folded into a MenuRowFields bit set, so a row passes only if
        // exactly those bits come back.
        QCOMPARE(store.menuRowFieldsRaw(), expected.rawValue);
        settings->sync();
        // The legacy key is only read, never rewritten or removed.
        QCOMPARE(storedValue(QStringLiteral("menuBarDisplay")).toString(), legacy.toString());
    }

    void migrationRunsOnlyWhileTheFieldsAreUnset()
    {
        storeBeforeStart({{QStringLiteral("menuBarDisplay"), QStringLiteral("名称 + 代码 + 最新价 + 涨跌幅")},
                          {QStringLiteral("menuRowFieldsV2"), 0}});
        auto settings = openSettings();
        SettingsStore store(settings.get());
        // A stored 0 counts as present: migration is skipped and the raw value stays 0, though
        // menuRowFields() reads it as the defaults.
        QCOMPARE(store.menuRowFieldsRaw(), 0);
        QCOMPARE(store.menuRowFields(), MenuRowFields::defaults());

        auto firstRun = openSettings();
        // Clearing this QSettings and writing only the legacy key sets up a first start on the
        // same object.
        firstRun->clear();
        firstRun->setValue(QStringLiteral("menuBarDisplay"), QStringLiteral("名称 + 代码 + 最新价 + 涨跌幅"));
        SettingsStore migrated(firstRun.get());
        // 30 is name 2 + symbol 4 + price 8 + percent 16, the fields of the migrated preset.
        QCOMPARE(migrated.menuRowFieldsRaw(), 30);
        migrated.setField(MenuRowField::chart, true);
        SettingsStore secondStart(firstRun.get());
        // A second store on the same settings reads 62, that is 30 plus chart 32, instead of
        // migrating again, because the new key now exists.
        QCOMPARE(secondStart.menuRowFieldsRaw(), 62);
    }

    void setFieldKeepsNameOrSymbol_data()
    {
        QTest::addColumn<qint64>("stored");
        QTest::addColumn<MenuRowField>("field");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<qint64>("expected");

        using F = MenuRowField;
        // Turning name off while symbol is off leaves 51 unchanged, yet the signal still fires
        // once.
        QTest::newRow("last of the two stays on") << qint64(51) << F::name << false << qint64(51);
        QTest::newRow("symbol joins") << qint64(51) << F::symbol << true << qint64(55);
        // With both on (55), either may go: clearing name's 2 gives 53.
        QTest::newRow("one of two leaves") << qint64(55) << F::name << false << qint64(53);
        QTest::newRow("symbol alone stays") << qint64(53) << F::symbol << false << qint64(53);
        QTest::newRow("other field off") << qint64(51) << F::icon << false << qint64(50);
        QTest::newRow("already on") << qint64(51) << F::icon << true << qint64(51);
        // A stored 0 is taken as the defaults 51 before the change. Adding price's 8 gives 59,
        // removing chart's 32 gives 19, and turning name off is refused because symbol is off.
        QTest::newRow("unset fields start from defaults, on") << qint64(0) << F::price << true << qint64(59);
        QTest::newRow("unset fields start from defaults, off") << qint64(0) << F::chart << false << qint64(19);
        QTest::newRow("unset fields, name off") << qint64(0) << F::name << false << qint64(51);
        // 72 holds price and an unknown bit 64 but neither name nor symbol. The expected 50 is the
        // defaults 51 with icon cleared, so such a value is replaced by the defaults first.
        QTest::newRow("foreign bits without name or symbol") << qint64(64 | 8) << F::icon << false << qint64(50);
    }

    void setFieldKeepsNameOrSymbol()
    {
        QFETCH(qint64, stored);
        QFETCH(MenuRowField, field);
        QFETCH(bool, enabled);
        QFETCH(qint64, expected);
        storeBeforeStart({{QStringLiteral("menuRowFieldsV2"), stored}});
        auto settings = openSettings();
        SettingsStore store(settings.get());
        QSignalSpy fieldsChanged(&store, &SettingsStore::menuRowFieldsChanged);
        store.setField(field, enabled);
        QCOMPARE(store.menuRowFieldsRaw(), expected);
        // Exactly one signal per call, even when the value did not change.
        QCOMPARE(fieldsChanged.count(), 1);
        settings->sync();
        QCOMPARE(storedValue(QStringLiteral("menuRowFieldsV2")).toLongLong(), expected);
    }

    void canToggleField_data()
    {
        QTest::addColumn<qint64>("stored");
        QTest::addColumn<MenuRowField>("field");
        QTest::addColumn<bool>("expected");

        using F = MenuRowField;
        // canToggleField is false only for whichever of name and symbol is on while the other is
        // off; every other field can always change.
        QTest::newRow("name alone") << qint64(51) << F::name << false;
        QTest::newRow("symbol off may join") << qint64(51) << F::symbol << true;
        QTest::newRow("both: name") << qint64(55) << F::name << true;
        QTest::newRow("both: symbol") << qint64(55) << F::symbol << true;
        QTest::newRow("symbol alone") << qint64(53) << F::symbol << false;
        QTest::newRow("name off may join") << qint64(53) << F::name << true;
        // Unset reads as the defaults, where name is on and symbol off, so name is locked.
        QTest::newRow("unset counts name as on") << qint64(0) << F::name << false;
        QTest::newRow("unset: symbol") << qint64(0) << F::symbol << true;
        QTest::newRow("other fields always") << qint64(2) << F::icon << true;
        QTest::newRow("chart always") << qint64(34) << F::chart << true;
    }

    void canToggleField()
    {
        QFETCH(qint64, stored);
        QFETCH(MenuRowField, field);
        QFETCH(bool, expected);
        storeBeforeStart({{QStringLiteral("menuRowFieldsV2"), stored}});
        auto settings = openSettings();
        SettingsStore store(settings.get());
        QCOMPARE(store.canToggleField(field), expected);
    }

    void rowFieldSetCountsOnlyFieldBits()
    {
        QCOMPARE(MenuRowFields{51}.enabledFieldCount(), 4);
        // Bits beyond the six fields, here 64 and 1024, are not counted.
        QCOMPARE(MenuRowFields{63 | 64 | 1024}.enabledFieldCount(), 6);
        QCOMPARE(MenuRowFields{0}.enabledFieldCount(), 0);
        // fromRawValue maps a single field bit back to its field; 6 has two bits set and gives no
        // field.
        QCOMPARE(menurowfield::fromRawValue(6), std::nullopt);
        QCOMPARE(menurowfield::fromRawValue(32), std::optional(MenuRowField::chart));
    }

    void unknownStoredTextsReadAsTheFirstCase()
    {
        // Unknown texts and texts with a trailing blank read as the first case of their enum,
        // while the Raw accessor still returns the stored text unchanged.
        storeBeforeStart({{QStringLiteral("appearance"), QStringLiteral("dark")},
                          {QStringLiteral("colorStyle"), QStringLiteral("涨绿跌红 ")}});
        auto settings = openSettings();
        SettingsStore store(settings.get());
        QCOMPARE(store.appearance(), AppearanceMode::system);
        QCOMPARE(store.colorStyle(), ChangeColorStyle::chinese);
        QCOMPARE(store.colorStyleRaw(), QStringLiteral("涨绿跌红 "));
        // Matching is exact, so a known text with a trailing blank is not recognised.
        QCOMPARE(appearancemode::fromRawValue(QStringLiteral("深色 ")), std::nullopt);
    }

    void unreadableStoredValuesReadAsDefaults()
    {
        storeBeforeStart({{QStringLiteral("autoRefresh"), QStringLiteral("maybe")},
                          {QStringLiteral("refreshInterval"), QStringLiteral("soon")},
                          {QStringLiteral("menuRowFieldsV2"), QStringLiteral("many")}});
        auto settings = openSettings();
        SettingsStore store(settings.get());
        // Values that cannot convert to their type fall back to the defaults: true for auto
        // refresh and 60 for the interval.
        QCOMPARE(store.autoRefresh(), true);
        QCOMPARE(store.refreshInterval(), 60.0);
        // An unreadable row-field value counts as unset, so the first start repairs it.
        QCOMPARE(store.menuRowFieldsRaw(), 51);
    }

    void everyWriteStoresAndSignalsEvenWhenUnchanged()
    {
        auto settings = openSettings();
        SettingsStore store(settings.get());
        QSignalSpy changed(&store, &SettingsStore::changed);
        QSignalSpy compact(&store, &SettingsStore::compactModeChanged);
        QSignalSpy autoRefresh(&store, &SettingsStore::autoRefreshChanged);
        QSignalSpy interval(&store, &SettingsStore::refreshIntervalChanged);
        QSignalSpy appearance(&store, &SettingsStore::appearanceChanged);
        QSignalSpy colorStyle(&store, &SettingsStore::colorStyleChanged);
        QSignalSpy fields(&store, &SettingsStore::menuRowFieldsChanged);

        // Both rounds write the same values, so the second round shows that an unchanged write
        // still stores and signals.
        for (int round = 0; round < 2; ++round) {
            store.setCompactMode(true);
            store.setAutoRefresh(false);
            store.setRefreshInterval(30);
            store.setAppearance(AppearanceMode::dark);
            store.setColorStyle(ChangeColorStyle::international);
            store.setField(MenuRowField::price, true);
        }
        for (QSignalSpy *spy : {&compact, &autoRefresh, &interval, &appearance, &colorStyle, &fields})
            QCOMPARE(spy->count(), 2);
        // Each of the six setters also emits changed once per call: 6 setters × 2 rounds = 12.
        QCOMPARE(changed.count(), 12);
        QCOMPARE(compact.last().first().toBool(), true);
        QCOMPARE(appearance.last().first().value<AppearanceMode>(), AppearanceMode::dark);

        settings->sync();
        auto reread = openSettings();
        QCOMPARE(reread->value(QStringLiteral("compactMode")).toBool(), true);
        QCOMPARE(reread->value(QStringLiteral("autoRefresh")).toBool(), false);
        QCOMPARE(reread->value(QStringLiteral("refreshInterval")).toDouble(), 30.0);
        // Enum settings are stored as their text, not as numbers.
        QCOMPARE(reread->value(QStringLiteral("appearance")).toString(), QStringLiteral("深色"));
        QCOMPARE(reread->value(QStringLiteral("colorStyle")).toString(), QStringLiteral("涨绿跌红"));
        // 59 is the defaults 51 with price's 8 added.
        QCOMPARE(reread->value(QStringLiteral("menuRowFieldsV2")).toLongLong(), 59);

        // A new store over the synced file reads back every value written.
        SettingsStore restarted(reread.get());
        QCOMPARE(restarted.compactMode(), true);
        QCOMPARE(restarted.autoRefresh(), false);
        QCOMPARE(restarted.refreshInterval(), 30.0);
        QCOMPARE(restarted.appearance(), AppearanceMode::dark);
        QCOMPARE(restarted.colorStyle(), ChangeColorStyle::international);
        QCOMPARE(restarted.menuRowFieldsRaw(), 59);
    }

    void theStoreKeepsWhatItReadAndWrote_data()
    {
        // Each setting: as an earlier run left it, what the store reads it as, and what a write
        // through the store stores.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("before");
        // The reader wraps the store's answer in a QVariant, so one comparison serves bool,
        // double, text and bit-set settings.
        QTest::addColumn<std::function<QVariant(const SettingsStore &)>>("read");
        QTest::addColumn<std::function<void(SettingsStore &)>>("write");
        QTest::addColumn<QVariant>("written");
        using Reader = std::function<QVariant(const SettingsStore &)>;
        using Writer = std::function<void(SettingsStore &)>;
        QTest::newRow("compactMode") << "compactMode" << QVariant(true)
                                     << Reader([](const SettingsStore &s) { return QVariant(s.compactMode()); })
                                     << Writer([](SettingsStore &s) { s.setCompactMode(false); }) << QVariant(false);
        QTest::newRow("autoRefresh") << "autoRefresh" << QVariant(false)
                                     << Reader([](const SettingsStore &s) { return QVariant(s.autoRefresh()); })
                                     << Writer([](SettingsStore &s) { s.setAutoRefresh(true); }) << QVariant(true);
        QTest::newRow("refreshInterval") << "refreshInterval" << QVariant(30.0)
                                         << Reader([](const SettingsStore &s) { return QVariant(s.refreshInterval()); })
                                         << Writer([](SettingsStore &s) { s.setRefreshInterval(300); })
                                         << QVariant(300.0);
        QTest::newRow("appearance") << "appearance" << QVariant(QStringLiteral("深色"))
                                    << Reader([](const SettingsStore &s) { return QVariant(s.appearanceRaw()); })
                                    << Writer([](SettingsStore &s) { s.setAppearance(AppearanceMode::light); })
                                    << QVariant(QStringLiteral("浅色"));
        QTest::newRow("colorStyle") << "colorStyle" << QVariant(QStringLiteral("涨绿跌红"))
                                    << Reader([](const SettingsStore &s) { return QVariant(s.colorStyleRaw()); })
                                    << Writer([](SettingsStore &s) { s.setColorStyle(ChangeColorStyle::monochrome); })
                                    << QVariant(QStringLiteral("黑色"));
        // 55 plus price's 8 gives 63.
        QTest::newRow("menuRowFieldsV2") << "menuRowFieldsV2" << QVariant(qint64(55))
                                         << Reader(
                                                [](const SettingsStore &s) { return QVariant(s.menuRowFieldsRaw()); })
                                         << Writer([](SettingsStore &s) { s.setField(MenuRowField::price, true); })
                                         << QVariant(qint64(63));
    }

    void theStoreKeepsWhatItReadAndWrote()
    {
        // Views ask on every paint; the answers come from the store, not from the settings file:
        // values changed behind the store's back do not reach them.
        QFETCH(QString, key);
        QFETCH(QVariant, before);
        QFETCH(std::function<QVariant(const SettingsStore &)>, read);
        QFETCH(std::function<void(SettingsStore &)>, write);
        QFETCH(QVariant, written);
        storeBeforeStart({{key, before}});
        auto settings = openSettings();
        SettingsStore store(settings.get());
        QCOMPARE(read(store), before);

        // Writes through the same QSettings object the store holds, not a new one, showing the
        // store does not reread it.
        const auto behindTheStoresBack = [&] { settings->setValue(key, QStringLiteral("changed elsewhere")); };
        behindTheStoresBack();
        QCOMPARE(read(store), before);
        // A write through the store replaces its copy with the new value, and a later outside
        // change still does not reach it.
        write(store);
        QCOMPARE(read(store), written);
        behindTheStoresBack();
        QCOMPARE(read(store), written);

        // What is stored keeps its key and its format.
        write(store);
        // The second write puts the store's value into the file again, replacing the "changed
        // elsewhere" text the last outside write left there.
        settings->sync();
        QCOMPARE(storedValue(key), written);
        auto reopened = openSettings();
        SettingsStore restarted(reopened.get());
        QCOMPARE(read(restarted), written);
    }

    void darkAppearance_data()
    {
        QTest::addColumn<AppearanceMode>("appearance");
        QTest::addColumn<int>("systemDark"); // -1: no provider
        QTest::addColumn<bool>("expected");

        using A = AppearanceMode;
        QTest::newRow("light setting on a dark system") << A::light << 1 << false;
        QTest::newRow("dark setting on a light system") << A::dark << 0 << true;
        QTest::newRow("system says dark") << A::system << 1 << true;
        QTest::newRow("system says light") << A::system << 0 << false;
        // With no provider installed, the system mode reads as light, while the dark and light
        // settings ignore the system altogether.
        QTest::newRow("nobody says, light") << A::system << -1 << false;
        QTest::newRow("dark setting, nobody asked") << A::dark << -1 << true;
    }

    void darkAppearance()
    {
        QFETCH(AppearanceMode, appearance);
        QFETCH(int, systemDark);
        QFETCH(bool, expected);
        auto settings = openSettings();
        SettingsStore store(settings.get());
        store.setAppearance(appearance);
        // Only rows with 0 or 1 install a provider; -1 leaves the store without one.
        if (systemDark >= 0)
            store.setSystemDarkAppearanceProvider([systemDark] { return systemDark == 1; });
        QCOMPARE(store.isDarkAppearance(), expected);
    }

    void withoutAWayToStartAtLoginSwitchingOnFails()
    {
        auto settings = openSettings();
        SettingsStore store(settings.get());
        QSignalSpy launch(&store, &SettingsStore::launchAtLoginChanged);
        QVERIFY(!store.isLaunchAtLoginEnabled());
        // The failed switch must not be announced: no launchAtLoginChanged signal is emitted when
        // setLaunchAtLogin throws.
        QVERIFY_THROWS_EXCEPTION(LaunchAtLoginError, store.setLaunchAtLogin(true));
        QCOMPARE(launch.count(), 0);
    }
};

QTEST_MAIN(TestSettingsStore)
#include "tst_SettingsStore.moc"
