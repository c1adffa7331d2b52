/*
 * Checks that an AutostartEntry for a program placed under awkwardly named folders passes
 * desktop-file-validate and, started with gio launch, runs exactly that program with the single
 * argument --autostart. Each data row gets its own directory under the shared temporary directory,
 * holding a shell script that records its $0 and arguments, plus the entry file. Rows differ only
 * in the folder name: plain, with a space, with shell metacharacters, and with non-Latin
 * characters.
 */
#include "platform/AutostartEntry.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// The autostart entry as the desktop meets it: checked by the freedesktop validator, then
// launched through GLib's desktop-entry launcher, the same code a GNOME or Xfce session uses.
// The started program is a script that records how it was called, installed at awkward paths.
class TestAutostartLaunch : public QObject
{
    Q_OBJECT

private:
    // Holds every row's files; created once for the test case and removed with the test object.
    QTemporaryDir m_dir;

    // A missing tool aborts the whole run through qFatal instead of failing a single row.
    static QString tool(const QString &name)
    {
        const QString path = QStandardPaths::findExecutable(name);
        if (path.isEmpty())
            qFatal("%s is missing (scripts/debian-packages-test.txt lists its package)", qPrintable(name));
        return path;
    }

    // Runs a program to its end with stdout and stderr merged, returning all it printed; exitCode
    // is written only when the process finishes within 60 s, and is -1 after a crash.
    static QString run(const QString &program, const QStringList &arguments, int *exitCode)
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
        if (!process.waitForFinished(60000))
            return QStringLiteral("did not finish");
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        return QString::fromUtf8(process.readAll());
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void theEntryStartsTheProgramMarked_data()
    {
        QTest::addColumn<QString>("folder");

        QTest::newRow("plain") << "bin";
        QTest::newRow("blank") << "My Apps";
        QTest::newRow("shell characters") << "a \"b\" $HOME `id` \\ c";
        QTest::newRow("chinese") << QStringLiteral("应用 程序");
    }

    void theEntryStartsTheProgramMarked()
    {
        QFETCH(QString, folder);
        // Each row works in a directory named after its data tag with spaces turned into dashes,
        // e.g. "shell characters" becomes "shell-characters", so rows never share a record file.
        const QString base = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'));
        const QString record = base + QStringLiteral("/called");
        const QString program = base + u'/' + folder + QStringLiteral("/kestrion");
        QVERIFY(QDir().mkpath(base + u'/' + folder));
        QFile script(program);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The script writes $0 and each argument, one per line, to a .part file and then renames
        // it, so the wait below never reads a half-written record.
        script.write("#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > \"" + record.toUtf8() + ".part\"\nmv \""
                     + record.toUtf8() + ".part\" \"" + record.toUtf8() + "\"\n");
        script.close();
        QVERIFY(script.setPermissions(script.permissions() | QFileDevice::ExeOwner));

        AutostartEntry entry(base + QStringLiteral("/autostart/kestrion.desktop"), program);
        entry.setEnabled(true); // throws on failure

        int exitCode = 0;
        // Any validator output fails the row, even with exit code 0, and becomes the failure
        // message.
        const QString findings = run(tool(QStringLiteral("desktop-file-validate")), {entry.filePath()}, &exitCode);
        QVERIFY2(exitCode == 0 && findings.isEmpty(), qPrintable(findings));

        const QString launchOutput =
            run(tool(QStringLiteral("gio")), {QStringLiteral("launch"), entry.filePath()}, &exitCode);
        QVERIFY2(exitCode == 0, qPrintable(launchOutput));
        // gio launch can return before the program has run, so the record is awaited for up to 30
        // s.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 30000);
        QFile called(record);
        QVERIFY(called.open(QIODevice::ReadOnly));
        // $0 must equal the path byte for byte, so the entry's quoting has to carry the folder
        // through unchanged, e.g. the literal $HOME and backticks in the shell characters row.
        QCOMPARE(QString::fromUtf8(called.readAll()), program + QStringLiteral("\n--autostart\n"));
    }
};

QTEST_GUILESS_MAIN(TestAutostartLaunch)
#include "tst_AutostartLaunch.moc"
