#pragma once

#include "StockAlertRule.h"

#include <QList>
#include <QString>

#include <optional>

/// The alerts file: a JSON array of rules, through JsonFile (atomic saves that leave the old
/// file on failure, undecodable content kept under a backup name of its own).
struct StockAlertPersistence
{
    /// With no path, "alerts.json" in the user's data folder under "Kestrion"; a given path
    /// is used unchanged.
    explicit StockAlertPersistence(std::optional<QString> filePath = std::nullopt);
    /// "alerts.json" inside the given folder.
    static StockAlertPersistence inDirectory(const QString &directory);

    /// None only when the system names no data folder; then nothing is loaded or saved.
    std::optional<QString> filePath;

    /// The stored rules; empty when the file is missing, unreadable, empty or undecodable. A rule
    /// whose id an earlier rule already has gets a fresh id, and the file is saved so.
    QList<StockAlertRule> load() const;
    /// Writes the whole list after creating the folder. A number JSON cannot hold (NaN, infinity)
    /// does not cost the other rules: a firing time is left out, a creation time written as 0,
    /// and only a rule whose threshold is such a number is left out of the file. False when the
    /// file could not be replaced; the old file then stays as it was, and `failureReason` gets the
    /// system's reason.
    bool save(const QList<StockAlertRule> &rules, QString *failureReason = nullptr) const;

    /// Where the first undecodable content is kept ("alerts.json.bak"); later ones get ".bak.1", ...
    QString backupPath() const;
};
