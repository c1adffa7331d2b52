#pragma once

#include "stocklist/ReorderableStockList.h"

#include "marketdata/records/Stock.h"

#include <QList>
#include <QUuid>

#include <functional>
#include <optional>

class QAction;
class QKeyEvent;

/// The scrolling rows of the watchlist pane: one 58-pixel MainStockRow slot per stock, 24 in
/// from both sides, reordered by dragging; a tap, a press that never moved 4 pixels, opens the
/// stock; the row menu offers "置顶" and "删除". The rows' frames are kept in the scroll area's
/// visible frame, where the drag and the tap look rows up.
class WatchlistStockList final : public ReorderableStockList
{
    Q_OBJECT

public:
    static constexpr int slotHeight = 58;
    static constexpr int sideInset = 24;
    /// Between a slot's edge and its row's content.
    static constexpr int rowPadding = 6;
    /// The corners of a dragged row's card.
    static constexpr qreal draggedCornerRadius = 10;

    /// `floatingLayer` holds the floating copy of a dragged row, above the list and not clipped
    /// by it; it must contain the list. The stores must outlive the list.
    WatchlistStockList(WatchlistStore &store, const SettingsStore &settings, QWidget *floatingLayer,
                       QWidget *parent = nullptr);

    /// Called with the stock whose delete the row menu asked for.
    void setDeleteHandler(std::function<void(const Stock &)> handler) { m_onDelete = std::move(handler); }

    /// Opens the stock of the row under the point (in the visible frame), unless a drag is under way.
    void handleRowTap(const QPointF &point);
    /// Opens the stock's page (the row's accessible press).
    void openStock(const QUuid &stockID);

    /// The row the keyboard is on: Tab reaches the rows, the arrow keys, Home and End move
    /// between them, Return, Enter and Space open its stock. None before the rows had the focus.
    std::optional<QUuid> focusedStockID() const { return m_focusedID; }
    /// Whether the rows have the keyboard focus (the focused row shows its ring).
    bool rowsHaveFocus() const;

    void paintRow(QPainter &painter, const QRectF &row, const QUuid &id) const override;

protected:
    qreal rowInset() const override { return sideInset; }
    qreal rowHeight() const override { return slotHeight; }

    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void trackTap(QEvent *event);
    /// Handles a key on the rows; true when it was theirs.
    bool handleRowKey(const QKeyEvent *event);
    /// The row the keyboard lands on when the rows take the focus.
    std::optional<QUuid> rowToFocus() const;
    void focusRow(const QUuid &id);
    void announceFocusedRow();

    QAction *m_pin;
    QAction *m_delete;
    std::function<void(const Stock &)> m_onDelete;

    /// The press of a possible tap, in the visible frame; dropped once it moves 4 pixels.
    std::optional<QPointF> m_tapPress;
    std::optional<QUuid> m_focusedID;
};
