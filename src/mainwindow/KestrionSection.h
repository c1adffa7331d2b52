#pragma once

#include "core/MainWindowNavigation.h"

#include <QColor>
#include <QList>
#include <QString>

/// One section of the main window's sidebar. The table is fixed; the navigation's mainSection
/// names the current one.
struct KestrionSection
{
    MainSection id = MainSection::watchlist;
    QString title;
    /// The symbol of the row's icon tile.
    QString systemImage;
    /// The colour of the row's icon tile.
    QColor accent;

    bool operator==(const KestrionSection &) const = default;

    /// The six sections in sidebar order: stock list, display, alerts, data, about, help.
    static const QList<KestrionSection> &all();
    /// The row of a section.
    static const KestrionSection &of(MainSection section);
};
