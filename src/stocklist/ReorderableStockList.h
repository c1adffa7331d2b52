#pragma once

#include "RowSlide.h"
#include "StockReorderDrag.h"

#include "marketdata/records/Stock.h"

#include <QList>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <optional>
#include <utility>

class StockListScrollViewAppearance;
class QMenu;
class QScrollArea;
class ReorderFloatingCopy;

/// A scrolling list of stock rows, painted in one widget inside a scroll area without
/// background, reordered by dragging (the shared engine with its animated preview and the
/// floating copy above the list), with a row menu. It stays invisible and ignores input until
/// its scroll area reports ready, and forgets that and any drag when it hides. The popup's list
/// and the watchlist pane's are two kinds: each says how its rows are measured and painted,
/// what the menu offers and where a drag's order comes from.
class ReorderableStockList : public QWidget
{
    Q_OBJECT

public:
    ~ReorderableStockList() override;

    StockReorderDrag &reorderDrag() { return m_drag; }
    bool isReady() const { return m_ready; }
    /// The ids in the order shown (the drag's preview while one is under way).
    QList<QUuid> displayedIDs() const { return m_slide.order(); }
    /// The rows in the scroll area's visible frame, as laid out.
    StockReorderDrag::RowFrames rowFrames() const;
    /// Where the stock's row is drawn now, in the visible frame (mid-animation too).
    std::optional<QRectF> presentedRowRect(const QUuid &id) const;
    bool isAnimating() const { return m_slide.isSliding(); }

    QScrollArea *scrollArea() const { return m_area; }
    QWidget *rowsWidget() const;
    ReorderFloatingCopy *floatingCopy() const;
    QMenu *rowMenu() const { return m_menu; }

protected:
    /// `floatingLayer` holds the floating copy of a dragged row, above the list and not clipped
    /// by it; it must contain the list. With `rowsTakePresses` a press on the rows goes no
    /// further (to a window that would move instead of a row), and moves with the button up
    /// reach the drag too, so that it notices a release it missed.
    ReorderableStockList(QWidget *floatingLayer, bool rowsTakePresses, QWidget *parent = nullptr);

    /// From both sides of the list to its rows.
    virtual qreal rowInset() const = 0;
    /// A row's own height, and the distance from one row's top to the next one's.
    virtual qreal rowHeight() const = 0;
    virtual qreal rowPitch() const { return rowHeight(); }
    /// Paints the stock's row into `row` (the floating copy uses it too).
    virtual void paintRow(QPainter &painter, const QRectF &row, const QUuid &id) const = 0;
    /// Paints what lies under the row at `index` of `count` (a separator), dragged or not.
    virtual void paintBelowRow(QPainter &painter, const QRectF &row, qsizetype index, qsizetype count) const;
    /// Whether the list shows a row for the stock.
    virtual bool hasRow(const QUuid &id) const = 0;
    /// After a drag has ended, committed or not.
    virtual void dragFinished() = 0;

    /// Lays the rows of `m_sorted` out in the drag's preview order, animated unless `animate`
    /// is false, the list is not ready or the stored order was just committed by a drag. Repaints
    /// the rows only when their places changed; a row whose content changed asks repaintChangedRows().
    void relayout(bool animate);
    /// Repaints the stocks' rows where they are in sight (and the floating copy of a dragged
    /// one), nothing else.
    void repaintChangedRows(const QList<QUuid> &ids);
    /// Repaints every row (their style changed).
    void repaintAllRows();
    /// The stock of the row menu, taken once.
    std::optional<QUuid> takeMenuStock() { return std::exchange(m_menuStock, std::nullopt); }
    /// Whether the next layout takes the order at once (the stored order after a drag).
    bool snapsNextLayout() const { return m_snapNextLayout; }

    void resizeEvent(QResizeEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    /// The stocks in display order, as the list last took them.
    QList<Stock> m_sorted;

private:
    class RowsCanvas;
    friend class RowsCanvas;

    void setReady(bool ready);
    void pushRowFrames();
    void placeFloatingCopy();
    void paintRows(QPainter &painter, const QRect &exposed) const;
    void openRowMenu(const QPoint &position, const QPoint &globalPosition);

    QPointer<QWidget> m_floatingLayer;
    QScrollArea *m_area;
    RowsCanvas *m_canvas;
    /// Owned by the floating layer, which may delete it first.
    QPointer<ReorderFloatingCopy> m_floating;
    QMenu *m_menu;
    StockListScrollViewAppearance *m_appearance;
    StockReorderDrag m_drag;
    RowSlide m_slide;
    std::optional<QUuid> m_menuStock;
    bool m_ready = false;
    bool m_snapNextLayout = false;
    /// The row pitch and rows height of the last layout.
    qreal m_laidOutPitch = 0;
    int m_laidOutHeight = 0;
};
