#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace fuzz {

/// A folder of real files for the harnesses of the stored files, emptied for every input.
/// It lives in memory where the system offers it (/dev/shm): saves sync to disk, and a disk
/// would make each input wait for that.
class FuzzFolder final
{
public:
    FuzzFolder()
        : m_dir(templatePath())
    {
        if (!m_dir.isValid()) {
            std::fprintf(stderr, "no temporary folder\n");
            std::abort();
        }
    }

    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

    /// Removes everything in it, then writes one file.
    void reset(const QString &name, const QByteArray &contents) const
    {
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
        QFile file(filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
            std::abort();
        }
    }

    QByteArray read(const QString &name) const
    {
        QFile file(filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    static QString templatePath()
    {
        const QString memory = QStringLiteral("/dev/shm");
        const QFileInfo info(memory);
        const QString base = info.isDir() && info.isWritable() ? memory : QDir::tempPath();
        return base + QStringLiteral("/kestrion-fuzz-XXXXXX");
    }

    QTemporaryDir m_dir;
};

} // namespace fuzz
