#pragma once

// Whole-file reads and writes for tests that look at the files the program keeps. Header-only.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace testfiles {

/// The file's content; empty when it cannot be read.
inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// Replaces the file's content; false when it cannot be written whole.
inline bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

} // namespace testfiles
