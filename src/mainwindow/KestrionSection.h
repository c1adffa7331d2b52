#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

/// One section of the main window's sidebar. The table is fixed; the store's mainSectionID
/// names the current one.
struct KestrionSection
{
    QString id;
    QString title;
    /// The symbol of the row's icon tile.
    QString systemImage;
    /// The colour of the row's icon tile.
    QColor accent;

    bool operator==(const KestrionSection &) const = default;

    /// The six sections in sidebar order: stock list, display, alerts, data, about, help.
    static const QList<KestrionSection> &all();
    /// The first row: shown whenever the stored id matches no section.
    static const KestrionSection &watchlist();
    /// The section of exactly this id, if there is one.
    static std::optional<KestrionSection> withID(const QString &id);
    /// The section of this id, else the stock list.
    static const KestrionSection &resolve(const QString &id);
};

namespace kestrionsection {
inline const QString watchlistID = QStringLiteral("watchlist");
inline const QString displayID = QStringLiteral("display");
inline const QString alertsID = QStringLiteral("alerts");
inline const QString dataID = QStringLiteral("data");
inline const QString aboutID = QStringLiteral("about");
inline const QString helpID = QStringLiteral("help");
} // namespace kestrionsection
