#pragma once

#include "marketdata/records/Stock.h"
#include "marketdata/records/UuidKey.h"
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSet>
#include <QUuid>

#include <functional>
#include <optional>

class QWidget;

/// Reordering a stock list by dragging a row: the state of one drag and its rules, apart from
/// any particular list. The list tells it where its row cells are (`setRowFrames`, in the
/// list's own coordinate space) and feeds it the pointer; the engine decides when a drag
/// starts, which row it holds, the order to preview while the pointer moves, and the one move
/// to commit on release. Nothing reaches the watchlist before the release.
///
/// A press of the left button that moves at least minimumDistance starts the gesture; its
/// first change picks the row under the press point (or none, for the whole gesture). A drag
/// whose release is lost (the window deactivates or hides, the mouse grab goes, a move comes
/// with the left button up) is cancelled without committing, and so is one the user calls off
/// with Escape.
class StockReorderDrag final : public QObject
{
    Q_OBJECT

public:
    static constexpr qreal minimumDistance = 4;
    /// How long the rows take to move to a new preview order (ease in-out).
    static constexpr int previewAnimationMs = 180;

    using RowFrames = UuidHash<QRectF>;
    /// The ids of the watchlist in display order, now.
    using OrderSource = std::function<QList<QUuid>()>;
    /// Commits one move: offsets of the display order and the destination counted before the
    /// stocks are taken out (WatchlistStore::moveStocks).
    using MoveHandler = std::function<void(const QSet<int> &sourceOffsets, int destination)>;

    struct Move
    {
        int source = 0;
        int destination = 0;
        bool operator==(const Move &) const = default;
    };

    explicit StockReorderDrag(QObject *parent = nullptr);

    void setOrderSource(OrderSource source) { m_orderSource = std::move(source); }
    void setMoveHandler(MoveHandler handler) { m_moveHandler = std::move(handler); }

    /// Replaces the frames of the row cells whole.
    void setRowFrames(const RowFrames &frames) { m_rowFrames = frames; }
    const RowFrames &rowFrames() const { return m_rowFrames; }

    /// Feeds the engine the mouse events of `source`, mapped into `coordinateSpace` (the
    /// source's own when none), and cancels the drag when the source hides, its window
    /// deactivates or it loses the mouse grab. While a drag is under way the source's moves and
    /// the release are consumed, so the rows below see none of them.
    void attach(QWidget *source, QWidget *coordinateSpace = nullptr);

    // Pointer input, in the list's coordinate space.
    void press(const QPointF &position, Qt::MouseButton button);
    void move(const QPointF &position, Qt::MouseButtons buttons);
    void release(Qt::MouseButton button);
    /// Ends the gesture and any drag without committing.
    void cancel();

    /// A left press has moved far enough to be a drag gesture (it may have found no row).
    bool isGestureActive() const { return m_gestureActive; }
    bool isDragging() const { return m_draggedStockID.has_value(); }
    std::optional<QUuid> draggedStockID() const { return m_draggedStockID; }
    std::optional<QPointF> dragLocation() const { return m_dragLocation; }
    /// The press point's y minus the centre y of the grabbed row; kept after the drag.
    qreal dragAnchorY() const { return m_dragAnchorY; }
    std::optional<QList<QUuid>> previewOrder() const { return m_previewOrder; }

    /// The row whose frame holds the point (minX ≤ x < maxX, minY ≤ y < maxY).
    static std::optional<QUuid> rowAt(const RowFrames &frames, const QPointF &point);
    /// The order after the dragged row follows the pointer, or none when it stays: the row goes
    /// after every other row whose centre lies above the pointer. Rows without a frame are
    /// skipped; a pointer beside the rows changes nothing.
    static std::optional<QList<QUuid>> updatedPreviewOrder(const QList<QUuid> &order, const QUuid &dragged,
                                                           const QPointF &pointer, const RowFrames &frames);
    /// The move that puts the dragged stock where the preview shows it, worked out on the
    /// watchlist as it is now: ids gone since the drag began are dropped from the preview, and
    /// the stock lands right after the stock the preview puts before it (first when none).
    /// None when the stock is gone or would not move.
    static std::optional<Move> committedMove(const QList<QUuid> &currentOrder, const QList<QUuid> &previewOrder,
                                             const QUuid &dragged);
    /// The stocks in display order, or during a drag in the preview's order (ids that name no
    /// stock are skipped).
    static QList<Stock> displayedStocks(const QList<Stock> &sortedStocks,
                                        const std::optional<QList<QUuid>> &previewOrder);

Q_SIGNALS:
    /// A drag picked its row.
    void dragStarted(const QUuid &stockID);
    /// The pointer moved during a drag.
    void dragLocationChanged(const QPointF &location);
    /// The preview order changed during a drag; the rows move to it animated.
    void previewOrderChanged();
    /// The drag is over and its state cleared: committed, dropped in place or cancelled. The
    /// list shows the watchlist's order again at once, without animation.
    void dragEnded(bool moved);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void handleDragChanged(const QPointF &start, const QPointF &current);
    void commit();
    void finish(bool moved);
    void endPress();
    QList<QUuid> currentOrder() const;
    void watchForEscape(bool watch);

    OrderSource m_orderSource;
    MoveHandler m_moveHandler;
    RowFrames m_rowFrames;
    QList<QPointer<QWidget>> m_sources;
    QPointer<QWidget> m_coordinateSpace;
    /// The source a press went to; it tracks the mouse until the gesture ends, so that a move
    /// without the button reaches us even when the release went elsewhere.
    QPointer<QWidget> m_pressedSource;
    bool m_sourceTrackedBefore = false;
    /// Sees the key presses of the whole application while a drag is under way: the keyboard
    /// focus need not be on the list.
    QObject *m_escapeWatch = nullptr;

    std::optional<QPointF> m_pressPosition;
    bool m_gestureActive = false;
    std::optional<QUuid> m_draggedStockID;
    std::optional<QPointF> m_dragLocation;
    qreal m_dragAnchorY = 0;
    std::optional<QList<QUuid>> m_previewOrder;
};
