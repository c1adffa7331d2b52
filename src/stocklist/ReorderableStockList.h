#pragma once

#include "RowSlide.h"
#include "StockReorderDrag.h"
#include "StockRowModel.h"

#include "marketdata/records/Stock.h"

#include <QList>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <optional>
#include <utility>

class CoalescedCall;
class QAccessibleInterface;
class QMenu;
class QScrollArea;
class ReorderFloatingCopy;
class SettingsStore;
class StockListScrollViewAppearance;
class WatchlistStore;

/// A scrolling list of the watchlist's stocks, painted in one widget inside a scroll area
/// without background, reordered by dragging (the shared engine with its animated preview and
/// the floating copy above the list), with a row menu. It follows the watchlist store on its
/// own: the rows take its stocks, quotes and minute lines once per event-loop turn while the
/// list shows (a hidden list catches up when it shows), repainting only the rows that changed,
/// and a drag starts from the watchlist's order and commits its move to the store. It stays
/// invisible and ignores input until its scroll area reports ready, and forgets that and any
/// drag when it hides. The popup's list and the watchlist pane's are two kinds: each says how
/// its rows are measured and painted, what the menu offers and how its rows read out.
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

    /// What the stock's row shows, or none for a stock the list does not hold.
    const StockRowModel *rowModel(const QUuid &id) const { return m_models.find(id); }
    /// The stock of a row, as the list last took it.
    std::optional<Stock> stock(const QUuid &id) const;

    /// Paints the stock's row into `row` (the floating copy and pictures use it too).
    virtual void paintRow(QPainter &painter, const QRectF &row, const QUuid &id) const = 0;

protected:
    /// Makes the interface that reads the painted rows (`rows`) out.
    using RowsAccessibleMaker = QAccessibleInterface *(*)(QWidget *rows);

    /// Follows `store`, with the colours `settings` choose. `floatingLayer` holds the floating
    /// copy of a dragged row, above the list and not clipped by it; it must contain the list.
    /// With `takesPresses` a press anywhere in the list's frame, on the rows or in the blank
    /// below them, goes no further (to a window that would move instead), and moves with the
    /// button up reach the drag too, so that it notices a release it missed. The stores must
    /// outlive the list.
    ReorderableStockList(WatchlistStore &store, const SettingsStore &settings, QWidget *floatingLayer,
                         bool takesPresses, QWidget *parent = nullptr);

    /// From both sides of the list to its rows.
    virtual qreal rowInset() const = 0;
    /// A row's own height, and the distance from one row's top to the next one's.
    virtual qreal rowHeight() const = 0;
    virtual qreal rowPitch() const { return rowHeight(); }
    /// Paints what lies under the row at `index` of `count` (a separator), dragged or not.
    virtual void paintBelowRow(QPainter &painter, const QRectF &row, qsizetype index, qsizetype count) const;
    /// Takes the settings the rows' size and parts follow; returns whether they changed.
    virtual bool takeRowSettings(const SettingsStore &settings);

    /// Makes the painted rows read out through interfaces `make` gives.
    void exposeRows(RowsAccessibleMaker make) { m_rowsAccessible = make; }
    WatchlistStore *store() const;
    /// The stock of the row menu, taken once.
    std::optional<QUuid> takeMenuStock() { return std::exchange(m_menuStock, std::nullopt); }

    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class RowsCanvas;
    friend class RowsCanvas;

    static QAccessibleInterface *rowsAccessible(const QString &className, QObject *object);

    /// Takes the store's state now: the stocks in display order, each row's quote and minute
    /// line, repainting only the rows that changed.
    void sync();
    /// Takes the appearance and the colour style; returns whether they changed.
    bool restyle();
    /// Lays the rows out in the drag's preview order, animated unless `animate` is false, the
    /// list is not ready or the stored order was just committed by a drag. Repaints the rows
    /// only when their places changed.
    void relayout(bool animate);
    /// Repaints the stocks' rows where they are in sight (and the floating copy of a dragged
    /// one), nothing else.
    void repaintChangedRows(const QList<QUuid> &ids);
    /// Repaints every row (their style changed).
    void repaintAllRows();
    void setReady(bool ready);
    void pushRowFrames();
    void placeFloatingCopy();
    void paintRows(QPainter &painter, const QRect &exposed) const;
    void openRowMenu(const QPoint &position, const QPoint &globalPosition);

    QPointer<WatchlistStore> m_store;
    QPointer<const SettingsStore> m_settings;
    CoalescedCall *m_syncLater;
    RowsAccessibleMaker m_rowsAccessible = nullptr;
    /// The stocks in display order, as the list last took them, and their rows.
    QList<Stock> m_sorted;
    StockRowModels m_models;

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
    bool m_takesPresses;
    bool m_ready = false;
    bool m_snapNextLayout = false;
    /// The row pitch and rows height of the last layout.
    qreal m_laidOutPitch = 0;
    int m_laidOutHeight = 0;
};
