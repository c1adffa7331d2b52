#pragma once

#include "core/MainWindowNavigation.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

/// One section of the main window's sidebar. The table is fixed; the navigation's mainSectionID
/// names the current one, a MainSection's id.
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
