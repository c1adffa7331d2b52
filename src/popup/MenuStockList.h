#pragma once

#include "stocklist/ReorderableStockList.h"

#include "core/MenuRowFields.h"

#include <QUuid>

/// The popup's stock list: the rows of the chosen kind (normal or compact) with the parts the
/// settings pick and a separator under every row but the last, reordered by dragging, and the
/// row menu with "移除股票", which removes the stock at once.
class MenuStockList final : public ReorderableStockList
{
    Q_OBJECT

public:
    /// `floatingLayer` holds the drag's floating copy, above the list and not clipped by it;
    /// it must contain the list. The stores must outlive the list.
    MenuStockList(WatchlistStore &store, const SettingsStore &settings, QWidget *floatingLayer,
                  QWidget *parent = nullptr);

    /// The parts a row shows.
    MenuRowFields rowFields() const { return m_fields; }

    /// Paints one row's content into `cell` (the floating copy and pictures use it too).
    void paintRow(QPainter &painter, const QRectF &cell, const QUuid &id) const override;

protected:
    qreal rowInset() const override;
    qreal rowHeight() const override;
    qreal rowPitch() const override;
    void paintBelowRow(QPainter &painter, const QRectF &row, qsizetype index, qsizetype count) const override;
    bool takeRowSettings(const SettingsStore &settings) override;

private:
    bool m_compact = false;
    MenuRowFields m_fields = MenuRowFields::defaults();
};
