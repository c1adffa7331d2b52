/*
 * Exercises JsonFile, which saves bytes by writing a temporary file beside the target and renaming
 * it over the old one. It loads through a caller's decoder that returns an empty optional for
 * content it rejects. Each test works inside one temporary folder that init() empties and
 * recreates, so backups and leftovers never carry over between tests. The checks cover a full
 * disk, a folder that cannot be made, backups of undecodable content, cleanup after interrupted
 * saves, kept permissions and an empty path.
 */
#include "core/JsonFile.h"

#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

namespace {

using testfiles::readFile;
using testfiles::writeFile;

// Accepts any content starting with '[' unchanged and rejects everything else, so a test can make
// a file undecodable through its first byte alone.
std::optional<QByteArray> acceptArrays(const QByteArray &data)
{
    return data.startsWith('[') ? std::optional(data) : std::nullopt;
}

/// A disk with no room left for this process: writing a regular file beyond `bytes` fails with
/// EFBIG (SIGXFSZ is ignored meanwhile), as writing to a full disk fails with ENOSPC. No root
/// needed; the limit is lifted again when this goes.
class FileSizeLimit final
{
public:
    // The handler is swapped before the limit drops, so no write can meet the limit while SIGXFSZ
    // still has its default action. Only the soft limit changes; the hard limit stays as the
    // process had it.
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_previous);
        rlimit limited = m_previous;
        limited.rlim_cur = bytes;
        m_active = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit()
    {
        // Restores in reverse order of the constructor, so the previous SIGXFSZ action returns
        // only after writes can no longer run past a lowered limit.
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    bool isActive() const { return m_active; }

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int) = SIG_DFL;
    bool m_active = false;
};

} // namespace

class TestJsonFile : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QString path() const { return m_dir.filePath(QStringLiteral("Kestrion/watchlist.json")); }
    // Lists regular files only, so temporary leftovers and backups show up while subfolders do
    // not.
    QStringList folderEntries() const
    {
        return QDir(m_dir.filePath(QStringLiteral("Kestrion"))).entryList(QDir::Files);
    }

private Q_SLOTS:
    void init()
    {
        // Removing and recreating the folder before each test keeps one test's backups and
        // leftovers out of the next; m_dir itself lives for the whole run.
        QDir(m_dir.filePath(QStringLiteral("Kestrion"))).removeRecursively();
        QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("Kestrion"))));
    }

    void aFullDiskLeavesTheOldFileAndSaysWhy()
    {
        const JsonFile file(path());
        const QByteArray old = "[\"the user's watchlist\"]";
        QVERIFY(file.save(old));

        const QByteArray bigger = "[\"" + QByteArray(4096, 'x') + "\"]";
        {
            // 64 bytes admits neither the 4100-byte new content nor its temporary copy, while the
            // earlier 24-byte file is already on disk.
            FileSizeLimit full(64);
            QVERIFY(full.isActive());
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression(QStringLiteral("^Cannot save ") + QRegularExpression::escape(path())
                                                    + QStringLiteral(": .*(large|space)")));
            QString reason;
            QVERIFY(!file.save(bigger, &reason));
            QVERIFY2(reason.contains(QStringLiteral("large")) || reason.contains(QStringLiteral("space")),
                     qPrintable(reason));
        }
        // After the failed save the old bytes are intact and no temporary file is left beside
        // them.
        QCOMPARE(readFile(path()), old);
        QCOMPARE(folderEntries(), QStringList{QStringLiteral("watchlist.json")});
        // With room again, the next save writes everything.
        QVERIFY(file.save(bigger));
        QCOMPARE(readFile(path()), bigger);
    }

    void aFolderThatCannotBeMadeIsLogged()
    {
        // A plain file named blocked makes the folder path under it impossible to create.
        QVERIFY(writeFile(m_dir.filePath(QStringLiteral("blocked")), "a file, not a folder"));
        const QString blockedPath = m_dir.filePath(QStringLiteral("blocked/Kestrion/watchlist.json"));
        QTest::ignoreMessage(
            QtWarningMsg,
            QRegularExpression(QStringLiteral("^Cannot save ") + QRegularExpression::escape(blockedPath)));
        QVERIFY(!JsonFile(blockedPath).save("[]"));
        QCOMPARE(readFile(m_dir.filePath(QStringLiteral("blocked"))), QByteArray("a file, not a folder"));
    }

    void undecodableContentIsKeptAndNoBackupReplacesAnother()
    {
        const JsonFile file(path());
        const auto loadWith = [&](const QByteArray &content) {
            writeFile(path(), content);
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("could not be read")));
            return file.load<QByteArray>(&acceptArrays);
        };
        // Each rejected load copies the content to the first free backup name: .bak, then .bak.1.
        QCOMPARE(loadWith("first broken"), std::nullopt);
        QCOMPARE(readFile(path() + QStringLiteral(".bak")), QByteArray("first broken"));
        // The undecodable file itself stays until a save replaces it.
        QCOMPARE(readFile(path()), QByteArray("first broken"));

        QCOMPARE(loadWith("second broken"), std::nullopt);
        QCOMPARE(readFile(path() + QStringLiteral(".bak")), QByteArray("first broken"));
        QCOMPARE(readFile(path() + QStringLiteral(".bak.1")), QByteArray("second broken"));

        // The same content again, start after start, is kept once.
        writeFile(path(), "second broken");
        // Content equal to an existing backup is not copied again, so repeated starts with the
        // same broken file do not pile up backups.
        QCOMPARE(file.load<QByteArray>(&acceptArrays), std::nullopt);
        QCOMPARE(file.backupPaths(), (QStringList{path() + QStringLiteral(".bak"), path() + QStringLiteral(".bak.1")}));

        writeFile(path(), "[1]");
        QCOMPARE(file.load<QByteArray>(&acceptArrays), std::optional(QByteArray("[1]")));
        // A file that decodes makes no backup, so the count stays at 2.
        QCOMPARE(file.backupPaths().size(), 2);
    }

    void anEmptyFileIsNeverKept_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("blank") << QByteArray(" \n\t");
    }

    void anEmptyFileIsNeverKept()
    {
        QFETCH(QByteArray, content);
        const JsonFile file(path());
        writeFile(path() + QStringLiteral(".bak"), "the earlier backup");
        writeFile(path(), content);
        // An empty or blank file is rejected like undecodable content but never copied, so it can
        // neither overwrite nor push aside the earlier backup.
        QCOMPARE(file.load<QByteArray>(&acceptArrays), std::nullopt);
        QCOMPARE(file.backupPaths(), QStringList{path() + QStringLiteral(".bak")});
        QCOMPARE(readFile(path() + QStringLiteral(".bak")), QByteArray("the earlier backup"));
    }

    void aSaveInterruptedBeforeItsLastStepLeavesNothingBehind()
    {
        // What saves killed before their rename leave: their temporary files beside the real one.
        writeFile(path(), "[]");
        // Only names made of the file's own name, the unfinished-save marker and exactly six
        // letters or digits are removed. The kept list holds near misses with five characters, an
        // extra extension and another file's name.
        writeFile(path() + QStringLiteral(".kestrion-unfinished-save-a1B2c3"), "[\"half");
        writeFile(path() + QStringLiteral(".kestrion-unfinished-save-ZZ0099"), "[\"other half");
        // The user's own copies, whatever their names, and another file's leftover stay.
        const QStringList kept{QStringLiteral("alerts.json.200101"),
                               QStringLiteral("alerts.json.kestrion-unfinished-save-Zz9Yy8"),
                               QStringLiteral("watchlist.json"),
                               QStringLiteral("watchlist.json.a1B2c3"),
                               QStringLiteral("watchlist.json.backup"),
                               QStringLiteral("watchlist.json.bak"),
                               QStringLiteral("watchlist.json.before"),
                               QStringLiteral("watchlist.json.kestrion-unfinished-save-a1B2c"),
                               QStringLiteral("watchlist.json.kestrion-unfinished-save-a1B2c3.txt"),
                               QStringLiteral("watchlist.json.notes.txt")};
        for (const QString &name : kept) {
            if (name != QStringLiteral("watchlist.json"))
                writeFile(m_dir.filePath(QStringLiteral("Kestrion/") + name), name.toUtf8());
        }
        // A load alone clears the leftovers, and the real file still decodes.
        QCOMPARE(JsonFile(path()).load<QByteArray>(&acceptArrays), std::optional(QByteArray("[]")));
        // entryList sorts by name by default and kept is already in that order, so this compares
        // exactly which files remain.
        QCOMPARE(folderEntries(), kept);
        for (const QString &name : kept) {
            if (name != QStringLiteral("watchlist.json"))
                QCOMPARE(readFile(m_dir.filePath(QStringLiteral("Kestrion/") + name)), name.toUtf8());
        }
    }

    void aSaveKeepsTheFilesPermissions()
    {
        const JsonFile file(path());
        QVERIFY(file.save("[1]"));
        QVERIFY(QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QVERIFY(file.save("[2]"));
        // 0xF0FF keeps the owner, group and other bits and drops the user bits (0x0F00), which Qt
        // reports for the current user rather than from the file's mode.
        const QFileDevice::Permissions ownerGroupOther(0xF0FF);
        QCOMPARE(QFile::permissions(path()) & ownerGroupOther, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(readFile(path()), QByteArray("[2]"));
        QCOMPARE(folderEntries(), QStringList{QStringLiteral("watchlist.json")});
    }

    void noPathMeansNoFile()
    {
        // With an empty path, save gives false and load an empty optional.
        const JsonFile file{QString()};
        QVERIFY(!file.save("[]"));
        QCOMPARE(file.load<QByteArray>(&acceptArrays), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestJsonFile)
#include "tst_JsonFile.moc"
