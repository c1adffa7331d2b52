#pragma once

#include "StockRowContent.h"
#include "stocklist/ReorderableStockList.h"

#include "core/MenuRowFields.h"
#include "marketdata/records/Stock.h"

#include <QHash>
#include <QList>
#include <QUuid>

#include <functional>

/// The popup's stock list: the rows of the chosen kind (normal or compact) with a separator
/// under every row but the last, reordered by dragging, and the row menu with "移除股票".
class MenuStockList final : public ReorderableStockList
{
    Q_OBJECT

public:
    /// `floatingLayer` holds the drag's floating copy, above the list and not clipped by it;
    /// it must contain the list.
    explicit MenuStockList(QWidget *floatingLayer, QWidget *parent = nullptr);

    /// The stocks in display order with their contents (by id). Changes of the shown order
    /// animate, except right after a drag, when the list takes the new order at once.
    void setRows(const QList<Stock> &sortedStocks, const UuidHash<StockRowContent> &contents);
    void setRowStyle(bool compact, MenuRowFields fields);
    /// Called with the stock chosen in the row menu.
    void setRemoveHandler(std::function<void(const QUuid &)> handler) { m_onRemove = std::move(handler); }

    /// The parts a row shows.
    MenuRowFields rowFields() const { return m_fields; }
    /// Whether a separator is drawn under the stock's row.
    bool hasSeparatorBelow(const QUuid &id) const;
    /// What the stock's row shows, or none for a stock the list does not hold.
    const StockRowContent *rowContent(const QUuid &id) const;

    /// Paints one row's content into `cell` (the floating copy and pictures use it too).
    void paintRow(QPainter &painter, const QRectF &cell, const QUuid &id) const override;

protected:
    qreal rowInset() const override;
    qreal rowHeight() const override;
    qreal rowPitch() const override;
    void paintBelowRow(QPainter &painter, const QRectF &row, qsizetype index, qsizetype count) const override;
    bool hasRow(const QUuid &id) const override;
    void dragFinished() override;

private:
    std::function<void(const QUuid &)> m_onRemove;
    UuidHash<StockRowContent> m_contents;
    bool m_compact = false;
    MenuRowFields m_fields = MenuRowFields::defaults();
};
