/*
 * Adapts the generic reorderable stock list to the popup. It supplies row geometry from the layout
 * rules, paints each row with StockRow using the cached compact flag and fields, draws a separator
 * between rows and adds a remove action to the row menu. takeRowSettings is the only place the
 * cached settings change, and its return value reports whether anything differs.
 */
#include "MenuStockList.h"

#include "MenuBarLayoutRules.h"
#include "MenuStockListAccessibility.h"
#include "StockRow.h"
#include "StockRowParts.h"

#include "core/SettingsStore.h"
#include "core/WatchlistStore.h"
#include "ui/SymbolIcon.h"
#include "ui/Theme.h"

#include <QMenu>
#include <QPainter>

MenuStockList::MenuStockList(WatchlistStore &store, const SettingsStore &settings, QWidget *floatingLayer,
                             QWidget *parent)
    : ReorderableStockList(store, settings, floatingLayer, false, parent)
{
    QAction *remove =
        rowMenu()->addAction(SymbolIcon::icon(QStringLiteral("trash"), Theme::text(false)), QStringLiteral("移除股票"));
    // takeMenuStock gives the stock whose menu was opened; nothing is removed when there is no
    // such stock or no store.
    connect(remove, &QAction::triggered, this, [this] {
        if (const std::optional<QUuid> stock = takeMenuStock(); stock && this->store())
            this->store()->removeStock(*stock);
    });
    connect(rowMenu(), &QMenu::aboutToShow, this, [this, remove] {
        // The icon is rebuilt each time the menu opens, so the trash symbol matches the current
        // light or dark appearance.
        remove->setIcon(SymbolIcon::icon(QStringLiteral("trash"), Theme::text(Theme::isDark(this))));
    });
    exposeRows(menustocklistaccessibility::rowsInterface);
}

bool MenuStockList::takeRowSettings(const SettingsStore &settings)
{
    const bool compact = settings.compactMode();
    const MenuRowFields fields = settings.menuRowFields();
    // Returns whether either value changed; an unchanged pair leaves the cache as it is.
    if (m_compact == compact && m_fields == fields)
        return false;
    m_compact = compact;
    m_fields = fields;
    return true;
}

qreal MenuStockList::rowInset() const
{
    return menubarlayout::listInset;
}

qreal MenuStockList::rowHeight() const
{
    return menubarlayout::cellHeight(m_compact);
}

qreal MenuStockList::rowPitch() const
{
    // The pitch is the cell plus the 1-pixel separator, for example 48 + 1 = 49 in compact mode.
    return rowHeight() + menubarlayout::separatorHeight;
}

void MenuStockList::paintRow(QPainter &painter, const QRectF &cell, const QUuid &id) const
{
    const StockRowModel *model = rowModel(id);
    // A row whose model is gone paints nothing.
    if (!model)
        return;
    const StockRowPalette palette = StockRowPalette::of(Theme::isDark(this));
    StockRow::paint(painter, cell, *model, m_fields, RowMetrics::of(m_compact), palette);
}

void MenuStockList::paintBelowRow(QPainter &painter, const QRectF &row, qsizetype index, qsizetype count) const
{
    // The last row gets no separator: with a count of 5, index 4 stops here.
    if (index + 1 >= count)
        return;
    const qreal inset = RowMetrics::of(m_compact).separatorInset;
    // The line begins the row metrics' inset in from the left, reaches the row's right edge and is
    // one pixel tall at the row's bottom.
    painter.fillRect(QRectF(row.left() + inset, row.bottom(), row.width() - inset, menubarlayout::separatorHeight),
                     Theme::label(Theme::Label::quaternary, Theme::isDark(this)));
}
