#pragma once

#include "marketdata/records/Stock.h"

#include <QList>
#include <QString>

#include <optional>

/// Reads and writes the watchlist file, "watchlist.json": a JSON array of stocks in list order,
/// through JsonFile (atomic saves that leave the old file on failure, content that cannot be read
/// whole kept under a backup name of its own).
class WatchlistPersistence final
{
public:
    /// The file in the user's data folder: GenericDataLocation + "/Kestrion/watchlist.json".
    WatchlistPersistence();
    /// The file "watchlist.json" in the given folder; an empty folder means no file at all
    /// (the store then works in memory only).
    explicit WatchlistPersistence(QString folder);

    /// The file's path, or an empty text when there is no location.
    QString filePath() const;
    /// Where the first content that could not be read whole is kept ("watchlist.json.bak");
    /// later ones get ".bak.1", ".bak.2", ...
    QString backupFilePath() const;

    /// The stocks in file order as decode() reads them (no sorting, no renumbering), except that
    /// a stock whose id an earlier stock already has gets a fresh id, and the file is saved so.
    /// A missing, empty or undecodable file gives an empty list. A file of which decode() left
    /// a stock out is kept under a backup name (backupFilePath(), or the next free one) before
    /// anything is saved.
    QList<Stock> load() const;
    /// Writes the whole list atomically, creating the folder first. False when the file could
    /// not be replaced; the old file then stays as it was, and `failureReason` gets the system's
    /// reason.
    bool save(const QList<Stock> &stocks, QString *failureReason = nullptr) const;

    /// The reading of a watchlist file's content: a fault of the array or of any stock's keys
    /// rejects the whole array. A name beyond stockname::maximumLength is cut; a stock whose
    /// symbol is longer than any code (longestResolvedCode) is left out, and `leftOut` then set.
    static std::optional<QList<Stock>> decode(const QByteArray &data, bool *leftOut = nullptr);
    static QByteArray encode(const QList<Stock> &stocks);

private:
    QString m_folder;
};
