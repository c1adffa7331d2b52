#pragma once

#include "PaintedElementAccessible.h"
#include "marketdata/records/UuidKey.h"

#include <QAccessibleWidget>
#include <QUuid>

#include <optional>

/// Painted stock rows read as a list: its children are one element per stock, in the order
/// shown, each kept while the list's interface lives.
class PaintedRowsAccessible : public QAccessibleWidget
{
public:
    explicit PaintedRowsAccessible(QWidget *rows)
        : QAccessibleWidget(rows, QAccessible::List)
    {
    }

    int childCount() const override { return int(shownIDs().size()); }

    QAccessibleInterface *child(int index) const override
    {
        const QList<QUuid> shown = shownIDs();
        if (index < 0 || index >= shown.size())
            return nullptr;
        const QUuid &stockID = shown.at(index);
        return m_rows.element(stockID, [&] { return makeRow(stockID); });
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const std::optional<QUuid> stockID = rowStockID(child);
        return stockID ? int(shownIDs().indexOf(*stockID)) : -1;
    }

    QAccessibleInterface *childAt(int x, int y) const override { return paintedelements::childAt(this, x, y); }

protected:
    /// The stocks of the rows shown, in order; none while the list is not ready.
    virtual QList<QUuid> shownIDs() const = 0;
    virtual QAccessibleInterface *makeRow(const QUuid &stockID) const = 0;
    /// The stock of a row this list made.
    virtual std::optional<QUuid> rowStockID(const QAccessibleInterface *child) const = 0;

private:
    mutable AccessibleElementCache<UuidKey> m_rows;
};

/// Painted rows whose elements are of one class `Row`, made from the rows widget and a stock id,
/// and telling their stock by `stockID()`.
template<class Row>
class PaintedRowsOf : public PaintedRowsAccessible
{
public:
    using PaintedRowsAccessible::PaintedRowsAccessible;

protected:
    QAccessibleInterface *makeRow(const QUuid &stockID) const override { return new Row(widget(), stockID); }
    std::optional<QUuid> rowStockID(const QAccessibleInterface *child) const override
    {
        const auto *row = dynamic_cast<const Row *>(child);
        return row ? std::optional<QUuid>(row->stockID()) : std::nullopt;
    }
};
