#pragma once

#include "ui/PaintedRowsAccessible.h"

#include <QAccessible>
#include <QPointer>
#include <QUuid>

class ReorderableStockList;
class QWidget;
struct StockRowModel;

/// One row of a ReorderableStockList as the interfaces that read its painted rows out see it:
/// its stock, whether the list shows it, and where it is on screen.
class StockListRowElement
{
public:
    StockListRowElement(QWidget *rows, const QUuid &stockID);

    const QUuid &stockID() const { return m_stockID; }
    QWidget *rows() const { return m_rows.data(); }
    /// The list, while it shows the row; none otherwise.
    ReorderableStockList *list() const;
    /// What the row shows, while the list shows it.
    const StockRowModel *model() const;
    /// Where the row is drawn now, on screen; empty while the list does not show it.
    QRect screenRect() const;
    /// Invisible while the list does not show the row or the rows are hidden.
    QAccessible::State shownState() const;

private:
    QPointer<QWidget> m_rows;
    QUuid m_stockID;
};

namespace stocklistaccessibility {
/// The list whose painted rows `rows` are.
ReorderableStockList *listOf(const QWidget *rows);
/// The stocks of the rows the list shows, in order; none while the list is not ready.
QList<QUuid> shownIDs(const QWidget *rows);
} // namespace stocklistaccessibility

/// The painted rows of a ReorderableStockList: a list of `Row` elements, one per row shown, in
/// the order shown.
template<class Row>
class StockListRowsAccessible : public PaintedRowsOf<Row>
{
public:
    using PaintedRowsOf<Row>::PaintedRowsOf;

protected:
    QList<QUuid> shownIDs() const override { return stocklistaccessibility::shownIDs(this->widget()); }
};
