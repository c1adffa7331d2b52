#pragma once

#include "marketdata/records/Stock.h"

#include <QList>
#include <QString>

#include <optional>

/// Reads and writes the watchlist file, "watchlist.json": a JSON array of stocks in list order.
///
/// Persistence is best effort: nothing here reports an error. A missing file reads as an empty
/// list. An undecodable file (hand-edited, truncated, from another version) also reads as empty,
/// but is first copied to "watchlist.json.bak" beside it, so that the next save cannot destroy
/// the user's only copy of the watchlist.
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
    QString backupFilePath() const;

    /// The stocks in file order, exactly as stored (no sorting, no renumbering).
    QList<Stock> load() const;
    /// Writes the whole list atomically, creating the folder first. Failures are ignored.
    void save(const QList<Stock> &stocks) const;

    /// The strict reading of a watchlist file's content: any fault rejects the whole array.
    static std::optional<QList<Stock>> decode(const QByteArray &data);
    static QByteArray encode(const QList<Stock> &stocks);

private:
    QString m_folder;
};
