#pragma once

#include <QByteArray>
#include <QLoggingCategory>
#include <QString>

#include <functional>
#include <optional>

Q_DECLARE_LOGGING_CATEGORY(lcKestrionFiles)

/// One of the program's JSON files (the watchlist, the alert rules), read at start-up and written
/// whole after every change. Nothing the user had is ever lost to it:
/// - a save writes a new file beside the old one and puts it in place only when every byte has
///   been written, flushed and committed; a failure (full disk, no permission) leaves the old
///   file untouched and is logged with the path and the system's reason, and the caller's state
///   stays as it is, so the next save writes it all again;
/// - content that cannot be read, or is read only in part, is kept under a backup name of its own
///   ("watchlist.json.bak", then "watchlist.json.bak.1", ...) before anything replaces it; an
///   empty file is no content and is never kept, and a backup never replaces an earlier one;
/// - the temporary file of a save that was interrupted before its last step
///   ("watchlist.json.kestrion-unfinished-save-XXXXXX", a name only a save makes) is removed at
///   the next load; nothing else beside the file is ever touched.
class JsonFile final
{
public:
    /// An empty path means no file: nothing is loaded or saved.
    explicit JsonFile(QString filePath);

    QString filePath() const { return m_filePath; }

    /// The decoded content. None when there is no file, it cannot be read, it is empty, or
    /// `decode` refuses its content (which is then kept under a backup name first).
    template<typename T>
    std::optional<T> load(const std::function<std::optional<T>(const QByteArray &)> &decode) const
    {
        return loadInPart<T>([&decode](const QByteArray &data, bool *) { return decode(data); });
    }

    /// As load(), for a decoding that may read the content but leave part of it out, saying so
    /// in `leftOut`: the next save would lose that part, so the content is kept under a backup
    /// name as well.
    template<typename T>
    std::optional<T> loadInPart(const std::function<std::optional<T>(const QByteArray &, bool *leftOut)> &decode) const
    {
        const std::optional<QByteArray> data = read();
        if (!data)
            return std::nullopt;
        bool leftOut = false;
        std::optional<T> value = decode(*data, &leftOut);
        if (!value || leftOut)
            keepCopy(*data);
        return value;
    }

    /// Writes the data atomically after creating the folder; false, with the failure logged and
    /// its reason (the system's words) put in `failureReason`, when the file could not be replaced.
    bool save(const QByteArray &data, QString *failureReason = nullptr) const;

    /// The backups kept of undecodable content so far, oldest first.
    QStringList backupPaths() const;

private:
    std::optional<QByteArray> read() const;
    void keepCopy(const QByteArray &data) const;
    void removeInterruptedSaves() const;

    QString m_filePath;
};
