#pragma once

#include "StockAlertRule.h"

#include <QList>
#include <QString>

#include <optional>

/// The alerts file: a JSON array of rules, written whole and atomically.
struct StockAlertPersistence
{
    /// With no path, "alerts.json" in the user's data folder under "Kestrion"; a given path
    /// is used unchanged.
    explicit StockAlertPersistence(std::optional<QString> filePath = std::nullopt);
    /// "alerts.json" inside the given folder.
    static StockAlertPersistence inDirectory(const QString &directory);

    /// None only when the system names no data folder; then nothing is loaded or saved.
    std::optional<QString> filePath;

    /// The stored rules; empty when the file is missing, unreadable or undecodable. An
    /// undecodable file is first copied to "<file>.bak", since the next save replaces it.
    QList<StockAlertRule> load() const;
    /// Writes the whole list after creating the folder; failures leave the old file and are
    /// not reported.
    void save(const QList<StockAlertRule> &rules) const;

    /// The path of the copy an undecodable file is kept in.
    QString backupPath() const;
};
