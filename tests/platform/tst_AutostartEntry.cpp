/*
 * Tests AutostartEntry, which writes or removes a desktop entry file that starts the program with
 * a launch argument, and SettingsStore's start-at-login switch that goes through it. Each test
 * points XDG_CONFIG_HOME at a fresh directory inside a temporary dir, so default paths resolve
 * there. setEnabled throws LaunchAtLoginError carrying the system's message on failure. isEnabled
 * reads the file back and honours Hidden and the GNOME switch.
 */
#include "platform/AutostartEntry.h"

#include "core/LaunchAtLoginError.h"
#include "core/SettingsStore.h"
#include "support/TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {
using testfiles::readFile;
using testfiles::writeFile;

/// Switches the entry; false with the system's message when it throws.
bool trySetEnabled(AutostartEntry &entry, bool enabled, QString *message = nullptr)
{
    // Turns the exception into a bool so QVERIFY can check it. A null message pointer skips
    // copying the text.
    try {
        entry.setEnabled(enabled);
        return true;
    } catch (const LaunchAtLoginError &error) {
        if (message)
            *message = error.message();
        return false;
    }
}
} // namespace

class TestAutostartEntry : public QObject
{
    Q_OBJECT

private:
    // Lives for the whole test case. m_configHome is a path inside it that tests create only when
    // needed.
    QTemporaryDir m_dir;
    QString m_configHome;

    QString entryPath() const { return m_configHome + QStringLiteral("/autostart/kestrion.desktop"); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_configHome = m_dir.filePath(QStringLiteral("config"));
        // Set before any test so defaultFilePath and the default-constructed entry resolve inside
        // the temporary dir.
        qputenv("XDG_CONFIG_HOME", m_configHome.toLocal8Bit());
    }

    void init()
    {
        // Runs before each test. Removing the tree means no entry exists at the start, and the
        // variable is reset because locationFollowsTheEnvironment changes and unsets it.
        QDir(m_configHome).removeRecursively();
        qputenv("XDG_CONFIG_HOME", m_configHome.toLocal8Bit());
    }

    void locationFollowsTheEnvironment()
    {
        QCOMPARE(AutostartEntry::defaultFilePath(), entryPath());
        const AutostartEntry entry;
        QCOMPARE(entry.filePath(), entryPath());
        QCOMPARE(entry.executablePath(), QCoreApplication::applicationFilePath());

        const QString home = QDir::homePath() + QStringLiteral("/.config/autostart/kestrion.desktop");
        // A relative XDG_CONFIG_HOME is treated like an unset one and falls back to ~/.config, as
        // the XDG base directory rules require.
        qputenv("XDG_CONFIG_HOME", "relative/config");
        QCOMPARE(AutostartEntry::defaultFilePath(), home);
        qunsetenv("XDG_CONFIG_HOME");
        QCOMPARE(AutostartEntry::defaultFilePath(), home);
    }

    void enablingWritesAnEntryThatStartsThisProgramMarked()
    {
        // The executable path contains a space, to check that Exec quotes it.
        AutostartEntry entry(entryPath(), QStringLiteral("/opt/Kestrion Apps/kestrion"));
        QVERIFY(!entry.isEnabled());
        QString message;
        QVERIFY2(trySetEnabled(entry, true, &message), qPrintable(message));
        QVERIFY(entry.isEnabled());

        // Only the group header must come first; the other lines are checked by membership, so
        // their order is free.
        const QList<QByteArray> lines = readFile(entryPath()).split('\n');
        QCOMPARE(lines.first(), QByteArray("[Desktop Entry]"));
        QVERIFY(lines.contains("Type=Application"));
        QVERIFY(lines.contains("Name=Kestrion"));
        QVERIFY(lines.contains("Exec=\"/opt/Kestrion Apps/kestrion\" --autostart"));
        QCOMPARE(AutostartEntry::launchArgument(), QStringLiteral("--autostart"));

        // Enabling again rewrites the same entry.
        QVERIFY(trySetEnabled(entry, true));
        // contents() is exactly what gets written, so enabling twice leaves identical bytes.
        QCOMPARE(readFile(entryPath()), entry.contents());
    }

    void disablingRemovesTheEntry()
    {
        AutostartEntry entry(entryPath(), QStringLiteral("/usr/bin/kestrion"));
        // Disabling with no file present succeeds rather than failing.
        QVERIFY(trySetEnabled(entry, false)); // nothing to remove yet
        QVERIFY(trySetEnabled(entry, true));
        QVERIFY(trySetEnabled(entry, false));
        QVERIFY(!QFile::exists(entryPath()));
        QVERIFY(!entry.isEnabled());
        // Removal deletes only the file and leaves the autostart directory in place.
        QVERIFY(QDir(m_configHome + QStringLiteral("/autostart")).exists());
    }

    void aHiddenEntryIsNotEnabled_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<bool>("enabled");

        // Hidden=true counts only in the [Desktop Entry] group and is ignored in an action group.
        // Hidden=false and the GNOME switch set to true both leave the entry enabled.
        QTest::newRow("plain") << QByteArray("[Desktop Entry]\nType=Application\nExec=kestrion\n") << true;
        QTest::newRow("hidden") << QByteArray("[Desktop Entry]\nExec=kestrion\nHidden=true\n") << false;
        QTest::newRow("hidden false") << QByteArray("[Desktop Entry]\nExec=kestrion\nHidden=false\n") << true;
        QTest::newRow("hidden in an action group")
            << QByteArray("[Desktop Entry]\nExec=kestrion\n[Desktop Action x]\nHidden=true\n") << true;
        // GNOME's startup settings switch an entry off this way.
        QTest::newRow("GNOME switched off")
            << QByteArray("[Desktop Entry]\nExec=kestrion\nX-GNOME-Autostart-enabled=false\n") << false;
        QTest::newRow("GNOME switched on")
            << QByteArray("[Desktop Entry]\nExec=kestrion\nX-GNOME-Autostart-enabled=true\n") << true;
    }

    void aHiddenEntryIsNotEnabled()
    {
        QFETCH(QByteArray, contents);
        QFETCH(bool, enabled);
        QVERIFY(QDir().mkpath(m_configHome + QStringLiteral("/autostart")));
        QVERIFY(writeFile(entryPath(), contents));
        AutostartEntry entry(entryPath(), QStringLiteral("/usr/bin/kestrion"));
        QCOMPARE(entry.isEnabled(), enabled);
        // Enabling rewrites the whole file, so a hidden or switched-off entry becomes enabled
        // again.
        QVERIFY(trySetEnabled(entry, true));
        QVERIFY(entry.isEnabled());
    }

    void failuresReportTheSystemMessage()
    {
        // A file where the autostart directory belongs: nothing can be written below it.
        QVERIFY(QDir().mkpath(m_configHome));
        // With a plain file occupying the directory's path, the directory cannot be created.
        QVERIFY(writeFile(m_configHome + QStringLiteral("/autostart"), "not a directory"));
        AutostartEntry entry(entryPath(), QStringLiteral("/usr/bin/kestrion"));
        QString message;
        QVERIFY(!trySetEnabled(entry, true, &message));
        QVERIFY(!message.isEmpty());
        QVERIFY(!entry.isEnabled());
        // The failed write leaves the blocking file's bytes untouched.
        QCOMPARE(readFile(m_configHome + QStringLiteral("/autostart")), QByteArray("not a directory"));
        QVERIFY(!trySetEnabled(entry, true)); // no message wanted
    }

    void aDirectoryInPlaceOfTheEntryCannotBeRemoved()
    {
        // With a directory at the entry's path, there is no enabled entry, removal fails with a
        // message, and the directory survives.
        QVERIFY(QDir().mkpath(entryPath()));
        AutostartEntry entry(entryPath(), QStringLiteral("/usr/bin/kestrion"));
        QVERIFY(!entry.isEnabled());
        QString message;
        QVERIFY(!trySetEnabled(entry, false, &message));
        QVERIFY(!message.isEmpty());
        QVERIFY(QDir(entryPath()).exists());
    }

    void execLineQuotesTheExecutable_data()
    {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QString>("execLine");

        // In the file a backslash of a quoted argument is itself escaped: "\\\\" stands for one.
        QTest::newRow("plain") << "/usr/bin/kestrion"
                               << "\"/usr/bin/kestrion\" --autostart";
        QTest::newRow("blank") << "/opt/My Apps/kestrion"
                               << "\"/opt/My Apps/kestrion\" --autostart";
        QTest::newRow("double quote") << "/tmp/a\"b"
                                      << "\"/tmp/a\\\\\"b\" --autostart";
        QTest::newRow("dollar") << "/tmp/$HOME/k"
                                << "\"/tmp/\\\\$HOME/k\" --autostart";
        QTest::newRow("backtick") << "/tmp/`id`"
                                  << "\"/tmp/\\\\`id\\\\`\" --autostart";
        QTest::newRow("backslash") << "/tmp/a\\b"
                                   << "\"/tmp/a\\\\\\\\b\" --autostart";
        QTest::newRow("percent") << "/tmp/100%u"
                                 << "\"/tmp/100%%u\" --autostart";
        QTest::newRow("semicolon and ampersand") << "/tmp/a;b&c"
                                                 << "\"/tmp/a;b&c\" --autostart";
        QTest::newRow("line break") << "/tmp/a\nb"
                                    << "\"/tmp/a\\nb\" --autostart";
        QTest::newRow("chinese") << QStringLiteral("/home/用户/kestrion")
                                 << QStringLiteral("\"/home/用户/kestrion\" --autostart");
    }

    void execLineQuotesTheExecutable()
    {
        QFETCH(QString, executable);
        QFETCH(QString, execLine);
        QCOMPARE(AutostartEntry::execLine(executable), execLine);
        // Whatever the path holds, the entry keeps to its own lines.
        const QList<QByteArray> lines = AutostartEntry(entryPath(), executable).contents().split('\n');
        QCOMPARE(lines.size(), 6);
        QCOMPARE(lines.at(3), "Exec=" + execLine.toUtf8());
    }

    // The settings store switches start at login through the entry.

    void settingsStoreWritesAndRemovesTheEntry()
    {
        QSettings settings(m_dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
        // The store takes ownership of the entry through the unique_ptr and switches start at
        // login only through it.
        SettingsStore store(&settings,
                            std::make_unique<AutostartEntry>(entryPath(), QStringLiteral("/usr/bin/kestrion")));
        QSignalSpy launch(&store, &SettingsStore::launchAtLoginChanged);
        QSignalSpy changed(&store, &SettingsStore::changed);
        QVERIFY(!store.isLaunchAtLoginEnabled());

        store.setLaunchAtLogin(true);
        QVERIFY(QFile::exists(entryPath()));
        QVERIFY(store.isLaunchAtLoginEnabled());
        store.setLaunchAtLogin(false);
        QVERIFY(!QFile::exists(entryPath()));
        QVERIFY(!store.isLaunchAtLoginEnabled());
        // Disabling an already disabled entry still signals: three calls give three of each
        // signal, and the first carries true.
        store.setLaunchAtLogin(false);
        QCOMPARE(launch.count(), 3);
        QCOMPARE(changed.count(), 3);
        QCOMPARE(launch.at(0).first().toBool(), true);
        // Nothing about start at login goes into the settings file.
        QVERIFY(!settings.allKeys().join(u',').contains(QStringLiteral("aunch")));
    }

    void settingsStoreRaisesTheSystemMessage()
    {
        // A file where the autostart directory belongs makes every write fail, also for root.
        QVERIFY(QDir().mkpath(m_configHome));
        QVERIFY(writeFile(m_configHome + QStringLiteral("/autostart"), "not a directory"));
        QSettings settings(m_dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
        SettingsStore store(&settings,
                            std::make_unique<AutostartEntry>(entryPath(), QStringLiteral("/usr/bin/kestrion")));
        QSignalSpy launch(&store, &SettingsStore::launchAtLoginChanged);
        QString message;
        // The failure reaches the caller as a UserFacingError. QFAIL runs only if no exception is
        // thrown.
        try {
            store.setLaunchAtLogin(true);
            QFAIL("enabling must fail");
        } catch (const UserFacingError &error) {
            message = error.message();
        }
        QVERIFY2(!message.trimmed().isEmpty(), qPrintable(message));
        // A failed enable emits no change, and the switch stays off.
        QCOMPARE(launch.count(), 0);
        QVERIFY(!store.isLaunchAtLoginEnabled());
    }
};

// The GUI-less main is used, since nothing here paints.
QTEST_GUILESS_MAIN(TestAutostartEntry)
#include "tst_AutostartEntry.moc"
