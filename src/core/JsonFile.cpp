#include "JsonFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcKestrionFiles, "kestrion.files")

namespace {

const QString backupSuffix = QStringLiteral(".bak");
const QString temporaryInfix = QStringLiteral(".kestrion-unfinished-save-");

bool isBlank(const QByteArray &data)
{
    return data.trimmed().isEmpty();
}

} // namespace

JsonFile::JsonFile(QString filePath)
    : m_filePath(std::move(filePath))
{
}

std::optional<QByteArray> JsonFile::read() const
{
    if (m_filePath.isEmpty())
        return std::nullopt;
    removeInterruptedSaves();
    QFile file(m_filePath);
    if (!file.exists())
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcKestrionFiles, "Cannot read %s: %s", qPrintable(m_filePath), qPrintable(file.errorString()));
        return std::nullopt;
    }
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        qCWarning(lcKestrionFiles, "Cannot read %s: %s", qPrintable(m_filePath), qPrintable(file.errorString()));
        return std::nullopt;
    }
    // An empty file holds nothing to keep: it reads as no content.
    if (isBlank(data))
        return std::nullopt;
    return data;
}

bool JsonFile::save(const QByteArray &data, QString *failureReason) const
{
    const auto fail = [&](const QString &reason) {
        qCWarning(lcKestrionFiles, "Cannot save %s: %s", qPrintable(m_filePath), qPrintable(reason));
        if (failureReason)
            *failureReason = reason;
        return false;
    };
    if (m_filePath.isEmpty())
        return false;
    const QString folder = QFileInfo(m_filePath).absolutePath();
    errno = 0;
    if (!QDir().mkpath(folder)) {
        const int systemError = errno;
        return fail(QStringLiteral("the folder %1 cannot be created").arg(folder)
                    + (systemError != 0
                           ? QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(std::strerror(systemError)))
                           : QString()));
    }

    // A temporary name of our own, so that the clean-up at the next load can tell a save's
    // leftover from anything the user keeps beside the file.
    QTemporaryFile file(m_filePath + temporaryInfix + QStringLiteral("XXXXXX"));
    const auto systemReason = [&](int systemError) {
        // Qt does not always keep the system's reason (a failed flush reads "Unknown error").
        return systemError != 0 ? QString::fromLocal8Bit(std::strerror(systemError)) : file.errorString();
    };
    errno = 0;
    if (!file.open())
        return fail(systemReason(errno));
    const QFileInfo existing(m_filePath);
    file.setPermissions(existing.exists() ? existing.permissions()
                                          : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                | QFileDevice::ReadOther);
    errno = 0;
    if (file.write(data) != data.size() || !file.flush())
        return fail(systemReason(errno));
    errno = 0;
    if (::fsync(file.handle()) != 0)
        return fail(systemReason(errno));
    // rename(2) puts the whole new file in place at once, over the old one.
    if (::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(m_filePath).constData()) != 0)
        return fail(systemReason(errno));
    file.setAutoRemove(false);
    return true;
}

QStringList JsonFile::backupPaths() const
{
    QStringList paths;
    if (m_filePath.isEmpty())
        return paths;
    const QString first = m_filePath + backupSuffix;
    if (!QFileInfo::exists(first))
        return paths;
    paths.append(first);
    for (int number = 1; QFileInfo::exists(first + u'.' + QString::number(number)); ++number)
        paths.append(first + u'.' + QString::number(number));
    return paths;
}

void JsonFile::keepCopy(const QByteArray &data) const
{
    const QStringList kept = backupPaths();
    // The same content kept before (a file that stays undecodable from start to start) is not
    // kept twice.
    for (const QString &path : kept) {
        QFile backup(path);
        if (backup.size() == data.size() && backup.open(QIODevice::ReadOnly) && backup.readAll() == data)
            return;
    }
    const QString path =
        kept.isEmpty() ? m_filePath + backupSuffix : m_filePath + backupSuffix + u'.' + QString::number(kept.size());
    QFile backup(path);
    // NewOnly: a backup is never written over an existing file.
    if (!backup.open(QIODevice::WriteOnly | QIODevice::NewOnly) || backup.write(data) != data.size()
        || !backup.flush()) {
        qCWarning(lcKestrionFiles, "Cannot keep %s as %s: %s", qPrintable(m_filePath), qPrintable(path),
                  qPrintable(backup.errorString()));
        backup.close();
        if (backup.size() != data.size())
            backup.remove();
        return;
    }
    qCWarning(lcKestrionFiles, "%s could not be read whole; its content is kept in %s", qPrintable(m_filePath),
              qPrintable(path));
}

void JsonFile::removeInterruptedSaves() const
{
    // Only the temporary files of our own saves; everything else beside the file is the user's.
    const QFileInfo info(m_filePath);
    const QRegularExpression temporaryName(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(info.fileName() + temporaryInfix) + QStringLiteral("[A-Za-z0-9]{6}")));
    const QDir folder = info.absoluteDir();
    const QStringList entries =
        folder.entryList({info.fileName() + temporaryInfix + u'*'}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &entry : entries) {
        if (temporaryName.match(entry).hasMatch())
            QFile::remove(folder.filePath(entry));
    }
}
